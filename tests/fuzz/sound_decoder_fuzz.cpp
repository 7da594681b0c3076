// libFuzzer target: any bytes as a sound file (WAV or Ogg Vorbis).
#include "fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::exerciseSoundDecoder(std::span(data, size));
    return 0;
}
