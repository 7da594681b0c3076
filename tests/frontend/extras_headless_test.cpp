// The extras screen played headless from start-up: what a new player and a
// veteran see, the picture viewer's fades pass by pass, the announcements
// that do nothing, Cancel to the title, and a damaged score file.
#include <gtest/gtest.h>

#include <climits>

#include "extras_folder.h"

namespace {

using namespace frontend_test;

// Plays the whole game with scripted keys and judges the extras screen by its screenshots and by
// the mode and subState fields of the report. The tests extend the script from toExtras, note pass
// numbers while building it, run it, and then count coloured pixels or compare two pictures.
// Passes are numbered from 0, so passes() - 1 taken right after an addition is the last pass which
// that addition covers. A pixel count shows that a line is drawn in a colour, not what it says.
constexpr int kTitle = 10, kExtras = 24;
constexpr std::uint32_t kYellowRgb = 0xFFFF00, kWhiteRgb = 0xFFFFFF, kGreyRgb = 0xA0A0A0, kLockedCursorRgb = 0xA0A000;

// Pixels of a colour in the band of list line i (text from x 50, 16 pixels high at y 80 + 25 i).
int inListLine(const Screenshot& shot, int line, std::uint32_t rgb) {
    const int top = 80 + 25 * line;
    return shot.count(rgb, 50, top, 400, top + 20);
}

// Pixels of a colour in the rows of the panel text line that starts at y.
int inPanelRow(const Screenshot& shot, int y, std::uint32_t rgb) { return shot.count(rgb, 50, y, 600, y + 20); }

TEST(ExtrasScreen, ANewPlayerSeesOneRewardAndTheFirstLockedCondition) {
    GameFolder folder;
    InputScript script = toExtras();
    // toExtras covers passes 0 to 37, so three idle passes make this pass 40. The Down then falls
    // on pass 41, and its screenshot is taken after the idle pass 42.
    const int first = script.hold(0, 3).passes() - 1;
    const int onSecond = script.press(kDown).passes() - 1;
    const Report report = runWithScreenshots(folder, script, script.passes(), {{first, "first"}, {onSecond, "second"}});
    ASSERT_EQ(report.exitCode, 0) << report.err;
    EXPECT_EQ(report.field("mode"), kExtras) << "OMAKE has a screen";

    const Screenshot shot = shotOf(folder, "first");
    ASSERT_TRUE(shot.valid());
    EXPECT_GT(inListLine(shot, 0, kYellowRgb), 10) << "the open reward under the cursor";
    for (int line = 1; line < 11; ++line) {
        EXPECT_GT(inListLine(shot, line, kGreyRgb), 10) << "locked line " << line;
        // Grey pixels alone would not exclude a second colour in the band; no white and no yellow
        // means the line is drawn neither as open nor as chosen.
        EXPECT_EQ(inListLine(shot, line, kWhiteRgb) + inListLine(shot, line, kYellowRgb), 0) << line;
    }
    EXPECT_GT(inPanelRow(shot, 375, kWhiteRgb), 10) << "its condition";
    EXPECT_GT(inPanelRow(shot, 400, kWhiteRgb), 10) << "its description";
    EXPECT_EQ(inPanelRow(shot, 425, kWhiteRgb), 0) << "a viewer has no score line";

    const Screenshot second = shotOf(folder, "second");
    EXPECT_GT(inListLine(second, 0, kWhiteRgb), 10) << "off the cursor, the open reward is white";
    EXPECT_GT(inListLine(second, 1, kLockedCursorRgb), 10) << "a locked line under the cursor";
    EXPECT_GT(inPanelRow(second, 375, kWhiteRgb), 10);
    EXPECT_GT(inPanelRow(second, 400, kWhiteRgb), 10) << "the hidden description";
}

TEST(ExtrasScreen, CancelLeadsToTheTitleAndTheCursorStaysForTheNextVisit) {
    GameFolder folder;
    writeScores(folder, scoresOpening(11));
    InputScript script = toExtras();
    script.hold(0, 2).press(kDown).press(kDown).press(kDown).press(kX).hold(0, 3);
    const Report atTitle = folder.run(script, script.passes());
    ASSERT_EQ(atTitle.exitCode, 0) << atTitle.err;
    EXPECT_EQ(atTitle.field("mode"), kTitle);

    // The title's cursor is still on OMAKE.
    const int again = script.press(kZ).hold(0, 3).passes() - 1;
    // This run begins again at start-up and plays the longer script from its first pass, so both
    // visits to the screen happen within one run.
    const Report back = runWithScreenshots(folder, script, script.passes(), {{again, "again"}});
    EXPECT_EQ(back.field("mode"), kExtras);
    const Screenshot shot = shotOf(folder, "again");
    ASSERT_TRUE(shot.valid());
    EXPECT_GT(inListLine(shot, 3, kYellowRgb), 10) << "the cursor is where it was left";
    EXPECT_EQ(inListLine(shot, 0, kYellowRgb), 0);
}

TEST(ExtrasScreen, ThePictureViewerFadesOutShowsAndFadesBackOnItsFrames) {
    GameFolder folder;
    InputScript script = toExtras();
    const int list = script.hold(0, 5).passes() - 1;
    const int decide = script.hold(kZ, 1).passes() - 1;
    script.hold(0, 19).hold(kZ, 1).hold(0, 79).hold(kX, 1);  // Decide at +20, Cancel at +100: both too early
    // passes() - 1 - decide is how far the script has come since the Decide, here 100, so 109 idle
    // passes are added and the next key falls on +210. Keys before this line can move without
    // shifting that one.
    script.hold(0, 209 - (script.passes() - 1 - decide));
    const int leave = script.hold(kX, 1).passes() - 1;  // +210: the picture is full
    // The last screenshot is at leave + 64, so the run has to go on at least that long after the
    // button.
    script.hold(0, 80);
    // Each fade takes 64 frames: list to black at +64, black to picture at +128, and picture to
    // list at leave + 64. The shots one frame earlier must still differ, which proves that no fade
    // ends too soon.
    const Report report = runWithScreenshots(
        folder, script, script.passes(),
        {{list, "list"}, {decide + 63, "nearlyBlack"}, {decide + 64, "black"}, {decide + 127, "nearlyShown"},
         {decide + 128, "shown"}, {decide + 200, "stillShown"}, {leave + 63, "nearlyBack"}, {leave + 64, "back"}});
    ASSERT_EQ(report.exitCode, 0) << report.err;
    EXPECT_EQ(report.field("mode"), kExtras);
    EXPECT_EQ(report.field("subState"), 0) << "back on the list";

    const auto shot = [&folder](const char* name) {
        Screenshot picture = shotOf(folder, name);
        EXPECT_TRUE(picture.valid()) << name;
        return picture;
    };
    const Screenshot listShot = shot("list"), black = shot("black"), shown = shot("shown");
    EXPECT_GT(shot("nearlyBlack").differences(black), 1000) << "the 64th frame still shows the list faintly";
    // The count starts at y 20, so a full match is 640 columns by 460 rows.
    EXPECT_EQ(black.count(0, 0, 20, 640, 480), 640 * 460) << "all black on the 65th frame";
    EXPECT_GT(shot("nearlyShown").differences(shown), 1000);
    EXPECT_GT(shown.differences(listShot), 100000) << "the title picture, full";
    // If the Cancel at +100 had been kept, it would have acted once the picture was full at +128,
    // and the list would have been back by +192, before this shot at +200.
    EXPECT_EQ(shot("stillShown").differences(shown), 0) << "early buttons were not kept for later";
    EXPECT_GT(shot("nearlyBack").differences(listShot), 0);
    EXPECT_EQ(shot("back").differences(listShot), 0) << "the list again, 64 frames after the button";
}

TEST(ExtrasScreen, ThePracticeAnnouncementsDoNothingWhenChosen) {
    GameFolder folder;
    writeScores(folder, scoresOpening(11));
    for (int entry : {6, 7}) {
        InputScript script = toExtras();
        script.hold(0, 2);
        for (int i = 0; i < entry; ++i) script.press(kDown);
        const int before = script.passes() - 1;
        // Seventy idle passes outlast a 64-frame fade, so an entry that opened anything would look
        // different by then.
        const int after = script.hold(kZ, 1).hold(0, 70).passes() - 1;
        const Report report = runWithScreenshots(folder, script, script.passes(), {{before, "before"}, {after, "after"}});
        ASSERT_EQ(report.exitCode, 0) << report.err;
        EXPECT_EQ(report.field("mode"), kExtras) << entry;
        EXPECT_EQ(report.field("subState"), 0) << entry;
        const Screenshot beforeShot = shotOf(folder, "before");
        EXPECT_GT(inListLine(beforeShot, entry, kYellowRgb), 10) << entry;
        EXPECT_EQ(shotOf(folder, "after").differences(beforeShot), 0) << "entry " << entry << " changed the screen";
    }
}

TEST(ExtrasScreen, ADamagedScoreFileShowsSafeValues) {
    GameFolder folder;
    // Starts from progress that opens all eleven rewards, so only the records can lock lines
    // again. Record 0 is the cleaning rate of entry 8, and entry 9 asks for at least 90% there:
    // 250 would pass a test of the lower bound alone.
    Scores damaged = scoresOpening(11);
    damaged.records = {250, -5, -100, -1, 2000000000, INT_MIN};
    damaged.specialBest = {-50, INT_MAX, INT_MIN, 5, 5};
    writeScores(folder, damaged);
    InputScript script = toExtras();
    script.hold(0, 2);
    for (int i = 0; i < 4; ++i) script.press(kDown);
    // Four Downs put the cursor on entry 4, whose time comes from record 3, here -1. Four more put
    // it on entry 8, which reads record 0 and best score 2, here 250 and INT_MIN.
    const int onFirstSpecial = script.passes() - 1;
    for (int i = 0; i < 4; ++i) script.press(kDown);
    const int onVacuum = script.passes() - 1;
    const Report report =
        runWithScreenshots(folder, script, script.passes(), {{onFirstSpecial, "special0"}, {onVacuum, "vacuum"}});
    ASSERT_EQ(report.exitCode, 0) << report.err;
    EXPECT_EQ(report.field("mode"), kExtras);

    const Screenshot vacuum = shotOf(folder, "vacuum");
    ASSERT_TRUE(vacuum.valid());
    // A best rate of 250 % is no record: the two stages after it stay locked.
    EXPECT_GT(inListLine(vacuum, 8, kYellowRgb), 10);
    for (int line : {9, 10}) {
        EXPECT_GT(inListLine(vacuum, line, kGreyRgb), 10) << line;
        EXPECT_EQ(inListLine(vacuum, line, kWhiteRgb), 0) << line;
    }
    // Even with such values the rows must still be drawn, not left out.
    EXPECT_GT(inPanelRow(vacuum, 425, kWhiteRgb), 10) << "the best score line";
    EXPECT_GT(inPanelRow(vacuum, 450, kWhiteRgb), 10) << "the rate line";
    EXPECT_GT(inPanelRow(shotOf(folder, "special0"), 450, kWhiteRgb), 10) << "the time line";
}

}  // namespace
