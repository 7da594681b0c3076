// CNon_Directional: the magician's turning magic circle. An invisible
// controller in the bullet table owns two parts: a magic circle that circles
// 50 pixels from the boss's centre, and a laser anchored on that circle and
// pointing away from the boss. The circle swells and shrinks with the beam;
// 20 frames after the beam has reached full width the circle throws one
// burst of bullets at the player. The whole thing ends when its laser does.
//
// The parts never enter the bullet table: they are updated and drawn only
// through the controller and destroyed with it.
#pragma once
#include <memory>

#include "objects/bullet.h"

class CLaser;

class CNon_Directional : public CTama {
public:
    static constexpr double kCircleDistance = 50;  // pixels from the boss's centre to the circle
    static constexpr int kBurstDelay = 20;         // frames after full width until the burst

    // Around owner's centre at direction angle, turning by angleSpeed per frame;
    // the beam grows for growFrames and holds for fullFrames. The sign of
    // angleSpeed picks the colours: a red beam and a red burst when positive, a
    // blue beam and an aqua burst when negative, a dark beam and a red burst at 0.
    CNon_Directional(CGameObject& owner, int growFrames, int fullFrames, double angle, double angleSpeed);
    ~CNon_Directional() override;

    // Updates both parts, turns them around the owner, bursts once, ends with the laser.
    void Update() override;
    // Draws the circle, then the laser (nothing once ended).
    void Draw() override;

    void HashState(const StateSink& sink) const override;

    CGameObject* m_owner = nullptr;  // the boss it turns around (not owned)
    int m_growFrames = 0;            // handed to the laser
    int m_fullFrames = 0;            // handed to the laser
    double m_angle = 0;              // direction from the boss's centre to the circle
    double m_angleSpeed = 0;         // radians added to m_angle per frame
    std::unique_ptr<CTama> m_circle; // the magic circle, owned
    std::unique_ptr<CLaser> m_laser; // the beam, anchored on the circle, owned

private:
    void FollowOwner();
    void Burst();
};
