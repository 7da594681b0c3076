// libFuzzer target: stage records from a modder's stage file, placed by the
// stage loader and played for a few hundred undrawn world frames.
#include "fuzz/stage_world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Set up by the first input, not at start: with -jobs the process that
    // only starts the workers must stay in the folder it was started in.
    static const bool ready = (fuzzing::setUpStageWorld(KESMARU_DATA_DIR), true);
    (void)ready;
    fuzzing::playStageWorld(std::span(data, size));
    return 0;
}
