#include "app/main_loop.h"

#include <cstdio>

#include "app/config.h"
#include "app/frame_timing.h"
#include "app/game.h"
#include "app/input.h"
#include "app/replay_video.h"
#include "app/report.h"
#include "app/sound.h"
#include "app/startup.h"
#include "persist/replay_hooks.h"
#include "persist/verify_replay.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/page.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "world/resources.h"
#include "world/state_probe.h"

namespace {

// State of the loop itself; everything else lives in the game state.
struct LoopState {
    long long pass = 0;
    int previousPassStart = 0;
    platform::KeyPress screenshotKey{platform::key::F1};
    frame_timing::FpsMeter fpsMeter;
};

void handleScreenshotKey(LoopState& loop) {
    if (!loop.screenshotKey.pressedNow()) return;
    // A failed write is ignored: the player simply gets no picture.
    platform::saveScreenBmp(0, 0, 640, 480, platform::playerFile(frame_timing::screenshotName(platform::localTime())));
}

// Held Alt+Return toggles in every pass the keys stay down (no latch).
void handleScreenModeKeys() {
    const bool alt = platform::keyDown(platform::key::LeftAlt) || platform::keyDown(platform::key::RightAlt);
    if (!platform::keyDown(platform::key::Return) || !alt) return;
    // Swaps 0 and 1, and is saved at once so the choice outlasts the run.
    config.windowed = static_cast<std::int8_t>(1 - config.windowed);
    SaveConfig();
    LoadResources(true);
}

// Uses rawPressed() because in stage play held() carries the replay's buttons; only the raw bits
// show that someone touched the real devices.
bool demoShouldEnd() {
    if (!game->demoPlay) return false;
    if (input->rawPressed() & (BtnDecide | BtnBomb | BtnPause)) return true;
    const int ageLimit = game->stage != 0 ? 2800 : 1300;
    if (ProbeWorld().playerAge >= ageLimit) return true;
    return game->cleaningRate() >= 95 || game->lives <= 0;
}

// The wait runs to one second after the pass began, so loading time counts towards it. demoPlay is
// cleared last, and demoShouldEnd() then stays false in later passes.
void endDemo(int passStart) {
    StopMusic();
    ShowLoadingScreen();
    platform::waitUntilNoPump(passStart + 1000);
    FinishDemoRun();
    game->changeMode(GameMode::Title, true);
    game->demoPlay = false;
}

void drawFpsAndPresent() {
    char text[16];
    std::snprintf(text, sizeof text, "%3dfps", game->fps);
    // Each unit of fpsShift moves the text 4 pixels left and down: a shift of 2 draws at 590, 8
    // instead of 598, 0.
    platform::drawString(598 - 4 * game->fpsShift, 4 * game->fpsShift, text, platform::makeColor(255, 255, 255),
                         game->fontSmall);
    platform::present();
}

// Runs after present(), so the picture shows the finished pass. A failed write is reported and the
// run goes on.
void saveRequestedScreenshots(const CommandLine& options, long long pass) {
    for (const auto& [wanted, file] : options.screenshots) {
        if (wanted == pass && !platform::saveScreenBmp(0, 0, 640, 480, platform::utf8ToSjis(file)))
            std::fprintf(stderr, "kesmaru: could not write screenshot %s\n", file.c_str());
    }
}

platform::DrawTarget passDrawTarget(const CommandLine& options, long long pass) {
    frame_timing::PassView view;
    view.headless = platform::isHeadless();
    view.drawEveryPass = options.drawEveryPass;
    view.shown = game->drawThisFrame;
    for (const auto& [wanted, file] : options.screenshots) {
        view.screenshotNow = view.screenshotNow || wanted == pass;
        view.screenshotAhead = view.screenshotAhead || wanted >= pass;
    }
    return frame_timing::passDrawTarget(view);
}

void waitOutTheFrame(long long pass, int passStart) {
    const int target = passStart + frame_timing::waitMs(pass, config.frameSkip);
    if (config.timerWait || config.frameSkip || platform::isHeadless()) platform::waitUntil(target);
    // Paced by the display: a 60 Hz vertical blank holds present() for most of
    // the frame. A faster display, or none at all, would run the game too fast,
    // so such a pass waits out the frame time like the timer mode does.
    else if (platform::nowMs() - passStart < frame_timing::kVsyncHeldMs) platform::waitUntil(target);
}

// One pass of the loop. Returns false when the program must end now.
bool runPass(LoopState& loop, const CommandLine& options) {
    // Before the handler: while this pass draws and presents, a page sees the
    // screen being drawn, not the one it may switch to.
    platform::showPassToPage(game->mode, loop.pass);
    handleScreenshotKey(loop);
    const int passStart = platform::nowMs();
    game->drawThisFrame = frame_timing::isDrawnPass(loop.pass, config.frameSkip);
    handleScreenModeKeys();
    platform::advanceInputScript();
    // Playback's fast-forward may take this pass off the screen.
    input->update(game->mode == int(GameMode::StagePlay), passStart - loop.previousPassStart);
    loop.previousPassStart = passStart;
    // A shown pass is presented and waited for, whether or not anyone looks at
    // it, so the clock runs the same drawn or not.
    const bool shown = game->drawThisFrame;
    const platform::DrawTarget target = passDrawTarget(options, loop.pass);
    // A pass the frame skip leaves unshown is not cleared: it draws over the last picture.
    platform::beginFrame(target, shown ? platform::FrameStart::Cleared : platform::FrameStart::AsItStands);
    if (target == platform::DrawTarget::Nowhere) game->drawThisFrame = false;
    game->fpsShift = 0;

    if (ModeHandler handler = modeHandler(game->mode)) {
        const bool isTitle = game->mode == int(GameMode::Title);
        if (handler() && isTitle) {
            platform::endFrame();
            return false;
        }
    }
    if (demoShouldEnd()) endDemo(passStart);
    soundStep();

    if (shown) {
        drawFpsAndPresent();
        waitOutTheFrame(loop.pass, passStart);
    }
    saveRequestedScreenshots(options, loop.pass);
    platform::endFrame();
    if (loop.fpsMeter.addPass(platform::nowMs() - passStart)) game->fps = loop.fpsMeter.fps();
    ++loop.pass;
    return true;
}

}  // namespace

