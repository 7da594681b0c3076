// libFuzzer target: any bytes as a sprite sheet's frame table.
#include "fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::exerciseCsvReader(std::span(data, size));
    return 0;
}
