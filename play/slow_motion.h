// Slow motion: the world advances only in every fifth frame; the other
// frames only draw it. A boss switches it on; every stage start switches it off.
#pragma once

void SlowMotionOn();
void SlowMotionOff();
// The tick of one stage-play frame: decides whether the world advances now.
void StepWorldTick();
