// libFuzzer target: global.dat may be short, damaged or edited by hand.
#include "persist/reader_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reader_exercise::exerciseScoreReader(data, size);
    return 0;
}
