// CDoll: one of the puppeteer's dolls. The dolls belong to her and never enter
// the enemy table: she places, commands, updates and draws them. A doll cannot
// graze or hit the player; only its bullets and its landing blasts can. The
// extra "sight doll" (index -1) only idles behind the shrine's window.
#pragma once
#include "objects/enemy.h"

class CPelune;
class CLaser;
class CTama;

// What a doll is doing (m_state).
enum DollState : int {
    DollOrbitOwner = 0,   // circles her, the radius growing with its age up to K
    DollFlyToPlayer = 1,  // flies onto its orbit around the player
    DollOrbitPlayer = 2,  // circles the player at K
    DollAimedShot = 3,    // holds still, fires once at the player, then returns
    DollOutwardFire = 4,  // circles her firing outward along its angle
    DollReturn = 5,       // flies back onto its orbit around her, then circles her
    DollToRing = 6,       // flies onto its place in the ring around her
    DollRing = 7,         // circles her at K as part of the ring
    DollShrink = 8,       // the orbit shrinks into her
    DollVanished = 9,     // gone, waiting for the bombing
    DollBombing = 10,     // the jump onto the field and the blast where it lands
    DollFinished = 11,    // landed and faded; waits for her to call it back
    DollGuard = 12,       // circles her with a slow shot now and then while she stands
};

constexpr int kDollSheet = 23;     // "./img/ningyo/ningyo", 24 x 24: "Right", "Left", "Black"
constexpr int kDollCellSize = 24;
constexpr int kSightDollIndex = -1;

class CDoll : public CEnemy {
public:
    CDoll();

    void Update() override;
    // The landing marker while the doll is in the air (blinking), then the doll itself.
    void Draw() override;
    void HashState(const StateSink& sink) const override;

    // Puts the doll to her, at her centre, as doll `index` (-1: the sight doll).
    void Setup(int index, CPelune* owner);
    // A new orbit: radius K 60-75, angle, speed and its sense. Four draws, in this order.
    void RandomizeOrbit();
    // Back at her side, circling her from radius 0, visible and unblended.
    void ResetToOwner();
    // Obeys her command: state `type` with the command's value.
    void SetPattern(int type, int value);
    // Steps 10 pixels toward its orbit point around `centre`; true once exactly on it.
    bool MoveToOrbitPoint(const CGameObject& centre);

    int m_orbitRadius = 0;      // K: distance from the point it circles
    double m_orbitAngle = 0;    // H: angle around that point (radians)
    double m_orbitSpeed = 0;    // radians added to H per frame
    double m_targetX = 0, m_targetY = 0;  // landing point of the bombing jump
    int m_dollIndex = 0;        // 0-9, or -1 for the sight doll
    bool m_showMarker = false;  // the landing marker shows (set while in the air)
    CPelune* m_owner = nullptr; // not owned

private:
    void idleBehindWindow();
    void orbit(const CGameObject& centre, double radius);
    void fireAimedShot();
    void fireOutward();
    void guardShot();
    void shrink();
    void bombingJump();
    void pickLandingPoint(double depth);
    void explode(double depth);
};

// The behaviour of the blast a landing doll leaves: once fully grown it fades
// out and soon stops hurting.
namespace pelune {
void FadeAfterFull(CLaser& blast);
}  // namespace pelune
