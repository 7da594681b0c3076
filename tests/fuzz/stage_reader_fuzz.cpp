// libFuzzer target: any bytes as a stage file.
#include "fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::exerciseStageReader(std::span(data, size));
    return 0;
}
