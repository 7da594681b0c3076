// CZenkira: the swordswoman, boss of the azalea garden. She has no hit
// points. She wanders, walks to the left or right edge at the player's height
// and there either cuts across the whole field in one dash under slow motion
// (QuickDraw: a cutting line is left behind her, and reflecting bullets on her
// path shatter) or swings her sword to throw bullets; other attacks take her
// out of the field and dash her back in, send an advancing green beam, lay a
// line of seeds that burst, or close slow bullets in from afar.
//
// Her half-phantom (CHanYuurei) is part of her: it trails her, attacks on its
// own once the ground is 40 % clean, and at 70 % takes her shape as a
// half-transparent double that runs the same attack logic (ZenkiraAI). Her
// phase is the phantom's mode. Both are reflectors for CHansya: she fills
// reflectorList[0] when placed, the double [1] when it takes her shape.
#pragma once
#include <string>

#include "objects/enemy.h"
#include "objects/hansya.h"
#include "objects/pattern_picker.h"

class CLaser;
class CTama;
class CZenkira;

constexpr int kZenkiraSheet = 28;  // "./img/zenkira/zenkira23", 84 x 96; also the double's
constexpr int kPhantomSheet = 29;  // "./img/zenkira/yurei1", 40 x 60
// Where the phantom's feet stop for its barrage. mended: the point was (240, 60),
// which left two thirds of the floating phantom above the field; now its highest
// bob (a third of her height and 10) still shows its whole 60-pixel cell.
constexpr double kPhantomBarrageX = 240, kPhantomBarrageY = 60 + 96 / 3 + 10;

// States of ZenkiraAI (also her attack numbers in the picker).
enum ZenkiraState : int {
    ZenkiraWander = 0,         // 60 frames of wandering, then the choice of attack
    ZenkiraToEdge = 1,         // walk to the left or right edge at the player's height
    ZenkiraQuickDraw = 2,      // the stance under slow motion before the dash across
    ZenkiraCut = 4,            // the cut after a QuickDraw dash (its line shatters reflecting bullets)
    ZenkiraOutAndBack = 5,     // QuickDraw3: out of the field, lined up with the player, back in one step
    ZenkiraCutAfterReturn = 6, // the cut after dashing back in
    ZenkiraPairDash = 7,       // QuickDraw3 together with her double, flanking the player
    ZenkiraAdvancingBeam = 8,  // a green beam that advances across the field
    ZenkiraSwordFan = 9,       // sword swing throwing bullets sideways
    ZenkiraSeedLine = 10,      // a line of seeds that burst into wedges
    ZenkiraRings = 11,         // slow bullets closing in from afar
    ZenkiraTransform = 12,     // she stands while the phantom takes her shape
};

// What one frame of ZenkiraAI asks of its caller.
enum ZenkiraAIResult : int {
    ZenkiraFrameDone = 0,
    ZenkiraChooseAttack = 1,
    ZenkiraStanding = 2,      // standing for the transformation
    ZenkiraDashesDone = 3,    // two QuickDraws done
};

// The phantom's modes (her phase); the mode only ever grows.
enum PhantomMode : int {
    PhantomTrailing = 0,  // follows her
    PhantomAttacking = 1, // from 40 %: attacks on its own
    PhantomDouble = 2,    // from the transformation: her double
};

// The state machine Zenkira and her double share, and the reflector both are.
class CZenkiraBase : public CEnemy, public Reflector {
public:
    CZenkiraBase();

    // The base does nothing by itself.
    void Update() override {}
    // Appended slot: true for the real swordswoman, false for the phantom and the double.
    virtual bool IsRealZenkira() const { return false; }

    // One frame of the attack logic (the current state's step, then Move by the
    // velocity unless the state returned early); a ZenkiraAIResult.
    int ZenkiraAI();

