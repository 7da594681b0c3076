// Random numbers of the game logic: all drawn from the one seeded generator,
// so a stage replays exactly from its seed as long as the draws keep their order.
#pragma once

// 0 .. n-1 (RandInt(0) is 0; one draw is still consumed).
int RandInt(int n);
// -(n-1) .. n-1.
int RandSym(int n);
// 0 .. just below x.
double RandRealTo(double x);
// -x .. just below x.
double RandRealSym(double x);
