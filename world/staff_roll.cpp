#include "world/staff_roll.h"

#include <algorithm>

#include "app/game.h"
#include "app/input.h"
#include "objects/object_tables.h"
#include "platform/image.h"
#include "platform/system.h"
#include "world/anim.h"
#include "world/draw_queue.h"

// The credits, row by row in the order they come up. Headings and names take
// turns: a heading, 120 pixels later its first name, further names 60 apart,
// then a gap before the next heading. Some rows of picture 2 come up more than
// once, because the same credit holds several roles.
const std::array<StaffRow, kStaffRows> kStaffRollLayout = {{
    // picture, source y, step, width, height, words, start y, stop row
    {0, 0, 90, 72, 60, 5, 600, 0},
    {0, 80, 61, 48, 40, 4, 720, 0},
    {0, 120, 32, 32, 30, 2, 840, 0},
    {2, 0, 32, 32, 30, 5, 960, 0},
    {0, 150, 32, 32, 30, 10, 1140, 0},
    {2, 30, 32, 32, 30, 3, 1260, 0},
    {0, 180, 32, 32, 30, 6, 1440, 0},
    {2, 0, 32, 32, 30, 5, 1560, 0},
    {2, 60, 32, 32, 30, 9, 1620, 0},
    {2, 90, 32, 32, 30, 5, 1680, 0},
    {2, 120, 32, 32, 30, 2, 1740, 0},
    {0, 210, 32, 32, 30, 2, 1920, 0},
    {2, 0, 32, 32, 30, 5, 2040, 0},
    {2, 60, 32, 32, 30, 9, 2100, 0},
    {0, 240, 32, 32, 30, 12, 2280, 0},
    {2, 150, 32, 32, 30, 5, 2400, 0},
    {0, 270, 32, 32, 30, 9, 2580, 0},
    {2, 180, 32, 32, 30, 4, 2700, 0},
    {0, 300, 32, 32, 30, 4, 2880, 0},
    {2, 210, 32, 32, 30, 4, 3000, 0},
    {2, 240, 32, 32, 30, 4, 3060, 0},
    {0, 330, 32, 32, 30, 5, 3240, 0},
    {2, 270, 32, 32, 30, 10, 3360, 0},
    {0, 360, 32, 32, 30, 4, 3540, 0},
    {2, 60, 32, 32, 30, 9, 3660, 0},
    {2, 270, 32, 32, 30, 10, 3720, 0},
    {1, 0, 32, 32, 30, 13, 3900, 0},
    {2, 300, 32, 32, 30, 9, 4020, 0},
    {1, 30, 32, 32, 30, 2, 4380, -1},  // the closing words stand at y 200
    {2, 330, 32, 32, 30, 6, 4460, 1},  // and the last row below them at y 280
}};

namespace {

constexpr double kFirstSpeed = -0.7;     // the first frame of a word is a little slower
constexpr double kRiseSpeed = -1.0;      // one pixel per frame from the second frame on
constexpr double kHurrySpeed = -2.8;     // decide held after the run was lost
constexpr double kLeaveAtOnce = -1073741823.0;
constexpr int kNeverOffScreen = 1073741823;
constexpr double kHitShare = 0.3;        // hit radius as a share of the piece width
constexpr int kField = 480;

// The slot of the last standing word, so that the end test never follows a
// reference into an emptied table.
int lastStaffWordSlot = -1;

// What the layout cuts from picture p: the right and bottom edges it needs.
struct PictureExtent {
    int right = 0;
    int bottom = 0;
};

PictureExtent extentOf(int picture) {
    PictureExtent extent;
    for (const StaffRow& row : kStaffRollLayout) {
        if (row.picture != picture) continue;
        extent.right = std::max(extent.right, (row.words - 1) * row.step + row.width);
        extent.bottom = std::max(extent.bottom, row.sourceY + row.height);
    }
    return extent;
}

// A missing or cut-down credit picture only costs the words their looks; the
// log says which picture it was.
void reportDamagedPictures() {
    for (int picture = 0; picture < kStaffPictures; ++picture) {
        const AnimSet& sheet = animSet(kStaffPictureSheet + picture);
        int width = 0, height = 0;
        const bool loaded = platform::getImageSize(sheet.image(), &width, &height);
        const PictureExtent needed = extentOf(picture);
        if (loaded && width >= needed.right && height >= needed.bottom) continue;
        platform::logLine(sjis("スタッフロールの画像 ") + sheet.basePath() +
                          sjis(" が読み込めないか、小さすぎます\n"));
    }
}

}  // namespace

