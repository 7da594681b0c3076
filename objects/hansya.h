// CHansya: a reflecting bullet. It flies like any bullet, but the things in
// the reflector list act on it: the swordswoman's cut (a contact radius around
// her last movement) does whatever her state number says (4 shatters), and her
// beam shatters it, or bounces it off at 5 pixels per frame along the beam
// when the beam is her advancing one (AdvanceLaser). A bounced bullet turns
// "gray" and ignores that reflector until it meets another.
//
// How the swordswoman plugs in: her class derives from Reflector beside its
// enemy base and answers the three questions below (herself as the body, her
// slash radius, her current beam). When she is placed she puts herself into
// reflectorList[0] and empties reflectorList[1]; her phantom double fills
// reflectorList[1] when it takes her shape. The list is emptied at every
// stage start (ClearObjectTables), so it never keeps a destroyed boss.
#pragma once
#include <array>

#include "objects/bullet.h"

class CLaser;

// Something reflecting bullets react to.
class Reflector {
public:
    virtual ~Reflector() = default;
    // The reflector itself: its m_state is the reaction to a contact, and its
    // centre's last movement (m_prevX, m_prevCy to its centre now) the contact path.
    virtual const CGameObject& ReflectorBody() const = 0;
    // Radius around that movement that touches bullets; 0 = no contact now.
    virtual int ContactRadius() const = 0;
    // The beam of its current attack, or null; let go of it once it is no
    // longer alive (m_state 1), before the bullet table destroys it.
    virtual const CLaser* CurrentLaser() const = 0;
};

constexpr int kReflectorCount = 2;
// The reflectors reflecting bullets test, in order; empty entries are null.
extern std::array<Reflector*, kReflectorCount> reflectorList;
// Empties the reflector list (every stage start).
void ClearReflectorList();

// The reactions a reflector can cause.
enum HansyaReaction : int {
    HansyaShatter = 4,  // bursts into small bullets in random directions and dies
    HansyaBounce = 8,   // flies off along the beam that hit it
};

class CHansya : public CTama {
public:
    // As a plain bullet: (x, yc) the centre, velocity, behaviour, kind (also the kind of its shards).
    CHansya(double x, double yc, double vx, double vy, TamaBehavior behavior, int kind);

    // The plain bullet update, then the reflectors' effect.
    void Update() override;
    // Turns the sprite; from now on shards and bounces get their new direction as angle too.
    void SetAnimAngle(double angle) override;

    void HashState(const StateSink& sink) const override;

    const Reflector* m_lastReflector = nullptr;  // the reflector it last bounced off; ignored from then on
    bool m_faceMotion = false;                  // give shards and bounces their direction as sprite angle
    int m_kind = 0;                             // the kind it was created with

private:
    void Shatter();
    void Bounce(const Reflector& reflector, const CLaser& laser);
};
