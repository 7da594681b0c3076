// CKasrinLast: the witch as the last boss. She has no hit points: she hovers,
// bobbing, on the dash sheet and runs a cycle of a fast dash from where she
// stands (throwing fans of stars away from it while she waits), a series of
// slower dashes across the field on the player's line, a strong laser from
// the edge the series left her at, and her magic bullets with straight runs
// of her own across the field. Once her finale's condition holds she flies
// to a point near the top, the last boss's music starts, and she circles
// there for the rest of the stage firing turning crosses and twisting rings,
// as plain bullets or as vacuum shots that aim at where she will be 250
// frames later. Two of her can share a stage (texts -1 and 1): they take the
// left and right finale points and swap shot kinds in opposite phase.
#pragma once
#include <string>

#include "bosses/kasrin_ex.h"
#include "objects/vacumo_shot.h"

enum LastWitchState : int {
    LastPause = 0,           // 31 frames, then the first dash
    LastMagicBullets = 1,    // MagicBulletAttack with straight runs across the field
    LastEdgeLaser = 2,       // the strong laser from the edge the dash series left her at
    LastFirstDash = 5,       // one fast dash from where she stands, star fans while she waits
    LastReturn = 9,          // 60 frames back into the field
    LastDashSeries = 10,     // slow dashes on the player's line, no warning
    LastFinaleApproach = 11, // the flight to the finale point, then the blinking marks
    LastFinale = 12,         // circling on her orbit until the stage ends
};

constexpr int kLastFinaleY = 120;  // feet y of every finale point

class CKasrinLast : public CKasrinEx, public OrbitingShooter {
public:
    CKasrinLast() = default;

    // The current state's step, then the bob, Draw and age.
    void Update() override;
    // The leading number of extra picks her pair side (-1, 1) or plain shots only (2);
    // the text after its first character adds to the circle count.
    void Place(int x, int y, const std::string& extra) override;
    void HashState(const StateSink& sink) const override;

    const CEnemy& ShooterBody() const override { return *this; }
    // Her finale position (feet) when m_stateTimer reads t: a slow figure within
    // 80 pixels across and 30 up and down of the finale point.
    OrbitPosition OrbitPoint(int t) const override;
    // Leaves the cycle for the finale approach when its condition holds:
    // at Extra once more than 65 % is clean, or at once with a pair side or plain shots.
    void TryFinale();

    int m_bobFrames = 0;      // frames of the hover; drives the sprite's lift
    int m_dashesLeft = 0;     // dashes left in the dash series
    int m_sideBase = 0;       // the dash series derives its sides from this
    int m_pairSide = 0;       // -1, 0 or +1: finale point, orbit speed, phase of the shot kinds
    bool m_plainOnly = false; // text 2: the finale at the first chance, plain shots only

private:
    void pause();
    void firstDash();
    void throwStarFan();
    void dashSeries();
    void lineUpNextDash();
    void edgeLaser();
    void magicBullets();
    void startCrossRun();
    void returnToField();
    void approachFinale();
    void finale();
    void fireCrosses(int t, bool plain);
    void fireRing(int t, int r, bool plain);
};