CStaffWord::CStaffWord(double x, double y, int sourceX, int sourceY, int width, int height, int stopRow, int picture)
    : CTama(x, y, 0, kFirstSpeed, nullptr, kStaffPictureSheet),
      m_sourceX(sourceX),
      m_sourceY(sourceY),
      m_stopRow(stopRow) {
    m_anim.bind(kStaffPictureSheet + std::clamp(picture, 0, kStaffPictures - 1), LayerStaffRoll, 0);
    m_y = y;
    m_height = height;
    m_width = width;
    m_offMargin = kNeverOffScreen;
    m_hitRadius = kHitShare * width;
    m_mapCollision = false;
    m_clampToField = false;
    if (stopRow != 0) m_sweepable = false;  // the standing rows cannot be swept away
}

void CStaffWord::Update() {
    UpdateTama();
    m_vy = kRiseSpeed;
    // Once the run is lost the result screen runs over the roll: decide
    // hurries the words, bomb or pause sends them all off at once.
    if (game->lives < 0 && input) {
        const std::uint32_t held = input->rawHeld();
        if (held & BtnDecide) m_vy = kHurrySpeed;
        else if (held & (BtnBomb | BtnPause)) m_vy = kLeaveAtOnce;
    }
    if (m_stopRow != 0) {
        const double line = stopLine();
        if (m_y <= line) {
            m_vy = 0;
            m_value += 1;
            m_y = line;
        }
    } else if (m_y < 0) {
        m_state = 1;  // gone above the field
    }
}

void CStaffWord::Draw() {
    if (m_y >= m_height + kField) return;  // still wholly below the field
    CTama::Draw();
    // Only the word's own piece of the picture, bottom centre at the word.
    m_anim.setSourceRect(m_sourceX, m_sourceY, m_width, m_height);
}

void CStaffWord::HashState(const StateSink& sink) const {
    CTama::HashState(sink);
    const int fields[] = {m_sourceX, m_sourceY, m_stopRow};
    sink(fields, sizeof fields);
}

void SetUpStaffRoll() {
    lastStaffWordSlot = -1;
    reportDamagedPictures();
    for (const StaffRow& row : kStaffRollLayout) {
        int left = (kField - row.width * row.words) / 2;
        int sourceX = 0;
        int lastSlot = -1;
        for (int i = 0; i < row.words; ++i) {
            auto* word = new CStaffWord(left + row.width / 2, row.startY, sourceX, row.sourceY, row.width,
                                        row.height, row.stopRow, row.picture);
            // mended: only a word the table took is remembered (a refused one is already destroyed).
            const int slot = AddBullet(word);
            if (slot >= 0) lastSlot = slot;
            sourceX += row.step;
            left += row.width;
        }
        if (row.stopRow != 0) lastStaffWordSlot = lastSlot;
    }
}

CStaffWord* LastStaffWord() {
    if (lastStaffWordSlot < 0 || lastStaffWordSlot >= kBulletSlots) return nullptr;
    auto* word = dynamic_cast<CStaffWord*>(bulletTable[std::size_t(lastStaffWordSlot)].get());
    return word && word->stopRow() != 0 ? word : nullptr;
}

bool StaffRollEnded() {
    if (!game || !game->staffRollStage) return false;
    const CStaffWord* last = LastStaffWord();
    return last && last->m_value > kStaffRollEndFrames;
}
