// CKasrinEx: the witch as the intruder of the Extra course. The stage loader
// adds her to every Extra stage without a Kasrin of its own (she is then the
// IntruderBoss) and places her off the field. She waits there and breaks in
// by the stage's boss (StageBossKind): dashes straight across the field after
// a blinking warning mark, scattering stars that obey the freeze; on the
// puppeteer's shrine she first blasts the sliding door open with a large
// laser; stage bosses call her in with CallIn. She has no hit points. The
// last boss derives from her for her dash and her sheet switch.
#pragma once
#include <string>

#include "bosses/kasrin.h"

enum IntruderState : int {
    IntruderWaiting = 0,       // off screen (or behind the door), counting toward the next break-in
    IntruderDashing = 5,       // DashAttack
    IntruderBreakingDoor = 6,  // the door-breaking laser, then the walk down through the doorway
    IntruderVisiting = 7,      // the puppeteer's call: down from the top, a laser, back up
    IntruderSideDash = 8,      // the swordswoman's call: a side dash on the player's line after a delay
};

enum DashSide : int {
    DashLineUp = -1,  // a random side, lined up with the player
    DashUp = 0,       // the sides keep the current position
    DashRight = 1,
    DashLeft = 2,
    DashDown = 3,
};

constexpr int kShrineDoorX = 112;     // x of the shrine's sliding door (and of her visits from the top)
constexpr int kShrineDoorLine = 176;  // the door's foot line; layer-0 sprites above it stand behind the building

// The blinking warning of a coming dash (the last boss's finale uses it too):
// queued for this frame, centred on (x, y), above everything on the field.
void QueueWarningMark(int x, int y);

class CKasrinEx : public CKasrin {
public:
    CKasrinEx() = default;

    // The current state's step, then Draw and age.
    void Update() override;
    // The witch's placement, then the dash sheet, free of walls and field bounds; on the
    // puppeteer's shrine (StageBossKind 1) behind the door instead.
    void Place(int x, int y, const std::string& extra) override;
    void HashState(const StateSink& sink) const override;

    // A stage boss asks her in: request > 0 a dash (or the visit from the top on the shrine),
    // request <= 0 a side dash after `delay` frames on the swordswoman's stage. Heard only while
    // she waits; a request made before the wait began is dropped.
    void CallIn(int request, int delay);
    // The player's age at which the door-breaking laser is fully grown; 0 while the door is whole.
    int DoorBreakTime() const { return m_doorBreakTime; }
    // Binds her sprite to the walking sheet (standard) or the dash sheet, in the layer, with its cell size.
    void BindSheet(bool standard, int layer);
    // One frame of a dash (set-up, blinking warning unless silent, run at 20 pixels a frame or 10
    // when slow, scattering stars); true in the frame it is over. Counts m_stateTimer up from 0.
    bool DashAttack(bool slow, bool silent);

    int m_doorBreakTime = 0;  // player's age when the door-breaking laser is full; 0 = door intact
    int m_callRequest = 0;    // CallIn's request; 0 = none
    int m_callDelay = 0;      // CallIn's delay (frames)
    int m_dashDelay = 120;    // m_stateTimer value at which the dash's run starts (120-179)
    int m_dashSide = DashLineUp;  // side of the next dash (DashSide)

private:
    void waitForBreakIn();
    void answerCall();
    void breakDoor();
    void visitFromTop();
    void startSideDash();
};
