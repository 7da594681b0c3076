// CMagicCircle: one of the witch's orbiting magic circles. It belongs to her
// and never enters the enemy table: she attaches, updates and draws it. While
// she wanders it circles her, growing out to its orbit in 60 frames, and
// shoots little stars, straight out along its orbit and in curling spirals
// around the player; during her attacks it shrinks into her and holds fire.
#pragma once
#include <string>

#include "objects/enemy.h"

class CKasrin;

enum MagicCircleState : int {
    CircleAttacking = 0,  // grows out to its orbit and shoots
    CircleShrinking = 13, // shrinks into the witch, silent
};

constexpr int kMagicCircleSheet = 8;  // "./img/tama/circle", animation "magic"

class CMagicCircle : public CEnemy {
public:
    CMagicCircle();

    // Fires (while attacking and no bullet was swept this frame), then moves to its place on the orbit.
    void Update() override;
    void HashState(const StateSink& sink) const override;

    // Places circle number `index` (0-7) at (x, y) around `owner`, at radius 0 and angle 0.
    void Attach(int x, int y, CKasrin* owner, int index, const std::string& extra);

    CKasrin* m_owner = nullptr;  // the witch it circles; not owned
    double m_orbitRadius = 0;    // full orbit radius: (index + 3) x 15, 45 to 150 pixels
    double m_orbitSpeed = 0;     // radians added per frame: (8 - index) / 100, negative for even indices
    double m_curRadius = 0;      // current radius: the orbit radius times the growth factor
    double m_orbitAngle = 0;     // current angle around the witch's centre
};
