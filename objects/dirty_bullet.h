// CDirtyTama: a dirt bullet. It flies for 20 frames, then lies on the ground
// for 25 more, soiling the cells under it every frame, and dies. While it lies
// there it still hurts, can be grazed and can be swept.
#pragma once
#include "objects/bullet.h"

class CDirtyTama : public CTama {
public:
    // (x, yc) is the centre. Unlike other bullets it lives even when dropped
    // in place without a behaviour.
    CDirtyTama(double x, double yc, double vx, double vy, TamaBehavior behavior);

    void Update() override;
    void HashState(const StateSink& sink) const override;

    int m_flightTimer = 20;
};
