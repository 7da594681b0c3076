// CGame: the one object that holds the state of the whole game between
// frames. Created once at start-up, reached through the global `game`.
#pragma once
#include <array>
#include <climits>
#include <string>

#include "app/game_mode.h"
#include "platform/types.h"

class CEnemy;

// Handles of the pictures every part of the game shares (loaded by LoadResources).
struct SharedImages {
    std::array<int, 16> edgeTiles{};
    int whiteScreen = -1;
    int blackScreen = -1;
    std::array<int, 18> effectFrames{};
    int flashImage = -1;
    int digitFont = -1;
    int lifeIcon = -1;
    int titleLogo = -1;
    int makerLogo = -1;
    int openingCharacter = -1;
    int markerImage = -1;
    int hitImage = -1;
    int hitMarkImage = -1;  // the optional mark on the player's hit point
    int doorImage = -1;
    int kurvelaBackdrop = -1;
    int bushImage = -1;
    int stateImage = -1;
    int titleImage = -1;
    std::array<int, 4> barrierImages{};
    int amuletBack = -1;
    int amuletFront = -1;
    int laserImage = -1;
    int softCircle = -1;
    int magicCircleImage = -1;
    int aimImage = -1;
    int sidePanel = -1;
    std::array<int, 40> stageTitleFrames{};
};

constexpr int kTrackCount = 11;
constexpr double kProgramVersion = 1.1;

class CGame {
public:
    CGame();

    int modeFrame = 0;          // frames since the current mode began
    int markerStartFrame = 0;   // player frame when the last-dirt markers began blinking; 0 = not yet
    int fps = 0;                // passes per second measured by the main loop
    bool drawThisFrame = false; // this pass is drawn and presented
    int lives = 0;              // spare lives; the run is lost below 0
    int pointItems = 0;         // point items counted toward the next extra life
    int nextExtend = INT_MAX;   // pointItems that give the next extra life
    int cleanedCells = 0;       // clean cells of the stage, recounted every frame
    int cleanableCells = 0;     // cells that count for the cleaning rate
    int continuesUsed = 0;      // continues taken in this run
    int mode = 0;               // current GameMode
    int stageImage = -1;        // stage background picture
    int score = 0;
    int hiScore = 0;            // best score shown; never below score
    int stage = 0;              // stage index, 0-based; 7 = staff roll
    int difficulty = 0;         // 0 Easy .. 3 Lunatic, 4 Extra
    bool livePlay = true;       // the player plays and input is recorded
    bool demoPlay = false;      // a title demo is playing
    bool practice = false;      // a practice run of one stage
    bool staffRollStage = false;
    bool specialMode = false;   // a special stage from the extras menu
    int recordWeekday = 0;      // weekday when the recording started (0 = Sunday)
    std::string replayName;     // replay named on the command line or dropped (Shift-JIS)
    std::array<std::string, 6> difficultyNames;
    std::array<std::string, kTrackCount> trackTitles;  // Shift-JIS; also the music file names
    int fpsShift = 0;           // 1 when the side panel was drawn this pass (moves the fps text)
    int bulletHighWater = 0;    // highest used bullet slot + 1 this stage
    double version = kProgramVersion;
    double rulesVersion = kProgramVersion;  // version whose rules the current play follows
    std::string stageImagePath; // "./img/stage/<name>", empty before the first stage
    int fontSmall = -1, fontLarge = -1, fontMedium = -1;
    int itemsSinceMiss = 0;
    int itemsBanked = 0;
    int stageScoreGained = 0;
    std::array<int, 6> sweepHitCounts{};
    int sceneryChangeTime = 0;
    int gaugeSlide = 0;         // 0-40: the barrier gauge slides down out of the player's way
    SharedImages images;
    CEnemy* bossEntering = nullptr;
    std::array<int, 4> shadowImages{};
    int pauseBackdrop = -1;
    bool stageTitleLoaded = false;
    int subState = 0;
    int subFrame = 0;
    bool slowMotion = false;
    int slowCounter = 0;
    int slowFrames = 0;
    bool updateTick = true;     // the world advances in this frame
    bool fatalErrorRaised = false;  // a fatal error ended the game (exit status 1)

    void changeMode(GameMode newMode, bool resetFrame);
    void changeMode(int newMode, bool resetFrame);
    void setSubState(int step, bool resetFrame);

    void setScore(int value);
    void addScore(int amount);
    void updateNextExtend();
    int continuesLeft() const;
    int byDifficulty(int easy, int normal, int hard, int lunatic, int extra) const;
    double byDifficulty(double easy, double normal, double hard, double lunatic, double extra) const;
    int byDifficulty4(int easy, int normal, int hard, int lunatic) const;
    double byDifficulty4(double easy, double normal, double hard, double lunatic) const;

    int cleaningRate() const;
    bool updateCleaning();

    void startStage(int index);
    bool OpenReplayPath(const std::string& text);
    bool DropHandler();

    // The side panel (app/hud.cpp).
    void drawDigits(int x, int y, const std::string& text);
    void buildSidePanel();
    void drawHud(bool force);
    void drawHudAndCount(bool force);

    void drawMenuBackdrop();
    void capturePauseBackdrop(int alpha);
    void freeStageTitle();

    void fatalError(const std::string& sjisText, const std::string& sjisCaption);
    void shutdown();

private:
    void releaseEverything();
    bool released_ = false;
};

// The game state (created by the program entry, lives until exit).
extern CGame* game;

// Caption of every fatal error box: "Kesmaruエラー" in Shift-JIS.
extern const std::string kErrorCaption;

// A music title as the music room shows it, in the language in use
// (trackTitles keeps the Japanese ones, which are also the file names).
std::string trackTitleShown(int track);

// Writes the given UTF-8 literal as the game's Shift-JIS text.
std::string sjis(const char* utf8);
