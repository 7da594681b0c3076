// The busiest play frame (play_scene.h) timed in the browser build: the page
// tools/bench/web/bench.html runs this module and shows what it prints, one
// JSON object with the drawn and undrawn frame times in milliseconds. It
// reads the clock because it measures; the game it drives never does.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "objects/object_tables.h"
#include "platform/draw.h"
#include "play_scene.h"

namespace {

struct PassTimes {
    double medianMs = 0;
    // The page's clock ticks in 0.1 ms (browsers coarsen it), so a pass shorter
    // than that shows as 0 or 0.1 ms; over many passes the ticks average out.
    double meanMs = 0;
};

// Passes timed one by one (each after the table is refilled).
PassTimes timePasses(playscene::PlayScene& scene, platform::DrawTarget target, int passes) {
    std::vector<double> times;
    for (int i = 0; i < passes; ++i) {
        scene.fillBulletTable();
        const auto start = std::chrono::steady_clock::now();
        scene.playPass(target);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times) sum += t;
    return {times[times.size() / 2], sum / double(times.size())};
}

}  // namespace

int main() {
    playscene::PlayScene scene("/kesmaru/share/kesmaru");
    if (!scene.ready()) {
        std::printf("{\"error\": \"the play scene did not reach stage play\"}\n");
        return 1;
    }
    timePasses(scene, platform::DrawTarget::Screen, 30);  // warm-up: pictures decoded, code compiled
    const PassTimes drawn = timePasses(scene, platform::DrawTarget::Screen, 300);
    const PassTimes undrawn = timePasses(scene, platform::DrawTarget::Nowhere, 1000);
    std::printf("{\"bullets\": %d, \"drawnMs\": %.3f, \"drawnMeanMs\": %.3f, \"undrawnMs\": %.4f, "
                "\"undrawnMeanMs\": %.4f}\n",
                LiveBulletCount(), drawn.medianMs, drawn.meanMs, undrawn.medianMs, undrawn.meanMs);
    return 0;
}
