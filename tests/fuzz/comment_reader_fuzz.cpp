// libFuzzer target: any bytes as the music room's comment file.
#include "fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::exerciseCommentReader(std::span(data, size));
    return 0;
}
