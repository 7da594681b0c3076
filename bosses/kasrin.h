// CKasrin: the witch, boss of the first stage. She has no hit points: she
// wanders over the lower half of the field inside a ring of orbiting magic
// circles that shoot little stars, and every 300 frames starts one attack:
// magic bullets that fly to the field's edges and fire lasers from there, one
// large laser along an axis, or fans of slowing stars. The Extra intruder
// (bosses/kasrin_ex.h) and the last boss derive from her and reuse her
// attacks, her facing poses and her bullet and laser behaviours.
#pragma once
#include <array>
#include <string>

#include "bosses/kasrin_circle.h"
#include "objects/enemy.h"
#include "objects/pattern_picker.h"

class CLaser;
class CTama;

constexpr int kKasrinSheet = 25;      // "./img/Kasrin/kasrin", 42 x 71: walking and the large laser's poses
constexpr int kKasrinDashSheet = 26;  // "./img/Kasrin/kasrin-h", 70 x 80: the dashes and the last boss
constexpr int kKasrinCircles = 8;     // the most magic circles she can have

enum KasrinState : int {
    KasrinWandering = 0,     // 300 frames between attacks
    KasrinMagicBullets = 1,  // MagicBulletAttack
    KasrinBigLaser = 2,      // LaserAttack
    KasrinStarBurst = 3,     // fans of slowing stars; her only attack on the first stage below Extra
};

class CKasrin : public CEnemy {
public:
    CKasrin();

    // Walk, the current state's step, the circles, Draw, age.
    void Update() override;
    // Herself (with her shadow), then every circle in use.
    void Draw() override;
    // At (x, y); the leading number of extra adds to the circle count (-1, 0, 1, 2, 7 by difficulty).
    void Place(int x, int y, const std::string& extra) override;
    void HashState(const StateSink& sink) const override;

    // Every circle in use gets the state (CircleAttacking or CircleShrinking) and starts again at age 0.
    void SetCirclesState(int state);
    // One frame of the magic bullets (counts m_stateTimer up from 0); true once it is over (frame 801).
    // last: the last boss's form: two more bullets a volley, coloured turning lasers at any difficulty,
    // no aimed stars between the volleys.
    bool MagicBulletAttack(bool last);
    // One frame of the large laser (counts m_stateTimer up from 0); true from frame 800 on.
    // angle: the aim, snapped to the nearest axis when it fires; 0 aims at the player and lets the
    // beam turn toward her. fullTime: when not null, receives the player's age at which the beam is
    // fully grown. rain: stars while it burns. strong: a wider yellowish beam the barrier cannot
    // break, and the stars come in from the four edges.
    bool LaserAttack(double angle, int* fullTime, bool rain, bool strong);

    double m_targetX = 0, m_targetY = 0;  // the point she walks toward (feet); the intruder's warning mark
    int m_moveFrames = 0;                 // frames left of the current straight walk
    int m_circleCount = 1;                // magic circles in use, 1 to 8
    int m_magicCount = 0;                 // magic bullets fired so far; picks their lasers' colours
    std::array<CMagicCircle, kKasrinCircles> m_circles;  // only the first m_circleCount are attached and used
    PatternPicker m_picker;               // chooses the attack
};

// The behaviours of Kasrin's bullets and lasers (each calls its own every frame).
namespace kasrin {
// Little star of a circle's spiral: steers by a turning acceleration (angle m_param, turning
// 1 / m_value radians a frame) for its first 240 frames, then keeps the last one.
void SpiralBehavior(CTama& bullet);
// Magic bullet: spins, stops at the field's edge, fires its laser (angle m_param; m_value 0
// yellow and fixed, +1 red, -1 blue and turning) at age 80, shrinks away once the laser fades.
void MagicBulletBehavior(CTama& bullet);
// A magic bullet's coloured laser: turns by m_param a frame from the middle of its full phase.
void TurningLaserBehavior(CLaser& laser);
// The large laser: in the middle of its full phase turns toward the player by m_param a frame,
// and poses its owner ("K3" to "K7", then "Stop") along the beam.
void BigLaserBehavior(CLaser& laser);
}  // namespace kasrin
