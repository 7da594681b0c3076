// libFuzzer target: any bytes as the start of a picture file.
#include "fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::exercisePictureHeader(std::span(data, size));
    return 0;
}
