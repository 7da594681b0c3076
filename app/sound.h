// Sound effects and music. Effects are requested during the frame and played
// once by the sound step at its end, so many bullets firing together make one
// sound. One music channel loops one track at a time, with fades.
#pragma once

constexpr int kSoundEffectCount = 23;

enum SoundId : int {
    SeOpening = 0,
    SeCursor = 1,
    SeDecide = 2,
    SeCancel = 3,
    SeGraze = 4,
    SeItem = 5,
    SeExtend = 6,
    SeShot = 8,
    SeSpecialShot = 9,
    SeFreeze = 10,
    SeSwing = 11,
    SeDash = 12,
    SeExplosion = 13,
    SeMiss = 14,
    SeClear = 15,
    SeLastMiss = 16,
    SeGameStart = 17,
    SeTallyLine = 18,
    SeTallyTotal = 19,
    SeEntrance = 20,
    SeFreezeEnd = 21,
    SeBarrierReady = 22,
};

void LoadSoundEffects();
void requestSound(int id);
void playSoundNow(int id);
void applySoundVolumes();
void soundStep();

void PlayMusic(int track, int startAt);
void StopMusic();
void setMusicFade(double step);

// Read-only views for the HUD, tests and the report.
double musicFade();
double musicFadeStep();  // what each sound step adds to the fade
bool musicLoaded();
bool soundRequested(int id);
int musicHandle();
int soundEffectHandle(int id);

// Sample position each track loops back to (0 = its start).
long long musicLoopStart(int track);
