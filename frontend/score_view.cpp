// The score view: the list of tables on the left, the chosen table sliding in
// on the right.
#include "frontend/score_view.h"

#include <algorithm>
#include <cstdio>

#include "app/game.h"
#include "app/language.h"
#include "app/input.h"
#include "app/sound.h"
#include "frontend/menu.h"
#include "frontend/unlocks.h"
#include "persist/score_file.h"
#include "platform/font.h"

namespace frontend {

int slideInY(int finalY, int modeFrame) {
    constexpr int kSlideFrames = 20;
    return finalY * std::min(modeFrame, kSlideFrames) / kSlideFrames;
}

}  // namespace frontend

namespace {

constexpr int kTableX = 180;

int tableCursor = 0;  // kept for the whole run of the program

void drawTableNames(int tableCount) {
    for (int i = 0; i < tableCount; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, tr("%s の記録").c_str(), game->difficultyNames[i].c_str());
        platform::drawString(30, 70 + 40 * i, text, frontend::lineColour(i == tableCursor), frontend::kDefaultFont);
    }
}

void drawTable() {
    const int frame = game->modeFrame;
    platform::drawString(kTableX, frontend::slideInY(50, frame), game->difficultyNames[tableCursor], frontend::kWhite,
                         frontend::kDefaultFont);
    platform::drawString(kTableX, frontend::slideInY(90, frame),
                         "RANK NAME         POINT(STAGE)     FPS   DATE", frontend::kWhite, frontend::kDefaultFont);
    const HighScoreTableRows& table = HighScoreTable(tableCursor);
    for (int rank = 0; rank < kHighScoreRanks; ++rank)
        DrawScoreLine(table[rank], kTableX, frontend::slideInY(120 + 30 * rank, frame), rank);
}

}  // namespace

bool ScoreViewHandler() {
    const int tableCount = frontend::scoreTableCount(IsExtraUnlocked());
    // A cursor left on Extra by an earlier visit cannot point past the tables shown.
    tableCursor = std::min(tableCursor, tableCount - 1);
    game->drawMenuBackdrop();
    drawTableNames(tableCount);
    drawTable();

    const std::uint32_t pressed = input->pressed();
    if (pressed & BtnBomb) {
        game->changeMode(GameMode::Title, true);
        requestSound(SeCancel);
        return false;
    }
    if (MenuCursorUpDown(tableCursor, pressed, tableCount, 0)) requestSound(SeCursor);
    game->modeFrame += 1;
    return false;
}
