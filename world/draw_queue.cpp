/*
 * Collects the sprites and plain images of one frame in a fixed table and paints them back to
 * front. queueSprite and pushImage take slots through appendEntry and store a sort key; flushBelow
 * sorts a list of indices and paints the layers under a limit, with lasers and markers slipped in
 * between; flushRest paints the remainder and empties the table through discard. Entries hold bare
 * pointers to their players, so a queued player must live until that flush or discard. drawQuad
 * stands apart and paints its image at once, without queueing.
 */
#include "world/draw_queue.h"

#include <algorithm>
#include <cmath>

#include "app/config.h"
#include "objects/laser_list.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "world/stage_map.h"

DrawQueue drawQueue;

namespace {

// Outside the bullet layer a larger y is painted later: a pixel of y + depth weighs 100, a pixel
// of x only 1. With depth 0, (50, 200) gives 20050 and (10, 201) gives 20110, so the second goes
// on top. On the bullet layer at scale 1, a 64-pixel cell with sequence 10 gives -63990 and comes
// before a 32-pixel cell with sequence 3, which gives -31997.
double sortKey(const DrawEntry& entry, int cellSize, double scale) {
    if (entry.layer != LayerBullets) return (entry.y + entry.depth) * 100 + entry.x;
    // Larger bullets first (underneath); equal sizes in queue order.
    return entry.sequence - double(cellSize) * scale * 1000;
}

}  // namespace

DrawEntry& DrawQueue::appendEntry() {
    DrawEntry& entry = entries_[count_];
    entry.sequence = count_;
    // A full queue starts over from the first slot; the frame loses what came before.
    if (++count_ == kCapacity) count_ = 0;
    return entry;
}

void DrawQueue::queueSprite(const AnimPlayer& player, double x, double y) {
    DrawEntry& entry = appendEntry();
    entry.x = x;
    entry.y = y;
    entry.depth = player.depth();
    entry.layer = player.layer();
    // Position, depth, layer and key are fixed now; the lift and the player's other drawing state
    // are read through this pointer only when the entry is painted.
    entry.player = &player;
    entry.image = 0;
    entry.set = player.set();
    const int cellSize = entry.set ? std::max(entry.set->frameWidth(), entry.set->frameHeight()) : 0;
    entry.key = sortKey(entry, cellSize, player.scale());
}

AnimPlayer& DrawQueue::pushImage(int x, int y, int layer, int image, bool centred, int height) {
    // Scratch players go round in a ring of 32, so a 33rd plain image before the next flush takes
    // over the first one's player.
    AnimPlayer& scratch = scratch_[scratchIndex_];
    if (++scratchIndex_ == kScratchPlayers) scratchIndex_ = 0;
    int w = 0, h = 0;
    platform::getImageSize(image, &w, &h);
    if (centred) {
        if (height <= 0) height = h;
        // Turns the centre into the foot line: a 480-pixel-high image centred at y 240 gets y 480.
        y += height / 2;
    }
    scratch.bind(0, layer, 0);
    scratch.setSourceRect(0, 0, w, h);

    DrawEntry& entry = appendEntry();
    entry.sequence = 0;
    entry.x = x;
    entry.y = y;
    entry.depth = 0;
    entry.layer = layer;
    entry.player = &scratch;
    entry.image = image;
    entry.set = nullptr;
    // The key is fixed before the caller receives the player, so a scale set on the returned
    // reference does not change the order.
    entry.key = sortKey(entry, std::max(w, h), scratch.scale());
    return scratch;
}

int DrawQueue::sortEntries(std::array<int, kCapacity>& order) const {
    for (int i = 0; i < count_; ++i) order[i] = i;
    std::sort(order.begin(), order.begin() + count_, [this](int a, int b) {
        const DrawEntry& ea = entries_[a];
        const DrawEntry& eb = entries_[b];
        if (ea.layer != eb.layer) return ea.layer < eb.layer;
        return ea.key < eb.key;
    });
    return count_;
}

