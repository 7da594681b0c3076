// The frame loop's arithmetic: which passes are drawn, how long they wait, the fps figure.
#include <gtest/gtest.h>

#include "app/frame_timing.h"

namespace {

using namespace frame_timing;

TEST(FrameTiming, FrameSkipDrawsEveryNthPass) {
    for (int pass = 0; pass < 12; ++pass) {
        EXPECT_TRUE(isDrawnPass(pass, 0));
        EXPECT_EQ(isDrawnPass(pass, 2), pass % 3 == 0) << "pass " << pass;
        EXPECT_EQ(isDrawnPass(pass, 1), pass % 2 == 0) << "pass " << pass;
    }
}

TEST(FrameTiming, WaitPatternIsFiftyMillisecondsPerThreeFrames) {
    EXPECT_EQ(waitMs(0, 0) + waitMs(1, 0) + waitMs(2, 0), 50);
    const int expected[] = {17, 16, 17, 17, 16, 17};
    for (int pass = 0; pass < 6; ++pass) EXPECT_EQ(waitMs(pass, 0), expected[pass]);
    // Drawn passes of frameSkip 2 stand for three frames each.
    EXPECT_EQ(waitMs(0, 2), 51);
    EXPECT_EQ(waitMs(1, 2), 48);
    EXPECT_EQ(waitMs(3, 2), 51);
    EXPECT_EQ(waitMs(2, 1), 34);
    EXPECT_EQ(waitMs(4, 1), 32);
}

TEST(FrameTiming, FpsFigureComesAfterSixtyFourPasses) {
    FpsMeter meter;
    for (int pass = 0; pass < 63; ++pass) {
        EXPECT_FALSE(meter.addPass(16));
        EXPECT_EQ(meter.fps(), 0) << "no figure before 64 passes";
    }
    EXPECT_TRUE(meter.addPass(16));
    EXPECT_EQ(meter.fps(), 63) << "64000 / 1024 = 62.5 rounds to 63";
    for (int pass = 0; pass < 64; ++pass) meter.addPass(0);
    EXPECT_EQ(meter.fps(), 0) << "a zero sum gives 0";
}

// Where a pass's drawing goes: a window draws what it shows and keeps the
// rest for a capture; headless draws a screenshot's pass, keeps the passes
// before a screenshot, and draws nothing once no screenshot is left.
TEST(FrameTiming, DrawTargetOfAPass) {
    using platform::DrawTarget;
    struct Case {
        bool headless, drawEveryPass, shown, screenshotNow, screenshotAhead;
        DrawTarget expected;
        const char* what;
    };
    const Case cases[] = {
        {false, false, true, false, false, DrawTarget::Screen, "window, shown pass"},
        {false, false, false, false, false, DrawTarget::Deferred, "window, pass skipped by frame skip"},
        {false, false, true, true, true, DrawTarget::Screen, "window, pass with a screenshot"},
        {true, false, true, false, false, DrawTarget::Nowhere, "headless, no screenshot left"},
        {true, false, false, false, false, DrawTarget::Nowhere, "headless, skipped, no screenshot left"},
        {true, false, true, false, true, DrawTarget::Deferred, "headless, before a screenshot"},
        {true, false, true, true, true, DrawTarget::Screen, "headless, the screenshot's pass"},
        {true, false, false, true, true, DrawTarget::Screen, "headless, screenshot of a skipped pass"},
        {true, true, true, false, false, DrawTarget::Screen, "headless drawn like a window, shown"},
        {true, true, false, false, false, DrawTarget::Deferred, "headless drawn like a window, skipped"},
    };
    for (const Case& c : cases) {
        PassView view;
        view.headless = c.headless;
        view.drawEveryPass = c.drawEveryPass;
        view.shown = c.shown;
        view.screenshotNow = c.screenshotNow;
        view.screenshotAhead = c.screenshotAhead;
        EXPECT_EQ(passDrawTarget(view), c.expected) << c.what;
    }
}

TEST(FrameTiming, ScreenshotNameFromLocalTime) {
    EXPECT_EQ(screenshotName({2026, 12, 15, 4, 5, 6, 2}), "26_12_15_04_05_06.bmp");
    EXPECT_EQ(screenshotName({2000, 1, 2, 23, 59, 0, 0}), "00_01_02_23_59_00.bmp");
}

}  // namespace