    // Faces the velocity (when it is not zero) and shows direction + ("Wait"
    // when standing, else suffix). "Left" poses are mirrored to face right.
    void FaceByVelocity(double vx, double vy, bool standing, const char* suffix);
    // Shows the current direction + suffix.
    void AnimWithDir(const char* suffix);
    // The walk (or, standing still, the wait) along the velocity.
    void WalkAnim();
    // Turns toward the player, standing.
    void FacePlayer();
    // The base move; while she keeps to the field, held so that her whole cell stays on it.
    int Move(double dx, double dy) override;
    // How far above (up) and below (down) its feet the sprite may be drawn: 0 for her and the double.
    virtual void CellLift(double& up, double& down) const { up = down = 0; }

    const CGameObject& ReflectorBody() const override { return *this; }
    int ContactRadius() const override { return m_slashRadius; }
    const CLaser* CurrentLaser() const override { return m_slashLaser; }

    void HashState(const StateSink& sink) const override;

    int m_slashRadius = 0;          // contact radius for reflecting bullets: 45 early in a dash cut
    PatternPicker m_picker;         // attack choice
    double m_targetX = 0, m_targetY = 0;  // walk or dash target
    double m_swingAngle = 0;        // direction of the current sword attack
    double m_pointX = 0, m_pointY = 0;    // centre point of the current bullet pattern
    int m_dashCount = 0;            // QuickDraws since the last wandering
    CLaser* m_slashLaser = nullptr; // the current attack's beam (in the bullet table); let go once dead
    std::string m_dirName = "Front";  // "Front", "Back", "Left" or "Right"
    bool m_dirFlip = false;         // mirror the sprite

private:
    // Each state's step returns a ZenkiraAIResult to end the frame at once,
    // or kMoveOn to end it with the move by the velocity.
    static constexpr int kMoveOn = -1;
    int wander();
    int walkToEdge();
    int quickDraw();
    int cutAfterDash();
    int outAndBack();
    int advancingBeam();
    int swordFan();
    int seedLine();
    int ringsFromAfar();
    void chooseStartOfDash();
    void dashBackIn();
    void leaveSlashLine();
};

// The half-phantom: her companion, her own attacker, then her double.
class CHanYuurei : public CZenkiraBase {
public:
    // Lift, then by mode: trail her, attack on its own, or act as her double; age.
    void Update() override;
    // Joins the owner beside her feet, harmless to touch, trailing.
    void Attach(CZenkira& owner);
    // Raises the mode (never lowers it); at PhantomDouble it takes her shape.
    void SetMode(int mode);
    // Until it is her double it floats a third of her height up, bobbing 10 pixels.
    void CellLift(double& up, double& down) const override;

    void HashState(const StateSink& sink) const override;

    int m_mode = PhantomTrailing;
    CZenkira* m_owner = nullptr;

private:
    void Follow();
    void PhantomAttack();
    void DoubleAI();
    void flyToBarragePoint();
    void barrage();
    void trailingShots();
    void stepOutOfWalls();
    // Where its bullets start: the drawn centre (lifted).
    double drawnCentreY() const;
};

class CZenkira : public CZenkiraBase {
public:
    ~CZenkira() override;

    // Her attack logic and choice of attacks, the phantom, age, Draw.
    void Update() override;
    // The slow-motion flash, the bushes, herself, then the phantom.
    void Draw() override;
    void SetAnimPaused(bool paused) override;
    void Place(int x, int y, const std::string& extra) override;
    bool IsRealZenkira() const override { return true; }
    void HashState(const StateSink& sink) const override;

    // Her phase: the phantom's mode.
    int Phase() const { return m_phantom.m_mode; }

    CHanYuurei m_phantom;

private:
    void chooseAttack();
};

// The behaviours of her bullets and beams.
namespace zenkira {
// A seed of the seed line: after 40 frames bursts into one wedge toward the
// player (a little off at Hard and above) and four in random directions.
void SeedBurst(CTama& seed);
// The cutting line after a dash: at its first update takes the dash length
// (m_value) as its length, then keeps it.
void GrowToDashLength(CLaser& laser);
}  // namespace zenkira
