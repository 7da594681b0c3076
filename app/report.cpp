#include "app/report.h"

#include <cstdio>
#include <cstring>

#include "app/game.h"
#include "app/language.h"
#include "platform/random.h"
#include "world/state_probe.h"

namespace {

class Fnv1a {
public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= 1099511628211ull;
        }
    }
    template <typename T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    std::uint64_t result() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

void hashGameCounters(Fnv1a& h) {
    const CGame& g = *game;
    for (int v : {g.modeFrame, g.markerStartFrame, g.lives, g.pointItems, g.nextExtend, g.cleanedCells,
                  g.cleanableCells, g.continuesUsed, g.mode, g.score, g.hiScore, g.stage, g.difficulty,
                  g.bulletHighWater, g.itemsSinceMiss, g.itemsBanked, g.stageScoreGained, g.sceneryChangeTime,
                  g.gaugeSlide, g.subState, g.subFrame, g.slowCounter, g.slowFrames})
        h.value(v);
    for (int v : g.sweepHitCounts) h.value(v);
    for (bool b : {g.livePlay, g.demoPlay, g.practice, g.staffRollStage, g.specialMode, g.slowMotion, g.updateTick})
        h.value(b);
}

// The counters of the play itself, without the screens around it: how a run
// is watched (live or played back), which screen shows it and the best score
// from the score file are left out, so a run and its replay agree here. So
// are the sweep-hit tallies: nothing reads them and nothing clears them
// between runs (only a barrier does), so a run recorded after another one
// would carry the earlier run's counts that its replay cannot know.
void hashPlayCounters(Fnv1a& h) {
    const CGame& g = *game;
    for (int v : {g.markerStartFrame, g.lives, g.pointItems, g.nextExtend, g.cleanedCells, g.cleanableCells,
                  g.continuesUsed, g.score, g.stage, g.difficulty, g.bulletHighWater, g.itemsSinceMiss, g.itemsBanked,
                  g.stageScoreGained, g.sceneryChangeTime, g.gaugeSlide, g.slowCounter, g.slowFrames})
        h.value(v);
    for (bool b : {g.practice, g.staffRollStage, g.specialMode, g.slowMotion, g.updateTick}) h.value(b);
}

// Every enemy's drawn sprite cell, so a check can see what is on screen without a picture.
std::string formatEnemyBoxes() {
    std::string out = "[";
    for (const SpriteBox& box : ProbeEnemyBoxes()) {
        char entry[256];
        std::snprintf(entry, sizeof entry, "%s{\"class\": \"%s\", \"left\": %d, \"top\": %d, \"right\": %d, \"bottom\": %d}",
                      out.size() > 1 ? ", " : "", box.className.c_str(), box.left, box.top, box.right, box.bottom);
        out += entry;
    }
    return out + "]";
}

}  // namespace

std::uint64_t WorldStateHash() {
    Fnv1a h;
    hashPlayCounters(h);
    const auto& generator = platform::gameRandom();
    h.bytes(generator.state().data(), sizeof(std::uint32_t) * generator.state().size());
    h.value(generator.index());
    HashWorldState([&h](const void* data, std::size_t size) { h.bytes(data, size); });
    return h.result();
}

std::uint64_t SimulationStateHash() {
    Fnv1a h;
    hashGameCounters(h);
    const auto& generator = platform::gameRandom();
    h.bytes(generator.state().data(), sizeof(std::uint32_t) * generator.state().size());
    h.value(generator.index());
    HashWorldState([&h](const void* data, std::size_t size) { h.bytes(data, size); });
    return h.result();
}

std::string FormatReport(const RunReport& run) {
    const CGame& g = *game;
    const WorldProbe world = ProbeWorld();
    char text[4096];
    std::snprintf(text, sizeof text,
                  "{\"passes\": %lld, \"mode\": %d, \"subState\": %d, \"modeFrame\": %d, \"stage\": %d, "
                  "\"difficulty\": %d, \"score\": %d, \"hiScore\": %d, \"lives\": %d, \"pointItems\": %d, "
                  "\"cleanedCells\": %d, \"cleanableCells\": %d, \"playerAge\": %d, \"playerX\": %.17g, "
                  "\"playerY\": %.17g, \"gauge\": %d, \"bullets\": %d, \"enemies\": %d, \"language\": \"%s\", "
                  "\"stateHash\": \"%016llx\", \"worldHash\": \"%016llx\", \"enemyBoxes\": %s%s%s}",
                  run.passes, g.mode, g.subState, g.modeFrame, g.stage, g.difficulty, g.score, g.hiScore, g.lives,
                  g.pointItems, g.cleanedCells, g.cleanableCells, world.playerAge, world.playerX, world.playerY,
                  world.gauge, world.bullets, world.enemies, languageCode(gameLanguage()),
                  static_cast<unsigned long long>(SimulationStateHash()),
                  static_cast<unsigned long long>(WorldStateHash()), formatEnemyBoxes().c_str(),
                  run.extraFields.empty() ? "" : ", ", run.extraFields.c_str());
    return text;
}
