#include "objects/laser.h"

#include <algorithm>
#include <cmath>

#include "app/game.h"
#include "objects/collision.h"
#include "objects/laser_list.h"
#include "objects/player.h"
#include "platform/draw.h"
#include "world/draw_queue.h"

namespace {

constexpr int kRegrazeFrames = 32;     // a beam can be grazed again once this many frames have passed
constexpr double kThinBeam = 5;        // half-widths below this use the segment test
constexpr double kThinGrazeReach = 15; // added to a thin beam's radius for grazing
constexpr double kWideEllipse = 1.5;   // across-beam stretch of the graze shape
constexpr double kNarrowEllipse = 0.8; // across-beam stretch of the hit shape
constexpr double kField = 480;

// One drawing pass of the beam: size factor, blend and strength.
struct BeamPass {
    double sizeFactor;
    AnimBlend blend;
    int strength;
};
// Only the wide outer glow carries the tint; the two inner passes are untinted.
constexpr BeamPass kPasses[3] = {
    {1.2, AnimBlend::Alpha, 96},
    {0.8, AnimBlend::Alpha, 196},
    {0.8, AnimBlend::Add, 96},
};

}  // namespace

// The beam as it stands this frame: its centre C, half-length and half-width
// (already scaled by the growth factors) and its direction (c, s).
struct CLaser::BeamShape {
    double halfLength, halfWidth;
    double cx, cy;
    double c, s;
};

CLaser::CLaser(CGameObject* anchor, double x, double y, int width, int length, double angle, int growFrames,
               int fullFrames, bool fromOrigin, int r, int g, int b, LaserBehavior behavior, int image)
    : CTama(x, y, 1, 1, nullptr, TamaSmall) {
    m_x = x;
    m_y = y;
    m_anchor = anchor;
    m_image = image != 0 ? image : (game ? game->images.laserImage : -1);
    m_angle = angle;
    m_lengthFactor = m_widthFactor = 0;
    m_height = length;
    m_width = width;
    m_growFrames = growFrames;
    m_fullEnd = growFrames + fullFrames;
    m_fromOrigin = fromOrigin;
    m_laserBehavior = behavior;
    SetColor(r, g, b);
    m_canHit = true;
    m_alphaFactor = 1;
    m_sweepable = true;
}

void CLaser::Update() {
    m_widthFactor = 1;
    if (m_anchor) {
        m_x = m_anchor->m_x;
        m_y = m_anchor->CentreY();
    }
    if (m_laserBehavior) m_laserBehavior(*this);
    const int t = m_age;
    if (t < m_growFrames) {
        m_widthFactor = double(t) / m_growFrames;
    } else if (t > m_fullEnd) {
        // Shrinking runs twice as fast as the growth did; a beam that never
        // grew vanishes at once.
        m_widthFactor = m_growFrames > 0 ? 1 - 2.0 * (t - m_fullEnd) / m_growFrames : 0;
        if (m_widthFactor <= 0) {
            m_state = 1;
            return;
        }
    }
    if (!m_swept && m_state != 1) AddSweepable(this);
    m_widthFactor = std::clamp(m_widthFactor, 0.0, 1.0);
    m_lengthFactor = m_fromOrigin ? 1 : m_widthFactor;
    CheckPlayerContact();
    Draw();
    ++m_age;
}

double CLaser::AngleToPoint(double x, double y) { return std::atan2(y - m_y, x - m_x); }

bool CLaser::HitTestPlayer(bool graze) {
    if (!player) return false;
    if (m_grazeStamp != 0 && player->m_age - m_grazeStamp > kRegrazeFrames) m_grazeStamp = 0;
    return PointHit(player->m_x, player->CentreY(), graze);
}

void CLaser::Draw() {
    if (m_state == 0) QueueLaser(this);
}

bool CLaser::SweepTest(CGameObject& source, double radius, int level) {
    // Swept bullets are too small to break a beam; only the barrier does.
    if (radius <= kChainRadius) return false;
    if (!m_sweepable || m_swept || !PointHit(source.m_x, source.CentreY(), true)) return false;
    // Jump into the shrink at about the present width.
    if (m_fullEnd - m_age > 0) m_age = m_fullEnd + std::max(m_growFrames - m_age, 1) / 2;
    SetCanHit(false);
    return true;
}

