/*
 * Keeps the table of sprite sheets and steps each object's animation through it. A player is bound
 * to a sheet, asks for a name prefix, and advance() walks the rows that match; update() does that
 * and then queues the player for drawing. drawFrame() later turns the player's row number into a
 * cell of the picture. Sheets may load late: configure() can leave the reading to bind().
 */
#include "world/anim.h"

#include <algorithm>
#include <cstring>

#include "app/config.h"
#include "app/game.h"
#include "platform/draw.h"
#include "platform/file.h"
#include "platform/image.h"
#include "world/draw_queue.h"

bool animationsFrozen = false;

namespace {

// Players keep raw pointers into this array, so its fixed size matters: entries never move.
std::array<AnimSet, kAnimSetCount> sheets;

platform::BlendMode toPlatformBlend(int mode) {
    switch (mode) {
        case 1: return platform::BlendMode::Alpha;
        case 2: return platform::BlendMode::Add;
        case 3: return platform::BlendMode::Sub;
        default: return platform::BlendMode::None;
    }
}

}  // namespace

// An index outside the table is clamped, so 40 gives sheet 33 and -1 gives sheet 0.
AnimSet& animSet(int index) { return sheets[std::clamp(index, 0, kAnimSetCount - 1)]; }

namespace anim {
void applyBlend(int mode, int param) { platform::setDrawBlendMode(toPlatformBlend(mode), std::clamp(param, 0, 255)); }
}  // namespace anim

void AnimSet::configure(const std::string& basePath, int frameWidth, int frameHeight, int r, int g, int b,
                        bool loadNow, int columns) {
    basePath_ = basePath;
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    colourKey_ = {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
    // At least 1, because drawFrame() divides by it.
    columns_ = std::max(1, columns);
    loaded_ = false;
    // Software drawing keeps every picture in main memory, so nothing is deferred.
    if (loadNow || config.softwareDrawing) load();
}

void AnimSet::load() {
    if (loaded_) return;
    // Set before reading, so a sheet without files is not looked for again until the next
    // configure().
    loaded_ = true;
    std::string imagePath = basePath_ + ".bmp";
    if (!platform::imageFileExists(imagePath)) imagePath = basePath_ + ".png";
    if (platform::imageFileExists(imagePath)) {
        platform::setTransColor(colourKey_[0], colourKey_[1], colourKey_[2]);
        image_ = platform::loadImage(imagePath);
    }
    const auto csv = platform::readFile(basePath_ + ".csv", kCsvFileLimit);
    // Without a table the sheet gets one row named "*", the name bind() asks for, so cell 0 is
    // shown.
    if (!csv) {
        AnimFrame still;
        still.name[0] = '*';
        setFrames({still});
        return;
    }
    setFrames(ParseAnimCsv(*csv));
}

void AnimSet::setFrames(const std::vector<AnimFrame>& rows) {
    loaded_ = true;
    frameCount_ = int(std::min<std::size_t>(rows.size(), kAnimFrameRows));
    std::copy_n(rows.begin(), frameCount_, frames_.begin());
}

void AnimSet::drawFrame(int x, int y, const AnimPlayer& player) const {
    anim::applyBlend(player.blendMode(), player.blendParam());
    int srcX = player.sourceX(), srcY = player.sourceY(), w = player.sourceW(), h = player.sourceH();
    // Height 0 means no source rectangle: the row number picks the cell. With 8 columns of 32x48
    // cells, row 10 starts at (64, 48).
    if (h == 0) {
        w = frameWidth_;
        h = frameHeight_;
        srcX = (player.current() % columns_) * frameWidth_;
        srcY = (player.current() / columns_) * frameHeight_;
    }
    // The plain call takes the top left corner and the other one the centre, so the two offsets
    // differ while (x, y) stays the foot point.
    if (player.angle() == 0 && player.scale() == 1) {
        platform::drawRectGraph(x - w / 2, y - h, srcX, srcY, w, h, image_, true, player.flip());
    } else {
        platform::drawRectRotaGraph(x, y - h / 2, srcX, srcY, w, h, player.scale(), player.angle(), image_, true,
                                    player.flip());
    }
}

void AnimPlayer::bind(int setIndex, int layer, double depth) {
    set_ = &animSet(setIndex);
    set_->load();
    current_ = 0;
    ticks_ = 0;
    wanted_.fill(0);
    wanted_[0] = '*';
    wantedLength_ = 1;
    flip_ = false;
    paused_ = false;
    blendMode_ = 0;
    blendParam_ = 0;
    scale_ = 1.0;
    angle_ = 0;
    lift_ = 0;
    layer_ = layer;
    depth_ = depth;
}

void AnimPlayer::reset() {
    set_ = nullptr;
    paused_ = false;
    srcX_ = srcY_ = srcW_ = srcH_ = 0;
}

// Leaves the row and its ticks alone: if the current row already matches the new prefix, it plays
// on without a restart. An empty name matches every row.
void AnimPlayer::setAnimation(std::string_view name, bool flip) {
    wanted_.fill(0);
    std::memcpy(wanted_.data(), name.data(), std::min<std::size_t>(name.size(), kAnimNameBytes));
    wantedLength_ = std::strlen(wanted_.data());
    flip_ = flip;
}

void AnimPlayer::setSourceRect(int x, int y, int w, int h) {
    srcX_ = x;
    srcY_ = y;
    srcW_ = w;
    srcH_ = h;
}

std::string_view AnimPlayer::currentName() const {
    if (!set_ || current_ < 0 || current_ >= set_->frameCount()) return {};
    return set_->frame(current_).name.data();
}

bool AnimPlayer::rowMatches(int row) const {
    if (!set_ || row < 0 || row >= set_->frameCount()) return false;
    // A row name ending inside the first n bytes differs there (the wanted
    // name has no zero byte before n), so comparing n bytes is a prefix test.
    return std::memcmp(set_->frame(row).name.data(), wanted_.data(), wantedLength_) == 0;
}

// Forward from the row after the current one, then again from the top.
void AnimPlayer::chooseNextRow() {
    ticks_ = 0;
    if (!set_) return;
    const int rows = set_->frameCount();
    for (int row = current_ + 1; row < rows; ++row) {
        if (rowMatches(row)) {
            current_ = row;
            return;
        }
    }
    // This pass includes the current row, so a lone matching row starts over. With no match at all
    // the current row stays.
    for (int row = 0; row < rows; ++row) {
        if (rowMatches(row)) {
            current_ = row;
            return;
        }
    }
}

void AnimPlayer::advance() {
    // Comes before the pause test, so a newly asked animation appears even while paused or frozen.
    if (!rowMatches(current_)) {
        chooseNextRow();
        return;
    }
    if (paused_ || animationsFrozen) return;
    const int duration = set_->frame(current_).duration;
    const bool worldAdvances = game == nullptr || game->updateTick;
    if (duration < kAnimHoldDuration && worldAdvances) ++ticks_;
    // A row of duration 3 is left on the fourth counted update after it was chosen, when ticks_
    // reaches 4.
    if (ticks_ > duration) chooseNextRow();
}

void AnimPlayer::update(double x, double y) {
    // A source rectangle set before this call is dropped, which returns the sprite to its sheet
    // cell.
    srcX_ = srcY_ = srcW_ = srcH_ = 0;
    advance();
    // A negative scale hides the sprite, but its animation has already moved on.
    if (scale_ < 0) return;
    drawQueue.queueSprite(*this, x, y);
}
