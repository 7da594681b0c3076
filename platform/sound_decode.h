// Decoding of sound files into the mixer's format; nothing outside platform/ includes this.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/mixer.h"

typedef struct OggVorbis_File OggVorbis_File;

namespace platform::internal {

// Linear resampling of interleaved stereo to 44.1 kHz. Output frame i reads
// source position i * rate / 44100; the same rule serves memory and streams.
std::vector<std::int16_t> resampleTo44k(const std::vector<std::int16_t>& stereo, int rate);
// One interpolated output frame from a source window starting at windowStart.
void interpolateFrame(const std::int16_t* window, long long windowStart, long long windowFrames, long long outIndex,
                      int rate, std::int16_t* out);
// Frames at 44.1 kHz that sourceFrames at rate become.
long long outputFrames(long long sourceFrames, int rate);
// Appends ov_read output as stereo; false at the end of the stream or on a hard error.
bool decodeChunk(OggVorbis_File& file, std::vector<std::int16_t>& stereo);
// The format of a file libvorbis has opened, held to the bounds of
// media_header.h (a later stream in the file could claim another than its
// first page). Clears the file when refused.
bool vorbisFormatIsSane(OggVorbis_File& file, int* rate, int* channels);

// A streamed Ogg Vorbis file (nullptr when it cannot be opened). fileRate gets its rate.
std::shared_ptr<PcmSource> openOggStream(const std::string& utf8Path, int* fileRate, int* fileChannels);

bool isOggFile(const std::string& utf8Path);

}  // namespace platform::internal
