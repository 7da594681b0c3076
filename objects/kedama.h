// CKedama: the fuzzball, the common small enemy. It wanders in steps, fires
// small bullets and throws dirt while the player keeps her distance, drops
// dirt where it stands, and is stunned for three seconds by any sweep.
#pragma once
#include "objects/enemy.h"

enum KedamaState : int {
    KedamaWandering = 0,
    KedamaPausing = 2,  // after a shot or dirt; m_stateTimer counts down
    KedamaStunned = 3,
};

class CKedama : public CEnemy {
public:
    void Update() override;
    void Place(int x, int y, const std::string& extra) override;
    void OnSweepHit(CGameObject& source, double radius) override;
    void HashState(const StateSink& sink) const override;

    int m_wanderDir = 0;   // 0 right, 1 left, 2 down, 3 up, 4-7 stand still
    int m_stunFrames = 0;  // frames spent stunned

private:
    void wander();
    void fireSmallBullet(int pauseFrames);
    void throwDirt(double vx, double vy, int pauseFrames);
};
