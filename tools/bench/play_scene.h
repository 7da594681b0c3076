// The busiest play frame the game knows, built from the shipped content: the
// first stage's picture, a 30 x 30 ground with dirt in a fixed pattern, the
// side panel, eight fuzzballs and a full bullet table (1024 bullets of every
// sheet, some additive, turning or scaled like a boss's effects), circling
// over the field so the table stays full frame after frame.
//
// The benchmarks time it drawn and undrawn; the golden-frame test hashes one
// drawn frame of it. It runs the game's own stage start and stage-play
// handler in this process, in a scratch game folder of links to data/.
#pragma once
#include <filesystem>
#include <memory>

#include "platform/draw.h"

namespace playscene {

class PlayScene {
public:
    // Makes the game folder, enters it, loads the pictures and starts the
    // stage; the scene is ready() once stage play runs.
    explicit PlayScene(const std::filesystem::path& dataDir);
    ~PlayScene();
    PlayScene(const PlayScene&) = delete;
    PlayScene& operator=(const PlayScene&) = delete;

    bool ready() const { return ready_; }
    // Tops the bullet table up to all 1024 slots.
    void fillBulletTable();
    // One stage-play pass with its drawing going to the target, as the main
    // loop runs it: Screen draws the whole frame (every sprite and the side
    // panel), Deferred keeps it and drops it at the end, Nowhere draws
    // nothing. Keeps the run alive.
    void playPass(platform::DrawTarget target);

private:
    struct State;
    std::unique_ptr<State> state_;
    bool ready_ = false;
};

}  // namespace playscene
