/*
 * Holds the fixed settings of the sprite sheets and hands them to the animation sets. configureAll
 * passes each table row to the set with the same index, and loadsAtStart answers from the same
 * table, so the two agree on which sheets load at once. A row's position is its sheet number: a
 * row inserted in the middle renumbers the sheets after it.
 */
#include "world/sprite_sheets.h"

#include "app/game.h"
#include "world/anim.h"

namespace {

// Several rows may name the same picture, as slots 6 and 7 do; each still configures a set of its
// own.
struct SheetSetting {
    const char* basePath;  // UTF-8 here; the game holds paths as Shift-JIS
    int width, height;
    int r, g, b;
    bool loadNow;
    int columns;
};

// Slot i of the table is sheet i. The boss sheets are read on first use.
constexpr SheetSetting kSheets[kAnimSetCount] = {
    {"./img/tomeri/tomeri_anime4", 80, 85, 0, 127, 255, true, 6},
    {"./img/kedama/毛玉", 32, 32, 255, 0, 0, true, 6},
    {"./img/tama/tama_12", 12, 12, 255, 255, 0, true, 6},
    {"./img/tama/point", 20, 20, 255, 255, 20, true, 6},
    {"./img/dtama/dtama", 12, 12, 255, 255, 0, true, 6},
    {"./img/tama/魔方陣もどきのコピー", 822, 822, 0, 0, 0, true, 6},
    {"./img/tama/bullet6", 20, 20, 255, 255, 0, true, 6},
    {"./img/tama/bullet6", 20, 20, 255, 255, 0, true, 6},
    {"./img/tama/circle", 32, 32, 0, 0, 255, true, 6},
    {"./img/tama/littlestar", 12, 12, 255, 255, 0, true, 1},
    {"./img/tama/big", 48, 48, 255, 255, 255, true, 6},
    {"./img/tama/big", 48, 48, 255, 255, 255, true, 6},
    {"./img/tama/big", 48, 48, 255, 255, 255, true, 6},
    {"./img/tama/big", 48, 48, 255, 255, 255, true, 6},
    {"./img/tama/big", 48, 48, 255, 255, 255, true, 6},
    {"./img/tama/star", 32, 32, 255, 255, 0, true, 4},
    {"./img/tama/middle", 24, 24, 255, 255, 0, true, 6},
    {"./img/tama/big", 48, 48, 255, 255, 255, true, 6},
    {"./img/tama/big", 48, 48, 255, 255, 255, true, 6},
    {"./img/tama/big", 48, 48, 255, 255, 255, true, 6},
    {"./img/tama/big", 48, 48, 255, 255, 255, true, 6},
    {"./img/tama/kusabi", 32, 32, 255, 255, 0, true, 2},
    {"./img/Pelune/Pelune", 50, 75, 11, 255, 90, false, 6},
    {"./img/ningyo/ningyo", 24, 24, 255, 255, 0, true, 6},
    {"./img/Frizel/FrizelFront", 44, 55, 0, 255, 0, false, 6},
    {"./img/Kasrin/kasrin", 42, 71, 128, 190, 255, true, 6},
    {"./img/Kasrin/kasrin-h", 70, 80, 128, 190, 255, true, 6},
    {"./img/moribel/moribel", 50, 75, 255, 255, 0, false, 6},
    {"./img/zenkira/zenkira23", 84, 96, 0, 127, 255, false, 6},
    {"./img/zenkira/yurei1", 40, 60, 0, 127, 255, false, 6},
    {"./img/Kurvela/kurvela", 80, 75, 159, 198, 144, false, 6},
    {"./img/staff0", 640, 480, 0, 255, 0, true, 6},
    {"./img/staff1", 640, 480, 0, 255, 0, true, 6},
    {"./img/staff2", 640, 480, 0, 255, 0, true, 6},
};

}  // namespace

namespace sheets {

void configureAll() {
    for (int i = 0; i < kAnimSetCount; ++i) {
        const SheetSetting& s = kSheets[i];
        // The path is converted here because some names hold Japanese characters, such as the one
        // in slot 1.
        animSet(i).configure(sjis(s.basePath), s.width, s.height, s.r, s.g, s.b, s.loadNow, s.columns);
    }
}

// The range test comes first so that a bad index never reads the table: 22 gives false because its
// sheet is deferred, 23 gives true, and -1 or 34 give false as out of range.
bool loadsAtStart(int index) { return index >= 0 && index < kAnimSetCount && kSheets[index].loadNow; }

}  // namespace sheets
