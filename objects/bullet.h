// CTama: every projectile and pickup of a stage (bullets, dirt bullets,
// lasers, sparks, score items, staff-roll words). A bullet flies by its
// velocity and an optional behaviour function, hurts the player on contact and
// dies (m_state 1) when it leaves the field or its behaviour says so; the
// bullet table destroys it at the next update pass.
#pragma once
#include <cstdint>

#include "objects/game_object.h"

class CTama;

// Per-bullet behaviour, called at the start of every live update.
using TamaBehavior = void (*)(CTama& bullet);

// Sheet indices a bullet can be drawn from (its "kind").
enum TamaKind : int {
    TamaSmall = 2,
    TamaPoint = 3,
    TamaDirt = 4,
    TamaMagicCircle = 5,
    TamaBullet6 = 6,
    TamaBullet7 = 7,
    TamaCircle = 8,
    TamaLittleStar = 9,
    TamaBig = 12,
    TamaStar = 15,
    TamaMiddle = 16,
    TamaBig20 = 20,
    TamaWedge = 21,
};

constexpr int kSweptLifetime = 45;  // frames a swept bullet keeps sweeping before it dies

class CTama : public CGameObject {
public:
    // (x, yc) is the centre; the feet go m_height / 2 below it. A bullet with
    // no velocity and no behaviour is dead at once.
    CTama(double x, double yc, double vx, double vy, TamaBehavior behavior, int kind);

    void Update() override;
    void Draw() override;
    // Slot 9: whether a sweeping source touches this bullet; if so it becomes a swept bullet.
    virtual bool SweepTest(CGameObject& source, double radius, int level);

    void HashState(const StateSink& sink) const override;

    int m_slot = -1;
    std::int64_t m_value = 0;
    double m_param = 0;
    int m_offMargin = 0;
    int m_sweptFrames = 0;
    bool m_swept = false;
    bool m_sweepable = true;
    int m_sweepLevel = 0;
    TamaBehavior m_behavior = nullptr;

protected:
    // The live part of Update (behaviour, velocity, Move, sweep list, off-screen
    // test, Draw, age) for subclasses that wrap it.
    void UpdateTama();
};

// The sweep list of the frame: swept bullets at the front, live sweepable ones
// at the back (from slot 1023 down). Additions that would make the two parts
// meet are dropped silently. The collision pass reads and empties it.
namespace sweeplist {
constexpr int kCapacity = 1024;
void addSwept(CTama* bullet);
void addSweepable(CTama* bullet);
int frontCount();
int backIndex();  // the back part is indices backIndex()+1 .. 1023
CTama* at(int index);
CTama** data();   // the whole list, for in-place sorting of the front part
int previousSweptCount();
// End of the collision pass: remembers the swept count and empties the list.
void finishFrame();
// Stage clear: empties the list and forgets the previous count.
void clear();
}  // namespace sweeplist

// Appends a bullet to the back part of the sweep list (lasers add themselves).
void AddSweepable(CTama* bullet);
// Cleans the 3 x 3 points around a swept bullet's feet and leaves the score
// item that tells the result; true when any cell changed. (Defined with the items.)
bool SweepCleanAt(double x, double y, int level);
