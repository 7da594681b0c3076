// Sprite sheets and the per-object animation state.
//
// A sheet (AnimSet) is one picture cut into equal cells plus a small CSV
// table that names every cell and says how long it stays. An AnimPlayer picks
// cells by animation name (prefix match) and advances them once per world
// frame; each update also queues the sprite into the frame's draw queue.
#pragma once
#include <cstddef>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

constexpr int kAnimSetCount = 34;
constexpr int kAnimFrameRows = 128;
constexpr int kAnimNameBytes = 31;       // longest name kept; longer CSV names are cut
constexpr int kAnimHoldDuration = 10000; // rows at or above this never advance by themselves
constexpr int kCsvLineBytes = 255;       // longest CSV line; the rest comes back as the next line
// The largest frame table read: 128 rows of 255 bytes, with room to spare.
constexpr std::size_t kCsvFileLimit = 1024 * 1024;

// One row of a sheet's CSV: the cell's animation name and its extra display updates.
struct AnimFrame {
    int duration = 0;
    std::array<char, kAnimNameBytes + 1> name{};  // zero-terminated
};

// Reads a sheet's CSV bytes into at most kAnimFrameRows rows (header lines with
// "名前" skipped, the first line without a comma ends the table, one leading
// quote on the name or on the duration skipped). Never fails; rows beyond 128
// are dropped.
std::vector<AnimFrame> ParseAnimCsv(std::span<const std::uint8_t> bytes);

class AnimPlayer;

class AnimSet {
public:
    // Stores the settings and forgets what was loaded; loads at once when
    // loadNow is set or pictures are drawn in software.
    void configure(const std::string& basePath, int frameWidth, int frameHeight, int r, int g, int b, bool loadNow,
                   int columns);
    // Reads the picture and the frame table, once per configure.
    void load();
    // Draws the player's current cell (or its source rectangle) with (x, y) the bottom centre.
    void drawFrame(int x, int y, const AnimPlayer& player) const;

    // Uses this table as the sheet's frame table and counts the sheet as loaded
    // (the loader's last step; tests set up sheets through it too).
    void setFrames(const std::vector<AnimFrame>& rows);

    const AnimFrame& frame(int row) const { return frames_[row]; }
    int frameCount() const { return frameCount_; }
    int image() const { return image_; }
    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }
    int columns() const { return columns_; }
    bool loaded() const { return loaded_; }
    const std::string& basePath() const { return basePath_; }

private:
    std::array<AnimFrame, kAnimFrameRows> frames_{};
    int frameCount_ = 0;
    int image_ = -1;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    int columns_ = 1;
    std::array<std::uint8_t, 3> colourKey_{};
    std::string basePath_;
    bool loaded_ = false;
};

// The 34 sheets of the game, configured at start (ConfigureSpriteSheets).
AnimSet& animSet(int index);

// While set, no AnimPlayer advances (play modes that only show the field).
extern bool animationsFrozen;

enum class AnimBlend : int { None = 0, Alpha = 1, Add = 2, Sub = 3 };

class AnimPlayer {
public:
    // Attaches the player to sheet setIndex (loading it if deferred) and resets its state.
    void bind(int setIndex, int layer, double depth);
    // Detaches from any sheet; clears paused and the source rectangle.
    void reset();
    // Asks for an animation by name (prefix); takes effect at the next update.
    void setAnimation(std::string_view name, bool flip);
    void setSourceRect(int x, int y, int w, int h);
    void setAngle(double radians) { angle_ = radians; }
    void setScale(double factor) { scale_ = factor; }
    void setPaused(bool paused) { paused_ = paused; }
    void setBlend(int mode, int param) {
        blendMode_ = mode;
        blendParam_ = param;
    }
    void setFlip(bool flip) { flip_ = flip; }
    void setLayer(int layer) { layer_ = layer; }
    void setDepth(double depth) { depth_ = depth; }
    void setLift(double lift) { lift_ = lift; }

    // Advances the animation by one frame and queues the sprite at (x, y) (y = foot line).
    void update(double x, double y);
    // Only the advancing part of update (no queuing).
    void advance();

    AnimSet* set() const { return set_; }
    int current() const { return current_; }
    int ticks() const { return ticks_; }
    const char* wanted() const { return wanted_.data(); }
    // Name of the row now shown ("" when unbound or out of the table).
    std::string_view currentName() const;
    bool flip() const { return flip_; }
    bool paused() const { return paused_; }
    int layer() const { return layer_; }
    double depth() const { return depth_; }
    double lift() const { return lift_; }
    double scale() const { return scale_; }
    double angle() const { return angle_; }
    int blendMode() const { return blendMode_; }
    int blendParam() const { return blendParam_; }
    int sourceX() const { return srcX_; }
    int sourceY() const { return srcY_; }
    int sourceW() const { return srcW_; }
    int sourceH() const { return srcH_; }

private:
    bool rowMatches(int row) const;
    void chooseNextRow();

    int current_ = 0;
    int ticks_ = 0;
    std::array<char, kAnimNameBytes + 1> wanted_{'*'};
    std::size_t wantedLength_ = 1;  // strlen(wanted_), kept because every object asks every frame
    bool flip_ = false;
    AnimSet* set_ = nullptr;
    int layer_ = 0;
    double depth_ = 0;
    double lift_ = 0;
    bool paused_ = false;
    double scale_ = 1.0;
    double angle_ = 0;
    int blendMode_ = 0;
    int blendParam_ = 0;
    int srcX_ = 0, srcY_ = 0, srcW_ = 0, srcH_ = 0;
};

namespace anim {
// Sets the platform blend from an AnimPlayer-style mode/param pair, parameter clamped to 0-255.
void applyBlend(int mode, int param);
}  // namespace anim
