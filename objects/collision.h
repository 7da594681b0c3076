// The per-frame sweep pass, run once after the object updates: swept
// bullets sweep their neighbours one chain level higher, the barrier sweeps
// everything near the player, and sweeping sources stun enemies.
#pragma once

// Radius around a swept bullet that sweeps further bullets and stuns enemies.
constexpr double kChainRadius = 20.0;
// Radius of the barrier around the player's centre.
constexpr double kBarrierRadius = 70.0;
// Highest chain level; a sweep by a level-6 bullet stays at 6.
constexpr int kMaxChainLevel = 6;

void RunCollisionPass();

// Bullets updated so far in this frame include a swept one.
bool AnySweptThisFrame();
// The last collision pass saw at least one swept bullet.
bool AnySweptLastFrame();
// Sweepable bullets added to the list so far in this frame.
int SweepableCount();
