// Builds replay files for the tests from stage heads and per-frame inputs.
#pragma once
#include <vector>

#include "persist/replay.h"

namespace persist_test {

struct StageSpec {
    StageHead head;
    std::vector<std::uint8_t> inputs;     // one per frame; head.frames follows its size
    std::vector<std::uint8_t> durations;  // empty: 16 ms each
};

inline std::vector<std::uint8_t> buildReplay(double version, const std::vector<StageSpec>& stages,
                                             ReplayTrailer trailer) {
    ReplayHeader header;
    header.version = version;
    std::vector<std::uint8_t> bytes = replay_format::encodeHeader(header);
    for (StageSpec stage : stages) {
        stage.head.frames = int(stage.inputs.size());
        if (stage.durations.empty()) stage.durations.assign(stage.inputs.size(), 16);
        const auto record = replay_format::encodeStageRecord(stage.head, stage.durations.data(), stage.inputs.data());
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    trailer.stageCount = int(stages.size());
    const auto tail = replay_format::encodeTrailer(trailer);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

// Three stages of a Normal run: 100, 250 and 999 points, a few frames each.
inline std::vector<StageSpec> threeStages() {
    std::vector<StageSpec> stages;
    const int points[] = {100, 250, 999};
    for (int i = 0; i < 3; ++i) {
        StageSpec stage;
        stage.head = StageHead{i, points[i], 1000 + i, 4242 + i, 0, 5 - i, 10 * i};
        for (int f = 0; f < 70 + i; ++f) stage.inputs.push_back(std::uint8_t((f / 10 + i) & 0x3F));
        stages.push_back(stage);
    }
    return stages;
}

}  // namespace persist_test
