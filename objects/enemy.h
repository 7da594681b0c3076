// CEnemy: the base of every enemy and boss. Enemies live in the 8-slot enemy
// table from their placement until the next stage start; the base has no hit
// points and no death.
#pragma once
#include <string>

#include "objects/game_object.h"

class CEnemy : public CGameObject {
public:
    CEnemy();

    // The base enemy does nothing by itself.
    void Update() override {}
    // An enemy can be grazed again 33 frames after its last graze.
    bool HitTestPlayer(bool graze) override;
    // Slot 9: puts a freshly registered enemy at (x, y); extra is the stage file's text.
    virtual void Place(int x, int y, const std::string& extra);
    // Slot 10: a sweeping source (barrier or swept bullet) may touch this enemy.
    virtual void OnSweepHit(CGameObject& source, double radius) {}

    void HashState(const StateSink& sink) const override;

    // Where a boss may stand so that its whole sprite cell, drawn up to
    // liftUp pixels above its feet or liftDown below them, is on the field.
    struct CellBounds {
        double left, right, top, bottom;  // of the feet
        double clampX(double x) const { return x < left ? left : x > right ? right : x; }
        double clampY(double y) const { return y < top ? top : y > bottom ? bottom : y; }
    };
    CellBounds CellOnField(double liftUp, double liftDown) const;
    // The base Move with the step shortened where it would take the cell off
    // the field (steps inside stay exact, so walks to points inside arrive).
    int MoveCellOnField(double dx, double dy, double liftUp, double liftDown);

    int m_stateTimer = 0;
};