void DrawQueue::drawEntry(const DrawEntry& entry) const {
    const AnimPlayer& player = *entry.player;
    if (entry.image == 0 && entry.set) {
        entry.set->drawFrame(int(entry.x), int(entry.y - player.lift()), player);
        return;
    }
    anim::applyBlend(player.blendMode(), player.blendParam());
    const int w = player.sourceW(), h = player.sourceH();
    if (player.angle() == 0 && player.scale() == 1) {
        platform::drawRectGraph(int(entry.x - w / 2), int(entry.y - h), player.sourceX(), player.sourceY(), w, h,
                                entry.image, true, player.flip());
    } else {
        // Takes the centre, not the top left corner: for y 200 and h 40 that is 180, while the
        // plain path above starts at 160.
        platform::drawRectRotaGraph(entry.x, entry.y - h / 2, player.sourceX(), player.sourceY(), w, h, player.scale(),
                                    player.angle(), entry.image, true, player.flip());
    }
}

void DrawQueue::flushBelow(bool draw, int layer) {
    sorted_ = drawn_ = 0;
    if (!draw) {
        DrawLasers(0);
        if (stageMap) stageMap->drawMarkers();
        // sorted_ is still 0 here, so flushRest has nothing to paint.
        return;
    }
    sorted_ = sortEntries(order_);
    bool lasersDrawn = false, markersDrawn = false;
    for (; drawn_ < sorted_; ++drawn_) {
        const DrawEntry& entry = entries_[order_[drawn_]];
        // drawn_ stays on this entry, and flushRest carries on from it in the same order_.
        if (entry.layer >= layer) break;
        if (!lasersDrawn && entry.layer > LayerCharacters) {
            DrawLasers(1);
            lasersDrawn = true;
        }
        if (!markersDrawn && entry.layer > LayerGround) {
            if (stageMap) stageMap->drawMarkers();
            markersDrawn = true;
        }
        drawEntry(entry);
    }
    // Reached with the flag clear when no painted entry lay above the characters; the lasers still
    // have to appear.
    if (!lasersDrawn) DrawLasers(1);
    if (!markersDrawn && stageMap) stageMap->drawMarkers();
    platform::setDrawBlendMode(platform::BlendMode::None, 0);  // the side panel comes next
}

// An entry queued after flushBelow is not in order_ and is dropped unpainted.
void DrawQueue::flushRest(bool draw) {
    if (draw)
        for (; drawn_ < sorted_; ++drawn_) drawEntry(entries_[order_[drawn_]]);
    sorted_ = drawn_ = 0;
    discard();
}

void DrawQueue::discard() {
    // The laser list points at objects too: it goes with the entries.
    DrawLasers(0);
    count_ = 0;
    scratchIndex_ = 0;
    platform::setDrawBlendMode(platform::BlendMode::None, 0);
}

namespace {
bool samePoint(const QuadPoint& a, const QuadPoint& b) { return a.x == b.x && a.y == b.y; }
}  // namespace

void drawQuad(const std::array<QuadPoint, 4>& p, int blendMode, int blendParam, int image, bool transparent) {
    for (int i = 0; i < 4; ++i)
        if (samePoint(p[i], p[(i + 1) % 4])) return;
    // Both paths give the same picture: the vertex alpha of the triangle path
    // is the blend parameter of the warp path.
    anim::applyBlend(blendMode, blendParam);
    if (config.softwareDrawing) {
        platform::drawModiGraph(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, image, transparent);
    } else {
        const platform::Vertex triangles[6] = {
            {p[0].x, p[0].y, 0, 0}, {p[1].x, p[1].y, 1, 0}, {p[2].x, p[2].y, 1, 1},
            {p[2].x, p[2].y, 1, 1}, {p[3].x, p[3].y, 0, 1}, {p[0].x, p[0].y, 0, 0},
        };
        platform::drawTriangles(triangles, 2, image, transparent);
    }
}
