// CMercuryPoison: the magician's mercury. An invisible, harmless body flies
// off from its spawn point, slows down sideways until its horizontal motion
// dies, then swings back to its starting horizontal speed in 15 frames. It
// drags a ring of bullets centred on the spawn point: the ring passes through
// the body (the last ring bullet sits on it) and turns and widens as the body
// moves. The ring bullets are ordinary bullets otherwise: they hit, can be
// grazed and swept, and die off the field.
//
// The ring bullets never enter the bullet table: they are updated and drawn
// only through the body and destroyed with it.
#pragma once
#include <memory>
#include <vector>

#include "objects/bullet.h"

class CMercuryPoison : public CTama {
public:
    static constexpr int kSlowFrames = 90;   // frames until the sideways motion has died out
    static constexpr int kSwingFrames = 15;  // frames of the swing back

    // A body at (x, y) (feet) fired at angle with speed, dragging count ring
    // bullets (small, "purple" when purple is set, else "aqua").
    CMercuryPoison(double x, double y, double angle, int count, bool purple, double speed);
    ~CMercuryPoison() override;

    // Moves the body, then places and updates every ring bullet; ends when no ring bullet lives.
    void Update() override;
    // Draws the ring bullets (the body itself is never seen).
    void Draw() override;

    void HashState(const StateSink& sink) const override;

    int m_count = 0;                           // number of ring bullets
    std::vector<std::unique_ptr<CTama>> m_ring; // the ring bullets, owned
    double m_spawnX = 0, m_spawnY = 0;         // centre of the ring

private:
    void DragRing();
};

// The body's behaviour: once its sideways speed is exactly 0, it swings back
// toward its starting horizontal speed (kept negated in m_param) and removes itself.
void MercuryBehavior(CTama& body);
