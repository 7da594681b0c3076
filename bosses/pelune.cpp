#include "bosses/pelune.h"

#include <algorithm>
#include <cmath>

#include "app/game.h"
#include "objects/place_text.h"
#include "objects/random_helpers.h"
#include "world/dialog.h"
#include "world/draw_queue.h"
#include "world/stage_map.h"

namespace {

// Her walk: the field is four 240-pixel cells; she walks between the corners
// of three of them, never into the top left, where the shrine stands.
constexpr int kCellSize = 240;
constexpr int kCellsPerRow = 3;  // cells are numbered row x 3 + column
constexpr int kShrineCell = 0;
constexpr int kCornerSpread = 30;  // RandSym range around each corner point
constexpr double kLeftCornerX = 60, kRightCornerX = 420;
constexpr double kTopCornerY = 120, kBottomCornerY = 460;
constexpr int kWalkFrames = 200;
constexpr int kVisitWalkFrames = 120;  // the quicker walk to where the witch will visit
constexpr int kSpecialWalkBelow = -50;  // a walk timer below this asks for an attack's own walk
constexpr double kVisitSpotX = 80, kVisitSpotY = 282;
constexpr double kField = 480;

// The opening talk shows her only once it has taken more than this many lines.
constexpr int kHiddenDialogLines = 10;
// The sight doll comes out on the stage whose background name holds this.
constexpr const char* kSightDollStage = "tage3";

}  // namespace

CPelune::CPelune() {
    m_picker.Init();
    m_width = 50;
    m_height = 75;
}

void CPelune::Place(int x, int y, const std::string& extra) {
    CEnemy::Place(x, y, WithoutFirstCharacter(extra));
    // mended: a number too long for an int saturates (LeadingInteger) instead of wrapping round.
    const long long wanted = (long long)LeadingInteger(extra) + game->byDifficulty(-2, 0, 1, 3, 1);
    m_dollCount = int(std::clamp<long long>(wanted, 1, kMaxDolls));
    m_prevCol = x > kCellSize ? 1 : 0;
    m_prevRow = y > kCellSize ? 1 : 0;
    for (int i = 0; i < m_dollCount; ++i) m_dolls[std::size_t(i)].Setup(i, this);
    m_sightDoll.Setup(kSightDollIndex, this);
    m_state = PeluneChoose;
    m_stateTimer = 100;
    m_walkTimer = 0;
    m_anim.bind(kPeluneSheet, LayerCharacters, 0);
    if (const AnimSet* sheet = m_anim.set(); sheet && sheet->frameWidth() > 0) {
        m_width = sheet->frameWidth();
        m_height = sheet->frameHeight();
    }
    SetAnim("FrontWalk3", false);
    m_shadowIndex = 1;
}

void CPelune::Update() {
    walk();
    switch (m_state) {
        case PeluneChoose: choosePattern(); break;
        case PeluneDollsToPlayer: dollsToPlayer(); break;
        case PeluneAimedShots:
        case PeluneOutwardFire: shootingStream(); break;
        case PeluneRingBurst: ringBurst(); break;
        case PeluneShrink: shrinkAway(); break;
        case PeluneBombing: bombing(); break;
        case PeluneIntruderVisit: intruderVisit(); break;
        default: break;
    }
    Draw();
    ++m_age;
    for (int i = 0; i < m_dollCount; ++i) m_dolls[std::size_t(i)].Update();
    const bool sightStage = game->stageImagePath.find(kSightDollStage) != std::string::npos;
    m_sightDoll.m_state = sightStage ? 1 : 0;
    if (sightStage) m_sightDoll.Update();
}

void CPelune::Draw() {
    if (game->mode == int(GameMode::StageIntroDialog) && DialogLinesRead() <= kHiddenDialogLines) return;
    CEnemy::Draw();
    if (game->mode != int(GameMode::StageTitle))
        for (int i = 0; i < m_dollCount; ++i) m_dolls[std::size_t(i)].Draw();
    if (SightDollActive()) m_sightDoll.Draw();
}

