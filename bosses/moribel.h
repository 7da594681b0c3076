// CMoribel: the magician, boss of the fifth stage. She has no hit points:
// she takes turns between a 700-frame rest, in which rings of turning magic
// circles sweep their lasers around her and she drifts to a new spot, and one
// attack chosen by her picker (spiral shots, laser rings with dashes, rain
// from the edges, mercury, blooms, a fountain with drops, rings around the
// player under a white-out). Some attacks open with a short pose and the boss
// entrance. A large magic-circle picture under her feet swells while she
// attacks and shrinks while she rests, and she bobs. On Extra she has her own
// three attacks, one of which summons five familiars, and she calls the
// intruding witch in during her rests.
#pragma once
#include <string>

#include "objects/enemy.h"
#include "objects/pattern_picker.h"

class CLaser;
class CTama;
class CTurnShot;

constexpr int kMoribelSheet = 27;  // "./img/moribel/moribel", 50 x 75

// m_state: the pattern she runs (the picker's indices for the attacks).
enum MoribelState : int {
    MoribelRest = 0,        // 700 frames: magic circles, then the drift; then the choice
    MoribelPose = 1,        // the announcing pose and the boss entrance, then m_nextPattern
    MoribelSpirals = 2,     // spiral shots that hold on circles of their own and fly off
    MoribelLaserRings = 3,  // rings with sliding lasers, dashes across, rings and fans
    MoribelEdgeRain = 4,    // slowing bullets from the right and top edges, drifting rings
    MoribelMercury = 5,     // mercury rings falling to either side
    MoribelBlooms = 6,      // big fading blooms that burst into bullets
    MoribelFountain = 7,    // a fountain straight up and drops from above
    MoribelRingsWhiteOut = 8,  // rings closing in on the player, then the field turns white
    MoribelFamiliars = 9,   // five familiars that fire for 20 seconds (Extra)
    MoribelToTheTop = 10,   // the walk to the top before the familiars (Extra)
};

class CMoribel : public CEnemy {
public:
    CMoribel();

    // Glow, the current state's step, the bob, Draw, age.
    void Update() override;
    // The magic-circle picture under her (straight onto the screen), then herself with her shadow.
    void Draw() override;
    // At (x, y) on her sheet, facing front, at rest; the stage text is not used.
    void Place(int x, int y, const std::string& extra) override;
    void HashState(const StateSink& sink) const override;
    // The base move, held so that her whole cell stays on the field as she bobs.
    int Move(double dx, double dy) override;

    // A direction for a drift: one with an upward part when upward is set and her centre is in
    // the lower half of the field, else any direction. One draw either way.
    double PickDirection(bool upward);
    // The rest's magic circles: four rings, turning alternately one way and the other.
    void SpawnMagicCircles(int t);
    // The scale the picture under her is drawn at now: m_glow / 255 within 0 .. 0.3.
    double GlowScale() const;

    int m_fanBonus = 0;     // grows at every dash of the laser rings, shrinks after them; widens their fans
    PatternPicker m_picker; // chooses the next attack
    int m_nextPattern = 0;  // the attack chosen last; entered after the pose
    int m_glow = 0;         // size of the picture under her: scale m_glow / 255, kept within 0 .. 0.3

private:
    void rest(int t);
    void chooseNextPattern();
    void pose(int t);
    void spirals(int t);
    void laserRings(int t);
    void laserRingsStep(int t);
    void edgeRain(int t);
    void mercury(int t);
    void blooms(int t);
    void fountain(int t);
    void ringsAndWhiteOut(int t);
    void toTheTop(int t);
    void familiars(int t);
    // Leaves the current state for `state`, its timer starting again.
    void enter(int state);
};

// The behaviours of Moribel's bullets and lasers (each calls its own every frame).
namespace moribel {
// Spiral shot: once out at its hold radius (m_param) it stops winding out, circles there for
// m_value frames, then flies off along the tangent.
void HoldOrbit(CTurnShot& shot);
// Laser of the laser rings: its origin slides outward 4 pixels (m_param) a frame; it ends past
// the bottom, left or right edge.
void SlideLaser(CLaser& laser);
// Turns the sprite along the flight every frame.
void FaceVelocity(CTama& bullet);
// Bloom: fades in shrinking for 20 frames, then bursts into m_value bullets and keeps falling.
void BloomBurst(CTama& bullet);
// Drop marker: fades in shrinking for 20 frames, harmless, then lets one bullet fall and ends.
void DropSpawner(CTama& bullet);
// Ring bullet around the player: fades in for 40 frames, harmless, hangs for 40, then splits
// into three that slow down, the first toward where the player was (m_param).
void RingSplit(CTama& bullet);

// The familiars' common life: fading in for 45 frames, firing every 45 frames (never right after
// a sweep), fading out over their last 45 of m_value frames, then ending. 1 when it fires,
// -1 when it only waits this frame, 0 while fading or after a sweep.
int FamiliarTick(CTama& familiar);
// An aimed fan of seven.
void FamiliarFan(CTama& familiar);
// Five bullets in random directions.
void FamiliarScatter(CTama& familiar);
// Ten arms of two bullets each, the second turned a little and slower to start.
void FamiliarSpiral(CTama& familiar);
// Eight bullets that drift down and to the left: evenly spaced and white when Even, else
// scattered and green.
template <bool Even>
void FamiliarVolley(CTama& familiar);
}  // namespace moribel
