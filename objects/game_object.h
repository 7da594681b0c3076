// CGameObject: everything that moves on the play field (the player, enemies
// and bosses, bullets, lasers, dirt bullets, score items). Position is the
// middle of the bottom edge (the feet); the centre is m_height / 2 above it.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "world/anim.h"

// Receives raw bytes of object state for the simulation hash.
using StateSink = std::function<void(const void*, std::size_t)>;

class CGameObject {
public:
    CGameObject();
    virtual ~CGameObject() = default;
    CGameObject(const CGameObject&) = delete;
    CGameObject& operator=(const CGameObject&) = delete;

    // Virtual operations, in slot order.
    virtual void Update() = 0;
    virtual double AngleToPoint(double x, double y);
    virtual double AngleTo(const CGameObject& other);
    virtual bool HitTestPlayer(bool graze);
    virtual int PaintFootprint(int value);
    virtual int Move(double dx, double dy);
    virtual void Draw();
    virtual void SetAnimAngle(double angle);
    virtual void SetAnimPaused(bool paused);

    // Feeds this object's state to the simulation hash; subclasses add their fields.
    virtual void HashState(const StateSink& sink) const;

    void SetAnim(std::string_view name, bool flip);
    void SetAnimScale(double scale) { m_anim.setScale(scale); }
    void SetAnimBlend(int mode, int param) { m_anim.setBlend(mode, param); }
    AnimPlayer& GetAnim() { return m_anim; }
    const AnimPlayer& GetAnim() const { return m_anim; }
    void SetAnimFull(std::string_view name, double angle, double scale, bool flip);
    // Faces the sprite along (dx, dy): "Left", "Right", "Front" or "Back" followed by the suffix.
    // Poses whose suffix holds a "K" exist facing left only and are mirrored to face right.
    void SetFacingAnim(double dx, double dy, std::string_view suffix);
    // SetFacingAnim along the velocity.
    void SetFacingAnimByVelocity(std::string_view suffix = "") { SetFacingAnim(m_vx, m_vy, suffix); }
    void SetCanHit(bool canHit) { m_canHit = canHit; }
    void SetHitRadius(double radius) { m_hitRadius = radius; }

    bool IsOffScreen(int margin) const;
    void StepVelocity();
    void SetMotion(double vx, double vy, double ax, double ay, double minVx, double minVy, double maxVx, double maxVy);
    void AccelerateToMax(int frames);
    double DistSqToPoint(double x, double y) const;
    // Graze and hit handling against the player; run at the end of every Move.
    void CheckPlayerContact();

    // Centre y (feet minus half the height, halved toward zero).
    double CentreY() const { return m_y - m_height / 2; }

    int m_state = 0;
    int m_grazeStamp = 0;
    int m_age = 0;
    double m_x = 0, m_y = 0;
    int m_width = 0, m_height = 0;
    double m_vx = 0, m_vy = 0;
    double m_ax = 0, m_ay = 0;
    double m_maxVx = 1024, m_maxVy = 1024;
    double m_minVx = -1, m_minVy = -1;
    double m_prevX = 0, m_prevCy = 0;
    bool m_clampToField = true;
    bool m_mapCollision = true;
    int m_shadowIndex = 0;
    bool m_canHit = false;
    double m_hitRadius = 5.0;
    AnimPlayer m_anim;
};

// True when the point P lies strictly closer than r to the segment A-B.
bool SegmentPointHit(double ax, double ay, double bx, double by, double px, double py, double r);
