// CTurnShot: a bullet that flies on a spiral around a fixed centre. Every
// frame its distance from the centre follows r' = F sin(spin) + r cos(spin)
// (growing by about F x spin per frame and levelling off near
// F sin(spin) / (1 - cos(spin))) while its angle turns by spin, and its
// velocity is set so that the frame's move lands exactly on the spiral.
// Bosses steer it further through a pre-behaviour that may stop the spiral
// (m_orbit = 0) and take over the velocity.
#pragma once
#include "objects/bullet.h"

class CTurnShot;

// Called at the start of every update of a spiral shot, before the spiral step.
using TurnShotBehavior = void (*)(CTurnShot& shot);

class CTurnShot : public CTama {
public:
    // Spiral centred on (x, yc) (a centre point), radial factor F, start angle
    // theta0, spin radians per frame, optional pre-behaviour, bullet kind.
    // Starts on the centre (radius 0) and lives until 480 pixels off the field.
    CTurnShot(double x, double yc, double radialFactor, double theta0, double spin, TurnShotBehavior preBehavior,
              int kind);

    // Pre-behaviour, spiral step, then the plain bullet update.
    void Update() override;
    // Turns the sprite, and from now on turns it with the motion every frame.
    void SetAnimAngle(double angle) override;

    void HashState(const StateSink& sink) const override;

    double m_spinCos = 1, m_spinSin = 0;  // cos and sin of m_spin, computed once
    bool m_faceMotion = false;            // turn the sprite to the direction of motion each frame
    double m_originX = 0, m_originY = 0;  // centre of the spiral (a centre point, not feet)
    double m_radius = 0;                  // current distance from the origin
    double m_theta = 0;                   // current angle around the origin
    double m_radialFactor = 0;            // F of the radius step
    double m_spin = 0;                    // radians added to m_theta per frame
    TurnShotBehavior m_preBehavior = nullptr;  // optional; runs before the spiral step
    bool m_orbit = true;                  // the spiral step runs

protected:
    // One step of the spiral: radius and angle only (no velocity).
    void SpiralStep();
    // The spiral step with the velocity that puts the centre on the spiral.
    void OrbitStep();
};
