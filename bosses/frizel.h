// CFrizel: the ice fairy, the first boss. She has no hit points and cannot be
// hurt: she wanders around her home point and takes turns between wandering
// fire and one of three attacks (standing fans, the freeze, splitting shots)
// until the player has cleaned the stage. The freeze is held back until the
// ground is half clean, and is then her very next attack.
#pragma once
#include "objects/enemy.h"
#include "objects/pattern_picker.h"

class CTama;

enum FrizelWalk : int {
    FrizelWalking = 0,   // toward m_targetX, m_targetY
    FrizelStanding = 1,
};

enum FrizelPattern : int {
    FrizelWanderingFire = 0,
    FrizelStandingFans = 1,
    FrizelFreeze = 2,
    FrizelSplittingShots = 3,
};

constexpr int kFrizelSheet = 24;
constexpr int kFrizelFreezeRate = 50;  // cleaning rate (percent) from which the freeze may come

class CFrizel : public CEnemy {
public:
    CFrizel();

    void Update() override;
    void Place(int x, int y, const std::string& extra) override;
    void HashState(const StateSink& sink) const override;

    int m_walkState = FrizelWalking;
    int m_pattern = FrizelWanderingFire;
    double m_targetX = 0, m_targetY = 0;
    double m_walkPrevX = 0, m_walkPrevY = 0;
    double m_stepX = 0, m_stepY = 0;
    double m_homeX = 0, m_homeY = 0;
    int m_walkFrames = 0;   // frames walked toward the target, or frames stood
    int m_patternTime = 0;  // frames spent in the current pattern
    PatternPicker m_picker;

private:
    void walk();
    void chooseTarget();
    void wanderingFire(double theta);
    void pickNextPattern();
    void standingFans(double theta);
    void freeze(double theta);
    void splittingShots(double theta);
};

// The behaviours of Frizel's bullets (each bullet calls its own every frame).
namespace frizel {
// Side-row bullet of the standing fans: holds still from age 52 to 69, then
// turns at 70 into a new direction that depends on its row number (m_value).
void turnAfterPause(CTama& bullet);
// Splitting shot: while young, bursts into six bullets at fixed intervals
// around its heading (m_param), leaning to the side m_value (+1 or -1).
void splitWhileYoung(CTama& bullet);
}  // namespace frizel
