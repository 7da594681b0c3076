// Decoding of sound files into the mixer's format; nothing outside platform/ includes this.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/mixer.h"

namespace platform::internal {

// Linear resampling of interleaved stereo to 44.1 kHz. Output frame i reads
// source position i * rate / 44100; the same rule serves memory and streams.
std::vector<std::int16_t> resampleTo44k(const std::vector<std::int16_t>& stereo, int rate);

// A streamed Ogg Vorbis file (nullptr when it cannot be opened). fileRate gets its rate.
std::shared_ptr<PcmSource> openOggStream(const std::string& utf8Path, int* fileRate, int* fileChannels);

bool isOggFile(const std::string& utf8Path);

}  // namespace platform::internal
