// libFuzzer target: stage records from a modder's stage file, placed by the
// stage loader and played for a few hundred undrawn world frames.
#include "fuzz/stage_world.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::setUpStageWorld(KESMARU_DATA_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::playStageWorld(std::span(data, size));
    return 0;
}
