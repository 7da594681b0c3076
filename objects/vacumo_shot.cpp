#include "objects/vacumo_shot.h"

#include <cmath>

#include "objects/enemy.h"

namespace {
constexpr int kNeverOffScreen = 1073741823;  // the target may lie off the field
}  // namespace

CVacumoShot::CVacumoShot(const OrbitingShooter& owner, double a, double b, double theta0, double spin, bool inward)
    : CTurnShot(0, 0, a * b, theta0, spin, nullptr, TamaMiddle) {
    const CEnemy& body = owner.ShooterBody();
    m_owner = &body;
    m_inward = inward;
    const OrbitPosition target = owner.OrbitPoint(body.m_stateTimer + kFlightFrames);
    m_targetX = target.x;
    m_targetY = target.y - body.m_height / 2;  // feet to centre
    if (inward) {
        m_originX = m_targetX;
        m_originY = m_targetY;
        // Start where the outward spiral would be after the flight, then wind back in.
        for (int i = 0; i < kFlightFrames; ++i) SpiralStep();
        m_x = std::cos(m_theta) * m_radius + m_targetX;
        m_y = std::sin(m_theta) * m_radius + m_targetY + m_height / 2;
        m_radialFactor = -m_radialFactor;
    } else {
        m_stepX = m_vx = a;
        m_stepY = m_vy = b;
        m_x = m_targetX - kFlightFrames * a;
        m_y = m_targetY - kFlightFrames * b + m_height / 2;
    }
    m_offMargin = kNeverOffScreen;
}

void CVacumoShot::Update() {
    const int age = m_age;
    if (m_inward) {
        const double radiusBefore = m_radius;
        CTurnShot::Update();
        if (radiusBefore * m_radius <= 0) m_state = 1;
    } else {
        const int stepsLeft = kFlightFrames - m_age;
        m_vx = m_targetX - stepsLeft * m_stepX - m_x;
        m_vy = m_targetY - stepsLeft * m_stepY - CentreY();
        UpdateTama();
    }
    // The update at age 250 is the last: it is the one that reaches the target.
    if (age >= kFlightFrames) m_state = 1;
}

void CVacumoShot::HashState(const StateSink& sink) const {
    CTurnShot::HashState(sink);
    const int inward = m_inward;
    const double reals[] = {m_targetX, m_targetY, m_stepX, m_stepY};
    sink(&inward, sizeof inward);
    sink(reals, sizeof reals);
}
