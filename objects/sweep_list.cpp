#include "objects/bullet.h"

// The list is rebuilt every frame by the bullets' own updates: swept bullets
// grow the front part upward from 0, sweepable ones the back part downward
// from 1023. The collision pass walks both and then empties it.
namespace sweeplist {
namespace {
CTama* entries[kCapacity] = {};
int front = 0;
int back = kCapacity - 1;
int previousSwept = 0;

bool hasRoom() { return front + 1 < back; }
}  // namespace

void addSwept(CTama* bullet) {
    if (!hasRoom()) return;
    entries[front++] = bullet;
}

void addSweepable(CTama* bullet) {
    if (!hasRoom()) return;
    entries[back--] = bullet;
}

int frontCount() { return front; }
int backIndex() { return back; }
CTama* at(int index) { return entries[index]; }
CTama** data() { return entries; }
int previousSweptCount() { return previousSwept; }

void finishFrame() {
    previousSwept = front;
    front = 0;
    back = kCapacity - 1;
}

void clear() {
    previousSwept = 0;
    front = 0;
    back = kCapacity - 1;
}

}  // namespace sweeplist

void AddSweepable(CTama* bullet) { sweeplist::addSweepable(bullet); }
