/*
 * Gives enemies their common setup, repeat grazing, field-bounded movement and state hashing on
 * top of the game object base. Place resets position, timers and flags. MoveCellOnField takes its
 * limits from CellOnField, shortens the step and hands it to the base Move.
 */
#include "objects/enemy.h"

#include "objects/player.h"
#include "world/draw_queue.h"

namespace {
constexpr int kRegrazeFrames = 32;  // an enemy can be grazed again once this many frames have passed
}

CEnemy::CEnemy() {
    m_width = 24;
    m_height = 24;
}

bool CEnemy::HitTestPlayer(bool graze) {
    // A stamp of 0 means no graze is waiting to expire. A stamp of 10 is cleared at player age 43,
    // since 43 - 10 exceeds 32.
    if (m_grazeStamp != 0 && player && player->m_age - m_grazeStamp > kRegrazeFrames) m_grazeStamp = 0;
    return CGameObject::HitTestPlayer(graze);
}

void CEnemy::Place(int x, int y, const std::string& extra) {
    m_x = x;
    m_y = y;
    m_age = 0;
    m_state = 0;
    m_stateTimer = 0;
    m_canHit = true;
    m_clampToField = true;
    m_mapCollision = true;
    m_grazeStamp = 0;
    m_anim.bind(1, LayerCharacters, 0);
}

CEnemy::CellBounds CEnemy::CellOnField(double liftUp, double liftDown) const {
    // The cell is drawn from int(x) - w/2 and int(y - lift) - h (world/anim.cpp).
    constexpr double kField = 480;
    // The integer halving puts an odd width's extra pixel on the right: width 25 gives left 12 and
    // right 467.
    return {double(m_width / 2), kField - (m_width - m_width / 2), m_height + liftUp, kField - liftDown};
}

int CEnemy::MoveCellOnField(double dx, double dy, double liftUp, double liftDown) {
    const CellBounds b = CellOnField(liftUp, liftDown);
    // An enemy already outside is pulled back even by a zero step: x 5 with left 12 gives dx 7.
    if (m_x + dx < b.left) dx = b.left - m_x;
    else if (m_x + dx > b.right) dx = b.right - m_x;
    if (m_y + dy < b.top) dy = b.top - m_y;
    else if (m_y + dy > b.bottom) dy = b.bottom - m_y;
    return CGameObject::Move(dx, dy);
}

void CEnemy::HashState(const StateSink& sink) const {
    CGameObject::HashState(sink);
    sink(&m_stateTimer, sizeof m_stateTimer);
}
