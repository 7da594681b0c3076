// libFuzzer target: replay files come from players and from the internet.
#include "persist/reader_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reader_exercise::exerciseReplayReader(data, size);
    return 0;
}