// --- Walking ---

void CPelune::walk() {
    if (--m_walkTimer >= 0) {
        Move(m_vx, m_vy);
        return;
    }
    startWalk();  // the first frame of a walk does not move
}

void CPelune::startWalk() {
    double targetX = 0, targetY = 0;
    const bool special = m_walkTimer < kSpecialWalkBelow;
    if (special && m_state == PeluneRingBurst) {
        // Straight across, through the middle, to the opposite side.
        targetX = kField - m_x;
        targetY = kField - m_y;
    } else if (special && m_state == PeluneIntruderVisit) {
        targetX = kVisitSpotX;
        targetY = kVisitSpotY;
    } else {
        chooseCorner(targetX, targetY);
    }
    const int frames = m_state == PeluneIntruderVisit ? kVisitWalkFrames : kWalkFrames;
    m_walkTimer = frames;
    const double dx = targetX - m_x, dy = targetY - m_y;
    m_vx = dx / frames;
    m_vy = dy / frames;
    // Starting inside a wall (as after crossing the shrine's corner), she walks free of walls.
    m_mapCollision = !(stageMap && stageMap->isBlocked(m_x, m_y));
    if (std::fabs(dy) < std::fabs(dx)) SetAnim(dx < 0 ? "LeftWalk" : "RightWalk", false);
    else SetAnim(dy < 0 ? "BackWalk" : "FrontWalk", false);
}

void CPelune::chooseCorner(double& targetX, double& targetY) {
    // Cell of the current position by whole 240-pixel steps.
    const int here = (int(m_y) / kCellSize) * kCellsPerRow + int(m_x) / kCellSize;
    const int previous = m_prevRow * kCellsPerRow + m_prevCol;
    int column = 0, row = 0, cell = kShrineCell;
    do {
        column = RandInt(2);
        row = RandInt(2);
        cell = row * kCellsPerRow + column;
    } while (cell == kShrineCell || cell == here || cell == previous);
    targetX = RandSym(kCornerSpread) + (column ? kRightCornerX : kLeftCornerX);
    targetY = RandSym(kCornerSpread) + (row ? kBottomCornerY : kTopCornerY);
    m_prevCol = column;
    m_prevRow = row;
}

// --- The dolls ---

void CPelune::CommandDolls(int type) {
    std::array<int, kMaxDolls> values{};
    if (type == PeluneAimedShots) {
        // This draw decides nothing, but it is made, and so it keeps its place in the order.
        RandInt(2);
        values.fill(m_dollCount);
    } else if (type == PeluneRingBurst) {
        values.fill(m_dollCount);
    } else if (type == PeluneBombing) {
        // Either all dolls jump at once, or one after another, 5 frames apart.
        if (RandInt(2) != 0)
            for (int i = 0; i < kMaxDolls; ++i) values[std::size_t(i)] = 5 * i;
    }
    for (int i = 0; i < m_dollCount; ++i) m_dolls[std::size_t(i)].SetPattern(type, values[std::size_t(i)]);
}

bool CPelune::allDollsIn(int state) const {
    for (int i = 0; i < m_dollCount; ++i)
        if (m_dolls[std::size_t(i)].m_state != state) return false;
    return true;
}

void CPelune::HashState(const StateSink& sink) const {
    CEnemy::HashState(sink);
    const int ints[] = {m_prevCol,          m_prevRow,          m_walkTimer,        m_dollCount,
                        m_picker.m_last,    m_picker.m_repeat,  m_picker.m_maxRepeat};
    sink(ints, sizeof ints);
    for (int i = 0; i < PatternPicker::kEntries; ++i) {
        const int weight = m_picker.weight(i);
        sink(&weight, sizeof weight);
    }
    for (const CDoll& doll : m_dolls) doll.HashState(sink);
    m_sightDoll.HashState(sink);
}
