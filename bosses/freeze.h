// The freeze: bullets that stop, turn white and then drift off in random
// directions. One counter drives every freezing bullet on the field, so
// bullets left over from an earlier freeze stop again in the next one. Frizel
// runs the counter; the Extra intruder's dash stars obey it too.
#pragma once

class CTama;

// 0 normally; 1, 2, ... while bullets are held; -1 for the one frame in which
// they are released; -2, -3, ... afterwards.
extern int FreezeCounter;

// Bullet behaviour that obeys FreezeCounter: held still and white while it is
// positive, sent off in a random direction on the release frame.
void FreezeBehavior(CTama& bullet);

// Back to no freeze (a boss's placement).
void ResetFreeze();
