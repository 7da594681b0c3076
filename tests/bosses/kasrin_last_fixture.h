// A world for the last witch's tests: the witch's world of kasrin_fixture.h
// plus the finale's bullet sheet, the digit font her marks are cut from, and
// the player below the middle of the field.
#pragma once
#include <string>
#include <vector>

#include "app/config.h"
#include "app/sound.h"
#include "bosses/kasrin_last.h"
#include "kasrin_fixture.h"
#include "objects/enemy_factory.h"
#include "objects/random_helpers.h"
#include "objects/turn_shot.h"
#include "objects/vacumo_shot.h"
#include "platform/random.h"

namespace bosstest {

class LastWitchTest : public KasrinTest {
protected:
    static constexpr int kDigitFont = 55;

    LastWitchTest() {
        useShippedTable(TamaMiddle, "img/tama/middle.csv", 24, 24);
        state_.images.digitFont = kDigitFont;
        StageBossKind = StageKasrinLast;
        player->m_x = 300;
        player->m_y = 400;
        savedVolume_ = config.seVolume;
        config.seVolume = 10;  // sound requests are kept only while effects are heard
        soundStep();
    }
    ~LastWitchTest() override { config.seVolume = savedVolume_; }

    // The last witch placed through the enemy table, as the stage loader does.
    CKasrinLast* placeLast(const std::string& extra = "13", int x = 240, int y = 150) {
        EXPECT_TRUE(AddEnemy(new CKasrinLast(), x, y, extra));
        return static_cast<CKasrinLast*>(enemyTable[std::size_t(EnemyCount() - 1)].get());
    }
    // One of her updates, with what she queued for drawing thrown away.
    static void step(CKasrinLast& witch) {
        witch.Update();
        drawQueue.discard();
    }
    // Her updates until she is in `state`; the number of updates it took, or -1 after `limit`.
    static int runUntil(CKasrinLast& witch, int state, int limit = 5000) {
        for (int i = 1; i <= limit; ++i) {
            step(witch);
            if (witch.m_state == state) return i;
        }
        return -1;
    }
    // The warning marks queued so far this frame.
    static std::vector<const DrawEntry*> marks() {
        std::vector<const DrawEntry*> found;
        for (int i = 0; i < drawQueue.count(); ++i) {
            const DrawEntry& entry = drawQueue.entry(i);
            if (entry.image == kDigitFont && entry.layer == LayerAboveGauge) found.push_back(&entry);
        }
        return found;
    }
    // A seed whose first RandInt(4) is `side`.
    static std::uint32_t seedForSide(int side) {
        for (std::uint32_t seed = 1;; ++seed) {
            platform::seedRand(seed);
            if (RandInt(4) == side) return seed;
        }
    }
    // Bullets in the table of the given class.
    template <class T>
    static std::vector<T*> bulletsOf() {
        std::vector<T*> found;
        for (auto& slot : bulletTable)
            if (auto* bullet = dynamic_cast<T*>(slot.get())) found.push_back(bullet);
        return found;
    }
    // Plays (and so forgets) the sounds requested so far.
    static void forgetSounds() { soundStep(); }
    static bool onDashSheet(const CKasrinLast& witch) {
        return witch.GetAnim().set() == &animSet(kKasrinDashSheet) && witch.m_width == 70 && witch.m_height == 80;
    }

private:
    decltype(config.seVolume) savedVolume_ = 0;
};

}  // namespace bosstest
