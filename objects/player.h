// CPlayer: Tomeri, the one object the player steers. She walks, sweeps the
// ground under her feet, spends gauge on a barrier, and is damaged when a
// bullet or enemy hits her.
#pragma once
#include <cstdint>

#include "objects/game_object.h"

enum PlayerState : int {
    PlayerNormal = 0,
    PlayerDamaged = 1,
    PlayerSweeping = 2,
    PlayerBarrier = 3,
};

enum WalkDir : int { WalkNone = 0, WalkLeft = 1, WalkRight = 2, WalkUp = 3, WalkDown = 4 };

constexpr int kGaugeMax = 3000;
constexpr int kBarrierCost = 1000;
constexpr int kBarrierActiveFrames = 29;  // barrier frames 1..29 sweep and protect

class CPlayer : public CGameObject {
public:
    CPlayer();

    // Stage start (and construction): states, timers and age back to 0, sprite
    // rebound, "BackWait". The loader sets the position afterwards.
    void Reset();
    // Gauge gain (doubled unless sweeping), capped at 3000; a new full
    // thousand plays the gauge sound.
    void AddGauge(int amount);
    // A bullet or enemy hit her: damaged, 120 frames invulnerable.
    void TakeHit();

    // One simulated frame with the buttons read from the input.
    void Update() override;
    // The same with given button masks (held, newly pressed).
    void UpdateWithButtons(std::uint32_t held, std::uint32_t pressed);
    int Move(double dx, double dy) override;
    void Draw() override;

    void HashState(const StateSink& sink) const override;

    int m_barrierTimer = 0;
    int m_stateFrames = 0;
    int m_barrierHeight = 0;
    int m_barrierAlpha = 0;
    bool m_invulnerable = false;
    int m_invulnerableTimer = 0;
    bool m_hitThisFrame = false;
    int m_gauge = 0;
    int m_playerState = PlayerNormal;
    bool m_barrierActive = false;
    int m_walkDir = WalkNone;
    int m_lastWalkDir = WalkNone;
    bool m_facingFront = false;

private:
    void sweepGround();
    void walk(std::uint32_t held, std::uint32_t pressed);
    void stepDamaged();
    void stepBarrier();
    void chooseWalkAnimation();
    void drawBarrier();
};

// The player (created by CreateWorldObjects, lives for the whole run).
extern CPlayer* player;
