// The picture viewer's fades, frame by frame, as the extras screen runs them:
// the step and the alpha drawn in each frame, when a button is heard.
#include <gtest/gtest.h>

#include <vector>

#include "app/input.h"
#include "frontend/picture_viewer.h"

namespace {

using namespace frontend;

TEST(ViewerFade, RisesByFourAFrameAndHoldsFullFromThe65thFrame) {
    struct Case {
        int subFrame, alpha;
    };
    const Case cases[] = {{0, 0}, {1, 4}, {32, 128}, {63, 252}, {64, 255}, {65, 255}, {500, 255}};
    for (const Case& c : cases) EXPECT_EQ(viewerFadeAlpha(c.subFrame), c.alpha) << c.subFrame;
}

// One frame of the viewer as the screen runs it: draw at the alpha of this
// subFrame, take the next step (a new step starts its subFrame at 0), count
// the frame.
struct Viewer {
    int step = ViewerFadingToBlack;  // Decide on a viewer entry opens it at subFrame 0
    int subFrame = 0;

    struct Frame {
        int step, alpha;
    };
    Frame run(std::uint32_t pressed) {
        const Frame drawn{step, viewerFadeAlpha(subFrame)};
        const int next = viewerNextStep(step, subFrame, pressed);
        if (next != step) {
            step = next;
            subFrame = 0;
        }
        ++subFrame;
        return drawn;
    }
};

// The alphas drawn while the viewer stays in `step`, pressing `pressed` in every frame.
std::vector<int> alphasOf(Viewer& viewer, int step, std::uint32_t pressed, int limit = 1000) {
    std::vector<int> alphas;
    while (viewer.step == step && limit-- > 0) alphas.push_back(viewer.run(pressed).alpha);
    return alphas;
}

std::vector<int> fullFade(int first) {
    std::vector<int> alphas;
    for (int a = first; a <= 252; a += 4) alphas.push_back(a);
    alphas.push_back(255);
    return alphas;
}

TEST(ViewerSteps, EachFadeTakes65FramesAndTheirEndsMeet) {
    Viewer viewer;
    EXPECT_EQ(alphasOf(viewer, ViewerFadingToBlack, 0), fullFade(0)) << "65 frames, from the frame of the Decide";
    // The frame that ends the fade to black (all black) is where the picture
    // stands at alpha 0; it then rises in 64 more frames.
    EXPECT_EQ(alphasOf(viewer, ViewerShowing, 0, 64), fullFade(4));
    EXPECT_EQ(viewer.step, ViewerShowing) << "fully shown, it waits for a button";
    viewer.run(BtnDecide);
    EXPECT_EQ(viewer.step, ViewerFadingBack);
    EXPECT_EQ(alphasOf(viewer, ViewerFadingBack, BtnDecide), fullFade(4)) << "held buttons do not cut the fade short";
    EXPECT_EQ(viewer.step, ViewerClosed);
}

TEST(ViewerSteps, ButtonsDuringTheFadeInDoNothing) {
    for (std::uint32_t button : {std::uint32_t(BtnDecide), std::uint32_t(BtnBomb), std::uint32_t(BtnPause)}) {
        Viewer viewer;
        const std::vector<int> toBlack = alphasOf(viewer, ViewerFadingToBlack, button);
        EXPECT_EQ(toBlack.size(), 65u) << button;
        const std::vector<int> fadeIn = alphasOf(viewer, ViewerShowing, button, 63);
        EXPECT_EQ(fadeIn.size(), 63u) << "still showing after 63 more frames with the button in each";
        EXPECT_EQ(viewer.step, ViewerShowing);
        viewer.run(button);  // the 64th: the picture is full and the button is heard
        EXPECT_EQ(viewer.step, ViewerFadingBack) << button;
    }
}

TEST(ViewerSteps, OnlyDecideCancelAndPauseCloseThePicture) {
    for (std::uint32_t other : {std::uint32_t(BtnUp), std::uint32_t(BtnDown), std::uint32_t(BtnLeft),
                                std::uint32_t(BtnRight), std::uint32_t(0x4000)}) {
        EXPECT_EQ(viewerNextStep(ViewerShowing, 200, other), ViewerShowing) << other;
    }
    EXPECT_EQ(viewerNextStep(ViewerClosed, 200, BtnDecide), ViewerClosed) << "the list is not the viewer's to change";
}

}  // namespace
