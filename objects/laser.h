// CLaser: a straight beam fired by bosses. It grows in width from nothing,
// stays at full strength for a while, then shrinks away twice as fast. It can
// be anchored to another object and follow it, turn, or move by a behaviour.
// It grazes with a wide shape (even while growing) and hits only at full
// strength with a narrow one; the barrier makes it collapse early and harmless.
// For a laser, (m_x, m_y) is the beam's origin (not feet), m_width the full
// beam width and m_height the full beam length.
//
// Lasers are not drawn through the sorted sprite list: Draw collects them in
// the frame's laser list (objects/laser_list.h), which the draw-queue flush
// draws in one go above the characters and below the bullets.
#pragma once
#include "objects/bullet.h"

class CLaser;

// Per-laser behaviour, called every update after the anchor step.
using LaserBehavior = void (*)(CLaser& laser);

class CLaser : public CTama {
public:
    // A beam at origin (x, y) (taken as it is; an anchor overrides it from the
    // first update on), width and length in pixels, direction angle. It grows
    // for growFrames, holds for fullFrames and shrinks in growFrames / 2.
    // fromOrigin: the beam extends from the origin along the angle at full
    // length at once; otherwise it is centred on the origin and grows in length
    // with its width. (r, g, b) tints the outer glow; image 0 = the default
    // laser picture. It lives in the bullet table (AddBullet) or in a composite.
    CLaser(CGameObject* anchor, double x, double y, int width, int length, double angle, int growFrames,
           int fullFrames, bool fromOrigin, int r, int g, int b, LaserBehavior behavior, int image);

    // Anchor step, behaviour, growth and shrink, sweep list, contact, Draw, age.
    void Update() override;
    // Angle measured from the beam's origin itself (not from a centre).
    double AngleToPoint(double x, double y) override;
    // Graze with the wide shape, hit with the narrow one; re-grazeable after 33 frames.
    bool HitTestPlayer(bool graze) override;
    // Appends the beam to the frame's laser list (when alive and the list has room).
    void Draw() override;
    // Only the barrier counts (radius above 20): it sends the beam into its
    // shrink and makes it harmless; no swept state, no item, no cleaning.
    bool SweepTest(CGameObject& source, double radius, int level) override;
    // Draws the beam: a tinted wide glow and two untinted inner passes.
    virtual void DrawBeam();

    // Whether the point lies inside the beam: the narrow shape only at full
    // strength, the wide shape (wide = true) at any width.
    bool PointHit(double px, double py, bool wide) const;
    // Kills a beam whose far end lies more than its size outside the field; true when it lives.
    bool KeepOnScreen();

    // Sets the tint of the outer glow.
    void SetColor(int r, int g, int b);
    // Frames since full width was reached (negative while growing).
    int FramesSinceFull() const { return m_age - m_growFrames; }
    // Frames of full strength left (negative once shrinking).
    int FramesLeftFull() const { return m_fullEnd - m_age; }
    // Frames from nothing to full width.
    int GetGrowFrames() const { return m_growFrames; }
    // Sets the beam direction (radians).
    void SetAngle(double angle) { m_angle = angle; }
    // The beam direction (radians).
    double GetAngle() const { return m_angle; }
    // Turns the beam by da radians.
    void RotateBy(double da) { m_angle += da; }
    // The object the origin follows, or null.
    CGameObject* GetAnchor() const { return m_anchor; }
    // Current width as a fraction of the full width.
    double GetWidthFactor() const { return m_widthFactor; }
    // Multiplies the blend strengths of the drawing (fading beams).
    void SetAlphaFactor(double factor) { m_alphaFactor = factor; }

    void HashState(const StateSink& sink) const override;

    CGameObject* m_anchor = nullptr;  // origin follows this object's centre; not owned
    int m_growFrames = 0;             // frames from nothing to full width (also sets the shrink speed)
    int m_fullEnd = 0;                // age at which full strength ends
    int m_colorR = 255, m_colorG = 255, m_colorB = 255;  // tint of the outer glow
    double m_widthFactor = 0;         // current width / full width, 0 .. 1
    double m_lengthFactor = 0;        // current length / full length, 0 .. 1
    bool m_fromOrigin = true;         // extends from the origin; else centred on it
    double m_angle = 0;               // beam direction (radians)
    int m_image = -1;                 // beam texture (its horizontal axis runs along the beam)
    double m_alphaFactor = 1;         // multiplies the blend strengths when drawing
    LaserBehavior m_laserBehavior = nullptr;  // called every update after the anchor step

private:
    struct BeamShape;
    BeamShape Shape() const;
};

// The advancing beam of the swordswoman: its origin moves 2 pixels per frame
// along its own direction. Reflecting bullets (CHansya) bounce off a beam that
// moves with this behaviour and shatter on any other, so her attack must use
// this very function.
void AdvanceLaser(CLaser& laser);
