/*
 * Effects and music share one per-frame step. Game code marks effects by id, and soundStep later
 * plays the marked ones, while playSoundNow goes straight to the platform. PlayMusic swaps the
 * track in the single music channel and sets its starting fade; soundStep then moves that fade and
 * reapplies the music volume. LoadSoundEffects has to run before effects can sound, because until
 * then the handles are -1.
 */
#include "app/sound.h"

#include <array>
#include <string>

#include "app/config.h"
#include "app/game.h"
#include "persist/score_file.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/timer.h"

namespace {

struct SoundEffect {
    int handle = -1;
    bool requested = false;
};

struct EffectFile {
    const char* path;  // nullptr: the slot has no sound
    int pan;
};

// The position in this table is the effect id, so the empty slot 7 must stay: without it SeShot
// (8) and the later ids would play their neighbour's file.
constexpr std::array<EffectFile, kSoundEffectCount> kEffectFiles = {{
    {"wav/eco00_r.wav", 0},   {"wav/cursor8.wav", 0},   {"wav/decide1.wav", -300},  {"wav/cancel2.wav", 0},
    {"wav/switch02.wav", 0},  {"wav/click02.wav", 0},   {"wav/power14.wav", 0},     {nullptr, 0},
    {"wav/tama.wav", 0},      {"wav/fin.wav", 0},       {"wav/freeze02.wav", 0},    {"wav/swing37_b.wav", 0},
    {"wav/chari14_a.wav", 0}, {"wav/bom28_a.wav", 0},   {"wav/kurai.wav", 0},       {"wav/clear.wav", 0},
    {"wav/laser01.wav", 0},   {"wav/gamestart.wav", 0}, {"wav/cursor2.wav", 0},     {"wav/decide4.wav", 0},
    {"wav/shakiecho.wav", 0}, {"wav/mecha11_a.wav", 0}, {"wav/decide10.wav", 0},
}};

// The effect table, indexed by effect id.
std::array<SoundEffect, kSoundEffectCount> effects;

// The one music channel.
struct MusicState {
    int handle = -1;
    std::string name;  // title of the loaded track (Shift-JIS)
    bool loaded = false;
    double fade = 1.0;
    double fadeStep = 0.0;
} music;

// Integer arithmetic drops the fraction: 100 gives 1275, 50 gives 637.
int kitVolume(int setting) { return setting * 1275 / 100; }

// The fade scales the configured volume before truncation: setting 50 at fade 0.5 gives 318.
void applyMusicVolume() {
    platform::setSoundVolume(music.handle, int(music.fade * (config.bgmVolume * 1275) / 100));
}

bool validId(int id) { return id >= 0 && id < kSoundEffectCount; }

// Loads the track's file: the WAV under bgm/ first, then the Ogg under ogg/.
bool loadMusicFile(const std::string& title) {
    // The channel owns one handle, so the previous track is released before its handle is
    // overwritten.
    if (music.loaded || music.handle != -1) platform::deleteSound(music.handle);
    music.handle = -1;
    platform::setLogEnabled(false);  // the first attempt is expected to fail
    music.handle = platform::loadSound("./bgm/" + title + ".wav", 3);
    platform::setLogEnabled(true);   // a damaged Ogg file is told in the log
    if (music.handle == -1) music.handle = platform::loadSound("./ogg/" + title + ".ogg", 3);
    return music.handle != -1;
}

}  // namespace

long long musicLoopStart(int track) {
    switch (track) {
        case 0: return 1293600;
        case 3: return 579945;
        case 4: return 596282;
        case 5: return 627200;
        default: return 0;
    }
}

void LoadSoundEffects() {
    platform::setSoundLoadToMemory(true);
    for (int id = 0; id < kSoundEffectCount; ++id) {
        // Clears a pending request too; a slot without a file keeps handle -1.
        effects[id] = {};
        if (!kEffectFiles[id].path) continue;
        effects[id].handle = platform::loadSound(kEffectFiles[id].path, 3);
        platform::setSoundPan(effects[id].handle, kEffectFiles[id].pan);
        platform::setSoundVolume(effects[id].handle, kitVolume(config.seVolume));
    }
}

// Only sets a flag, so several requests before the next step give one playback. Ids out of range
// are ignored.
void requestSound(int id) {
    if (validId(id)) effects[id].requested = true;
}

void playSoundNow(int id) {
    if (validId(id)) platform::playSound(effects[id].handle, platform::PlayType::Background);
}

void applySoundVolumes() {
    for (const SoundEffect& effect : effects) platform::setSoundVolume(effect.handle, kitVolume(config.seVolume));
}

// A fade that passes 0 or 1 is clamped and its step cleared. Reaching 0 only silences the track;
// it keeps running.
void soundStep() {
    music.fade += music.fadeStep;
    if (music.fade > 1) {
        music.fade = 1;
        music.fadeStep = 0;
    } else if (music.fade < 0) {
        music.fade = 0;
        music.fadeStep = 0;
    }
    applyMusicVolume();
    // With the volume at 0 the requests wait, and play once it is raised.
    if (config.seVolume <= 0) return;
    for (SoundEffect& effect : effects) {
        if (!effect.requested) continue;
        effect.requested = false;
        platform::playSound(effect.handle, platform::PlayType::Background);
    }
}

void PlayMusic(int track, int startAt) {
    if (track == 11) track = 1;
    const std::string name = (track >= 0 && track < kTrackCount) ? game->trackTitles[track] : std::string();
    MarkMusicHeard(track);
    if (name.empty()) {
        // Stopping keeps the handle and name, so asking for the same track again restarts it
        // without loading the file.
        if (music.loaded) {
            music.fade = 1;
            music.fadeStep = 0;
            platform::stopSound(music.handle);
        }
        return;
    }
    platform::setSoundLoadToMemory(config.bgmInMemory != 0);
    bool mayContinue = false;
    if (name == music.name) {
        // A nonzero startAt forces a restart; with 0, a track that is still playing carries on
        // with its position and fade untouched.
        if (startAt != 0) platform::stopSound(music.handle);
        else mayContinue = true;
    } else {
        music.name = name;
        if (!loadMusicFile(name)) {
            music.loaded = false;
            return;
        }
    }
    applySoundVolumes();
    platform::waitUntilNoPump(startAt);
    if (mayContinue && platform::isSoundPlaying(music.handle)) {
        music.loaded = true;
        return;
    }
    platform::stopSound(music.handle);
    if (musicLoopStart(track) > 0) platform::setSoundLoopPos(music.handle, musicLoopStart(track));
    if (track == 0) {
        music.fade = 0;
        music.fadeStep = 0.002;  // the title music fades in over 500 frames
    } else {
        music.fade = 1;
        music.fadeStep = 0;
    }
    // Set before playback, so track 0 starts silent instead of at the previous volume.
    applyMusicVolume();
    platform::playSound(music.handle, platform::PlayType::Loop);
    music.loaded = true;
}

// Track -1 has no title, which leads PlayMusic into its stop branch.
void StopMusic() { PlayMusic(-1, 0); }

// The step is added once per soundStep: -0.01 takes a full fade down in about 100 steps, and 0
// holds the current level.
void setMusicFade(double step) { music.fadeStep = step; }

double musicFade() { return music.fade; }
double musicFadeStep() { return music.fadeStep; }
bool musicLoaded() { return music.loaded; }
bool soundRequested(int id) { return validId(id) && effects[id].requested; }
int musicHandle() { return music.handle; }
int soundEffectHandle(int id) { return validId(id) ? effects[id].handle : -1; }