namespace {

// A replay played headless for its check, or for its video; none otherwise.
struct Playback {
    ReplayVerifier verifier;
    ReplayVideo video;  // --export-video: every pass drawn, its picture and sound written
    bool exporting = false;
};

// Before start-up: the replay read and checked, the video's name understood.
// Returns the exit status when the run must not start, else -1.
int preparePlayback(CommandLine& options, Playback& playback) {
    playback.exporting = !options.exportReplay.empty();
    const std::string& replay = playback.exporting ? options.exportReplay : options.verifyReplay;
    if (replay.empty()) return -1;
    options.headless = true;  // a playback check or export never opens a window
    if (playback.exporting) {
        options.drawEveryPass = true;
        if (!playback.video.prepare(options.exportVideo)) return ReplayVideo::kFailed;
    }
    return playback.verifier.load(replay, options.verifyFromStage) ? -1 : ReplayVerifier::kRefused;
}

// After start-up: the playback starts at stage 0. Returns the exit status when it cannot, else -1.
int beginPlayback(Playback& playback) {
    if (!playback.verifier.active()) return -1;
    // Every pass on the screen, as frame skip 0 shows it (the setting is not saved).
    config.frameSkip = 0;
    if (playback.exporting && !playback.video.begin()) return ReplayVideo::kFailed;
    return playback.verifier.begin() ? -1 : ReplayVerifier::kRefused;
}

int playbackStatus(Playback& playback, bool passesWritten) {
    if (playback.exporting) {
        if (!passesWritten) return ReplayVideo::kFailed;
        if (game->fatalErrorRaised) {
            std::fprintf(stderr, "kesmaru: the playback stopped on an error: no video was written\n");
            return ReplayVideo::kFailed;
        }
        return playback.video.finish(playback.verifier) ? ReplayVideo::kWritten : ReplayVideo::kFailed;
    }
    return game->fatalErrorRaised ? 1 : playback.verifier.exitStatus();
}

// A web page may ask how the game stands between two passes (its checks do).
const LoopState* pageLoop = nullptr;

std::string pageStateReport() {
    RunReport run;
    run.passes = pageLoop ? pageLoop->pass : 0;
    return FormatReport(run);
}

}  // namespace

int RunGame(const CommandLine& given) {
    CommandLine options = given;
    Playback playback;
    if (const int refused = preparePlayback(options, playback); refused >= 0) return refused;
    switch (StartGame(options)) {
        case StartResult::Running: break;
        case StartResult::EndedQuietly: return 0;
        case StartResult::Failed: return 1;
    }
    if (const int refused = beginPlayback(playback); refused >= 0) return refused;
    ReplayVerifier& verifier = playback.verifier;
    LoopState loop;
    pageLoop = &loop;
    platform::letPageReadState(pageStateReport);
    bool ended = false, passesWritten = true;
    while (!ended && !platform::pumpMessages()) {
        if (options.frames >= 0 && loop.pass >= options.frames) break;
        if (verifier.active()) {
            if (verifier.finished(loop.pass)) break;
            verifier.pressButtonsFor(loop.pass);
        }
        ended = !runPass(loop, options);
        if (playback.exporting && !playback.video.addPass(verifier.playedFraction())) {
            passesWritten = false;
            break;
        }
    }
    platform::letPageReadState(nullptr);
    pageLoop = nullptr;
    if (!ended) {
        StopMusic();
        game->shutdown();
    }
    const int status = verifier.active() ? playbackStatus(playback, passesWritten) : -1;
    if (options.report || verifier.active()) {
        RunReport run;
        run.passes = loop.pass;
        if (verifier.active()) run.extraFields = verifier.reportFields();
        if (playback.exporting) run.extraFields += ", " + playback.video.reportFields();
        // An export prints its report only when asked: its output is the file.
        if (options.report || !playback.exporting) std::printf("%s\n", FormatReport(run).c_str());
    }
    if (status >= 0) return status;
    return game->fatalErrorRaised ? 1 : 0;
}

int RunGameSteered(const CommandLine& options, const std::function<bool(long long pass)>& beforePass) {
    switch (StartGame(options)) {
        case StartResult::Running: break;
        case StartResult::EndedQuietly: return 0;
        case StartResult::Failed: return 1;
    }
    LoopState loop;
    bool ended = false;
    // Unlike RunGame, this loop also stops as soon as a fatal error is raised.
    while (!ended && !platform::pumpMessages() && !game->fatalErrorRaised) {
        if (!beforePass(loop.pass)) break;
        ended = !runPass(loop, options);
    }
    if (!ended) {
        StopMusic();
        game->shutdown();
    }
    return game->fatalErrorRaised ? 1 : 0;
}
