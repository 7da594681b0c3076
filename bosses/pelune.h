// CPelune: the puppeteer, boss of the doll shrine. She has no hit points: she
// walks from corner to corner of the field (never into the shrine's corner)
// and commands up to ten dolls that circle her, fly to the player and shoot,
// fire outward, spread into a ring that throws splitting wedges, shrink away
// and come down as bombs all over the field. Her body grazes and hits the
// player; her dolls do not. On the shrine stage an extra doll idles behind
// the window. On Extra she can call the intruding witch in from the top.
#pragma once
#include <array>
#include <string>

#include "bosses/pelune_doll.h"
#include "objects/enemy.h"
#include "objects/pattern_picker.h"

class CTama;

// Her attack (m_state).
enum PelunePattern : int {
    PeluneChoose = 0,          // walks with the dolls circling her, then picks the next attack
    PeluneDollsToPlayer = 1,   // the dolls fly to the player and circle her; then the aimed shots
    PeluneAimedShots = 3,      // the dolls fire once each at the player; she fires a stream
    PeluneOutwardFire = 4,     // the dolls fire outward while circling; she fires a stream
    PeluneRingBurst = 6,       // she crosses the field, the dolls form a ring and throw splitting wedges
    PeluneShrink = 8,          // the dolls shrink away into her ...
    PeluneBombing = 10,        // ... and come down as bombs on marked spots
    PeluneIntruderVisit = 12,  // she stands at the left while the witch visits from the top
};

constexpr int kPeluneSheet = 22;  // "./img/Pelune/Pelune", 50 x 75
constexpr int kMaxDolls = 10;
constexpr int kPeluneBombRate = 30;      // cleaning rate (percent) from which the dolls may bomb
constexpr int kPeluneRingRate = 50;      // ... from which the ring burst may come
constexpr int kPeluneIntruderRate = 70;  // ... from which she may call the witch in (Extra)

class CPelune : public CEnemy {
public:
    CPelune();

    // Walk, the attack's step, Draw, age, then the dolls.
    void Update() override;
    // Herself and her dolls (hidden early in the opening talk; no dolls under the stage title).
    void Draw() override;
    // At (x, y); the leading number of extra plus (-2, 0, 1, 3, 1) by difficulty dolls, 1 to 10.
    void Place(int x, int y, const std::string& extra) override;
    void HashState(const StateSink& sink) const override;

    // Gives every used doll the command `type` with its value.
    void CommandDolls(int type);
    // Whether the sight doll is out this frame.
    bool SightDollActive() const { return m_sightDoll.m_state == 1; }

    int m_prevCol = 0, m_prevRow = 0;  // 240-pixel cell (0 or 1 each) of the previous walking target
    int m_walkTimer = 0;               // frames left of the walk; below 0 a new one starts; -100 asks for a special one
    int m_dollCount = 1;               // dolls in use, 1 to 10
    std::array<CDoll, kMaxDolls> m_dolls;  // only the first m_dollCount are used
    CDoll m_sightDoll;
    PatternPicker m_picker;

private:
    void walk();
    void startWalk();
    void chooseCorner(double& targetX, double& targetY);
    bool allDollsIn(int state) const;

    // One frame of each attack (bosses/pelune_patterns.cpp).
    void choosePattern();
    void dollsToPlayer();
    void shootingStream();
    void ringBurst();
    void shrinkAway();
    void bombing();
    void intruderVisit();
    bool intruderMayVisit() const;
    void fireStreamBullet();
    void fireRingWedges();
    void fireVisitWedges();
};

// The behaviour of the ring burst's wedges.
namespace pelune {
// At age 60 a wedge of generation m_value below 2 throws a fan back the way it
// came (white from the first generation, orange from the second) and vanishes.
void SplitBack(CTama& wedge);
}  // namespace pelune
