// The frame's sorted list of play-field sprites. Objects queue their sprites
// while they update; drawHud flushes the list once per frame, back to front.
#pragma once
#include <array>

#include "world/anim.h"

// Draw layers the game uses (lower layers first).
enum DrawLayer : int {
    LayerGround = 0,    // stage pieces and ground-level objects
    LayerCharacters = 1,  // the player, enemies, bosses
    LayerBullets = 22,  // bullets and pieces that fly like bullets
    LayerOverlay = 23,  // full-field overlays
    LayerStaffRoll = 24,
    LayerAboveGauge = 25,  // warning marks: drawn after the side panel and the barrier gauge
};

struct DrawEntry {
    double x = 0, y = 0;  // bottom centre
    double depth = 0;
    int layer = 0;
    const AnimPlayer* player = nullptr;
    int image = 0;        // plain image; 0 for sheet sprites
    int sequence = 0;     // queue position when queued (0 for plain images)
    const AnimSet* set = nullptr;
    double key = 0;
};

class DrawQueue {
public:
    static constexpr int kCapacity = 1280;
    static constexpr int kScratchPlayers = 32;

    // Queues a plain image with its bottom centre at (x, y) (moved down by half
    // its height when centred); returns the scratch player that carries its
    // rectangle, angle, scale, blend and flip for this frame.
    AnimPlayer& pushImage(int x, int y, int layer, int image, bool centred, int height);
    // Queues a sheet sprite (AnimPlayer::update calls this).
    void queueSprite(const AnimPlayer& player, double x, double y);
    // Draws the entries in order (or drops them), with the lasers and the
    // dirty-cell markers in between; then empties the queue.
    void flush(bool draw) {
        flushBelow(draw, LayerAboveGauge + 1);
        flushRest(draw);
    }
    // The first part of flush: the entries below `layer` (or none when draw is
    // clear); the others wait for flushRest.
    void flushBelow(bool draw, int layer);
    // The rest of a flush begun by flushBelow: the waiting entries, then the queue is emptied.
    void flushRest(bool draw);
    // Forgets the queued entries and the frame's laser list without drawing
    // them or running the markers (the objects they point at are about to be
    // destroyed).
    void discard();

    int count() const { return count_; }
    const DrawEntry& entry(int index) const { return entries_[index]; }
    int scratchIndex() const { return scratchIndex_; }
    // Fills order with the entry indices in drawing order; returns how many.
    int sortEntries(std::array<int, kCapacity>& order) const;

private:
    DrawEntry& appendEntry();
    void drawEntry(const DrawEntry& entry) const;

    std::array<DrawEntry, kCapacity> entries_{};
    int count_ = 0;
    std::array<AnimPlayer, kScratchPlayers> scratch_{};
    int scratchIndex_ = 0;
    std::array<int, kCapacity> order_{};
    int sorted_ = 0;   // entries sorted into order_ by flushBelow
    int drawn_ = 0;    // of which drawn so far
};

extern DrawQueue drawQueue;

struct QuadPoint {
    double x, y;
};
// Maps the image onto the quadrilateral P0..P3 (top-left, top-right, bottom-right, bottom-left).
void drawQuad(const std::array<QuadPoint, 4>& corners, int blendMode, int blendParam, int image, bool transparent);