CLaser::BeamShape CLaser::Shape() const {
    BeamShape beam;
    beam.halfLength = m_height * m_lengthFactor / 2;
    beam.halfWidth = m_width * m_widthFactor / 2;
    beam.c = std::cos(m_angle);
    beam.s = std::sin(m_angle);
    beam.cx = m_x;
    beam.cy = m_y;
    if (m_fromOrigin) {
        beam.cx += beam.halfLength * beam.c;
        beam.cy += beam.halfLength * beam.s;
    }
    return beam;
}

bool CLaser::PointHit(double px, double py, bool wide) const {
    if (!m_canHit) return false;
    if (!wide && (m_lengthFactor < 1 || m_widthFactor < 1)) return false;
    const BeamShape beam = Shape();
    const double hl = beam.halfLength, hw = beam.halfWidth;
    if (hl < 0 || hw < 0) return false;
    if (hw < kThinBeam) {
        return SegmentPointHit(beam.cx + hl * beam.c, beam.cy + hl * beam.s, beam.cx - hl * beam.c,
                               beam.cy - hl * beam.s, px, py, hw + (wide ? kThinGrazeReach : 0));
    }
    // A beam of no length has no inside (the ellipse test would divide by zero).
    if (hl == 0) return false;
    const double u = (px - beam.cx) * beam.c + (py - beam.cy) * beam.s;
    const double v = (py - beam.cy) * beam.c - (px - beam.cx) * beam.s;
    const double across = (wide ? kWideEllipse : kNarrowEllipse) * hw;
    return u * u / (hl * hl) + v * v / (across * across) < 1;
}

bool CLaser::KeepOnScreen() {
    double ex = m_x, ey = m_y;
    if (m_fromOrigin) {
        ex += m_height * std::cos(m_angle);
        ey += m_height * std::sin(m_angle);
    }
    const double size = std::max(m_width, m_height);
    if (ex <= -size || ex >= kField + size || ey <= -size || ey >= kField + size) {
        m_state = 1;
        return false;
    }
    return true;
}

void CLaser::SetColor(int r, int g, int b) {
    m_colorR = r;
    m_colorG = g;
    m_colorB = b;
}

void CLaser::DrawBeam() {
    if (m_state != 0) return;
    if (!(m_widthFactor > 0 && m_widthFactor <= 1) || !(m_lengthFactor > 0 && m_lengthFactor <= 1)) return;
    const BeamShape beam = Shape();
    platform::setDrawBright(m_colorR, m_colorG, m_colorB);
    for (const BeamPass& pass : kPasses) {
        const double w = beam.halfWidth * pass.sizeFactor;
        const double l = beam.halfLength * (m_fromOrigin ? 1 : pass.sizeFactor);
        // Across the beam (s, -c) by w, along it (c, s) by l.
        const double ax = w * beam.s, ay = -w * beam.c;
        const double lx = l * beam.c, ly = l * beam.s;
        const std::array<QuadPoint, 4> corners = {{
            {beam.cx + ax - lx, beam.cy + ay - ly},
            {beam.cx + ax + lx, beam.cy + ay + ly},
            {beam.cx - ax + lx, beam.cy - ay + ly},
            {beam.cx - ax - lx, beam.cy - ay - ly},
        }};
        drawQuad(corners, int(pass.blend), int(pass.strength * m_alphaFactor), m_image, true);
        platform::setDrawBright(255, 255, 255);
    }
}

void CLaser::HashState(const StateSink& sink) const {
    CTama::HashState(sink);
    const int ints[] = {m_anchor != nullptr, m_growFrames, m_fullEnd, m_colorR, m_colorG, m_colorB, m_fromOrigin};
    const double reals[] = {m_widthFactor, m_lengthFactor, m_angle, m_alphaFactor};
    sink(ints, sizeof ints);
    sink(reals, sizeof reals);
}

void AdvanceLaser(CLaser& laser) {
    constexpr double kStep = 2;  // pixels per frame along the beam
    laser.m_x += kStep * std::cos(laser.GetAngle());
    laser.m_y += kStep * std::sin(laser.GetAngle());
}
