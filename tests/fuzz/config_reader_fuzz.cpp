// libFuzzer target: any bytes as config.ini.
#include "fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::exerciseConfigReader(std::span(data, size));
    return 0;
}
