// libFuzzer target: what the replay list and its info panel read of a replay file.
#include "fuzz/replay_summary_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::exerciseReplaySummary(std::span(data, size));
    return 0;
}
