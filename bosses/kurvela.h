// CKurvela: the vampire, boss of the worship hall. She has no hit points: she
// walks from waypoint to waypoint along the edges of the field and, on each
// arrival, chooses an attack until the player has cleaned the stage. A star
// of red laser paths whose joints burst, spirals of wedges that leave delayed
// bullets behind, chains of red spread volleys and, once the ground is past
// 80 % clean, bouncing purple rings; on her own stage that last attack also
// changes the scenery. Her body hurts, and she walks through walls.
#pragma once
#include <array>

#include "objects/enemy.h"
#include "objects/pattern_picker.h"

class CTama;
class CTurnShot;
class CLaser;

// m_state: what she is doing. 3 exists in her table but is never chosen.
enum KurvelaState : int {
    KurvelaWalking = 0,       // to the next waypoint, then the choice
    KurvelaLaserStar = 1,
    KurvelaWedgeSpirals = 2,
    KurvelaUnused = 3,
    KurvelaAimedVolleys = 4,  // 4 to 7: one chain of volley patterns
    KurvelaRisingSweep = 5,
    KurvelaFallingSweep = 6,
    KurvelaAimedAgain = 7,
    KurvelaRedVolleys = 8,
    KurvelaFinal = 9,
};

constexpr int kKurvelaSheet = 30;
constexpr int kKurvelaStage = 5;            // the stage whose scenery her final attack changes
constexpr int kKurvelaVolleyRate = 30;      // from above this rate (percent) the red volleys may come
constexpr int kKurvelaFinalRate = 80;       // above this rate only the final attack comes

struct KurvelaWaypoint {
    double x, y;  // foot x, centre y
};
// 0 top, 1 left, 2 right, 3 bottom (the bottom one only on Extra).
constexpr std::array<KurvelaWaypoint, 4> kKurvelaWaypoints = {{{240, 48}, {48, 240}, {432, 240}, {240, 432}}};

class CKurvela : public CEnemy {
public:
    CKurvela();

    void Update() override;
    // The base move, held so that her whole body stays on the field.
    int Move(double dx, double dy) override;
    void Place(int x, int y, const std::string& extra) override;
    void HashState(const StateSink& sink) const override;

    // Faces her walk (walking) or, standing, the field's middle as seen from her waypoint.
    void FaceWay(bool walking);
    // A random direction whose sides lean toward the current waypoint.
    double RandomHeading();
    // A slow wander in a random heading (half a pixel per frame).
    void Drift();
    // One red volley from her centre toward angle a: a big bullet and two random fans.
    void RedSpread(double a);

    PatternPicker m_picker;
    double m_targetX = 0, m_targetY = 0;  // current waypoint (foot x, centre y)
    double m_baseAngle = 0;               // reference direction of the sweeping volleys
    int m_lastWaypoint = 0;               // index of the waypoint chosen last

private:
    double angleToPlayer();
    void walkAndChoose();
    void chooseWaypoint();
    void chooseAttack();
    void laserStar();
    void fireStar(int t);
    void fireStarArm(double cx, double cy, int k, int fullFrames, int round);
    void wedgeSpirals();
    void volleyChain();
    void redVolleys();
    void finalAttack();
    void changeScenery();
    void purpleRings(int k);
};

// The behaviours of her bullets and lasers.
namespace kurvela {
// A delayed bullet: shrinks into place and fades in over 60 frames, then waits
// until its m_value-th frame and speeds off toward m_param.
void seed(CTama& bullet);
// A wedge of the spirals: leaves seeds behind and leaves its spiral 240
// pixels out from the centre, flying straight on.
void wedge(CTurnShot& shot);
// A purple ring bullet: leaves seeds behind; past the field's edge it dies
// (m_param 1) or bounces back once (m_param 0).
void purple(CTama& bullet);
// A joint of the laser star: ten frames after reaching full width it bursts
// (the centre node, m_param 1, into rings of sixteen).
void starNode(CLaser& node);
}  // namespace kurvela
