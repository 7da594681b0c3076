/*
 * Moves a bullet along a spiral about a fixed origin. Each update runs the optional behaviour,
 * works out the next spiral point and sets the velocity to reach it, then leaves the rest to
 * UpdateTama.
 */
#include "objects/turn_shot.h"

#include <cmath>

namespace {
constexpr int kSpiralOffMargin = 480;  // a spiral may swing far out and come back
}  // namespace

CTurnShot::CTurnShot(double x, double yc, double radialFactor, double theta0, double spin,
                     TurnShotBehavior preBehavior, int kind)
    : CTama(x, yc, 1, 1, nullptr, kind) {  // a velocity, so that it is not dead at birth
    m_originX = x;
    m_originY = yc;
    m_preBehavior = preBehavior;
    m_orbit = true;
    m_faceMotion = false;
    m_radialFactor = radialFactor;
    m_theta = theta0;
    m_spin = spin;
    m_radius = 0;
    m_vx = m_vy = 0;
    m_spinCos = std::cos(spin);
    m_spinSin = std::sin(spin);
    m_offMargin = kSpiralOffMargin;
}

void CTurnShot::SpiralStep() {
    // The radius closes in on m_radialFactor * sin / (1 - cos) of the spin: at 60 degrees and
    // factor 100 it runs 86.6, 129.9, 151.6 toward 173.2.
    m_radius = m_radialFactor * m_spinSin + m_spinCos * m_radius;
    m_theta += m_spin;
}

void CTurnShot::OrbitStep() {
    SpiralStep();
    m_vx = std::cos(m_theta) * m_radius + m_originX - m_x;
    m_vy = std::sin(m_theta) * m_radius + m_originY - CentreY();
    if (m_faceMotion) SetAnimAngle(std::atan2(m_vy, m_vx));
}

void CTurnShot::Update() {
    // Runs first, so a change it makes to m_orbit counts in this same frame.
    if (m_preBehavior) m_preBehavior(*this);
    if (m_orbit) OrbitStep();
    UpdateTama();
}

void CTurnShot::SetAnimAngle(double angle) {
    // Setting an angle once makes OrbitStep turn the picture along the motion from then on.
    m_faceMotion = true;
    CTama::SetAnimAngle(angle);
}

void CTurnShot::HashState(const StateSink& sink) const {
    CTama::HashState(sink);
    const int flags[] = {m_faceMotion, m_orbit};
    const double reals[] = {m_spinCos, m_spinSin, m_originX, m_originY, m_radius, m_theta, m_radialFactor, m_spin};
    sink(flags, sizeof flags);
    sink(reals, sizeof reals);
}
