// libFuzzer target: any bytes as a scenario script (text.txt, ending.txt).
#include "fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::exerciseScenarioReader(std::span(data, size));
    return 0;
}
