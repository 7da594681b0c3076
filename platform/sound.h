// Sound objects: effects and music are both sound handles. A handle holds
// decoded (or streamed) PCM and up to `voices` simultaneous playbacks.
// Without an audio device (headless) files still load and decode, and play
// requests are tracked but produce no sound.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include "platform/types.h"

namespace platform {

enum class PlayType { Background, Loop };

// Opens the audio device; false (and silent operation) when there is none.
bool openAudio();
void closeAudio();

// Mixing without a device, driven by the caller (the video export). While
// captured, plays are heard as they are with a device, and each
// mixCapturedAudio call mixes the next `frames` 44.1 kHz stereo frames of
// every playing voice exactly as the device callback would; time moves only
// by those calls, never by a clock. Start is refused (and ignored) while a
// device is open.
void startAudioCapture();
void stopAudioCapture();
bool audioCaptured();
// Silence when no capture runs.
void mixCapturedAudio(std::int16_t* stereo, int frames);

// Decoded into memory (true) or streamed from the file while playing (false).
void setSoundLoadToMemory(bool toMemory);
// WAV or Ogg Vorbis, Shift-JIS path. -1 when missing or undecodable.
SoundHandle loadSound(const std::string& sjisPath, int voices);
void deleteSound(SoundHandle sound);
// Starts a playback from the start (a free voice, or the oldest one when all are busy).
void playSound(SoundHandle sound, PlayType type);
void stopSound(SoundHandle sound);
bool isSoundPlaying(SoundHandle sound);
// 0-255 (255 = as recorded).
void setSoundVolume(SoundHandle sound, int volume);
// -10000 (left) .. 10000 (right).
void setSoundPan(SoundHandle sound, int pan);
// A looping playback jumps back to this sample position of the file (at the file's rate).
void setSoundLoopPos(SoundHandle sound, long long samplePos);

// Counts every playSound call per handle since start (lets headless tests see
// that an effect was played). 0 for an invalid handle.
int soundPlayCount(SoundHandle sound);

// Decodes a whole WAV or Ogg Vorbis file into interleaved 44.1 kHz stereo
// 16-bit samples, without needing the audio device. fileRate and fileChannels
// (optional) receive the file's own format. False when missing or undecodable.
bool decodeSoundFile(const std::string& sjisPath, std::vector<std::int16_t>& stereo44k, int* fileRate,
                     int* fileChannels);
// The same from the file's bytes (a file whose header claims an unusable rate,
// channel count or length is refused before anything is allocated for it).
bool decodeSoundBytes(std::span<const std::uint8_t> bytes, std::vector<std::int16_t>& stereo44k, int* fileRate,
                      int* fileChannels);

}  // namespace platform
