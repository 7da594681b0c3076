// CVacumoShot: the vacuum shot of the last witch's finale. It aims at the
// point where its shooter will stand 250 frames after it was fired, and gets
// there either along a straight line or on a spiral that winds in toward it.
// It lives for 250 updates after the one at age 0; the last one, at age 250,
// puts a straight shot exactly on its target.
#pragma once
#include "objects/turn_shot.h"

class CEnemy;

// A point of the field (feet or centre, as the caller says).
struct OrbitPosition {
    double x = 0, y = 0;
};

// What a vacuum shot asks of its shooter. The last witch derives from this
// beside her enemy base, returns herself as the body and her finale orbit as
// the point, and fires with `new CVacumoShot(*this, a, b, theta0, spin, inward)`.
class OrbitingShooter {
public:
    virtual ~OrbitingShooter() = default;
    // The shooter itself: its m_stateTimer is the orbit clock, its m_height turns feet into a centre.
    virtual const CEnemy& ShooterBody() const = 0;
    // Where the shooter's feet will be when its orbit clock reads t.
    virtual OrbitPosition OrbitPoint(int t) const = 0;
};

class CVacumoShot : public CTurnShot {
public:
    static constexpr int kFlightFrames = 250;  // frames ahead the shot aims, and its lifetime

    // Kind 16. Inward: a spiral of radial factor a x b, start angle theta0 and
    // spin that winds in to the target (placed where 250 outward steps would
    // take it). Straight: a step of (a, b) per frame, placed 250 steps back
    // from the target along that line.
    CVacumoShot(const OrbitingShooter& owner, double a, double b, double theta0, double spin, bool inward);

    // Inward: the spiral update, ending when the radius reaches or crosses 0.
    // Straight: one step along the line. Both end after the update at age 250.
    void Update() override;

    void HashState(const StateSink& sink) const override;

    const CEnemy* m_owner = nullptr;     // the boss that fired it (not owned)
    bool m_inward = false;               // spiral in (true) or fly straight (false)
    double m_targetX = 0, m_targetY = 0; // the point it aims at (a centre point)
    double m_stepX = 0, m_stepY = 0;     // straight mode: movement per frame
};
