// Whole play frames of the busiest scene (play_scene.h): the simulation alone,
// as headless runs and the replay verifier play it, and the frame fully drawn.
#include <benchmark/benchmark.h>

#include <memory>

#include "objects/object_tables.h"
#include "platform/draw.h"
#include "play_scene.h"

namespace {

// One scene for all the benchmarks: it takes the better part of a second to build.
playscene::PlayScene& scene() {
    static const auto built = std::make_unique<playscene::PlayScene>(std::filesystem::path(KESMARU_SOURCE_DIR) / "data");
    return *built;
}

void runPasses(benchmark::State& state, platform::DrawTarget target) {
    playscene::PlayScene& play = scene();
    if (!play.ready()) {
        state.SkipWithError("the play scene did not reach stage play");
        return;
    }
    long long bullets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        play.fillBulletTable();  // bullets swept or shot away come back
        bullets += LiveBulletCount();
        state.ResumeTiming();
        play.playPass(target);
        benchmark::ClobberMemory();
    }
    state.counters["bullets"] = benchmark::Counter(double(bullets) / double(state.iterations()));
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// A play frame with 1024 bullets and 8 fuzzballs, nothing drawn.
void BM_PlayFrameUndrawn(benchmark::State& state) { runPasses(state, platform::DrawTarget::Nowhere); }
BENCHMARK(BM_PlayFrameUndrawn)->Unit(benchmark::kMicrosecond);

// The same frame drawn in full: stage picture, dirt, side panel, every sprite.
void BM_PlayFrameDrawn(benchmark::State& state) { runPasses(state, platform::DrawTarget::Screen); }
BENCHMARK(BM_PlayFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
