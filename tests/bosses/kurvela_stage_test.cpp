// Kurvela on her own stage, with the shipped stage file, pictures and
// scenario, played through the stage start and the mode handlers: her talks
// before and after the stage, and the change of scenery when her final
// attack begins: the night backdrop fading in over 255 frames and the markers
// on the last dirty cells lit without blinking.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kurvela_stage_fixture.h"
#include "objects/enemy_factory.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "world/dialog.h"
#include "world/stage_loader.h"

namespace bosstest {
namespace {

class HerTalks : public KurvelaStage, public ::testing::WithParamInterface<int> {};

TEST_P(HerTalks, OpenAndCloseHerStageWithHerFaces) {
    const bool extra = GetParam() == 4;
    state_.difficulty = GetParam();
    startHerStage();
    ASSERT_EQ(state_.mode, int(GameMode::StageIntroDialog));
    EXPECT_EQ(StageBossKind, StageKurvela);
    CKurvela* boss = kurvela();
    ASSERT_NE(boss, nullptr) << "her record made no boss";
    EXPECT_EQ(boss->m_x, 240);
    EXPECT_EQ(boss->m_y, 200);

    talkThrough(GameMode::StageIntroDialog);
    EXPECT_EQ(state_.mode, int(GameMode::StageTitle));
    for (const char* face : {"kurvela_normal.png", "kurvela_happy.png", "kurvela_angry.png"})
        EXPECT_TRUE(faces_.count(std::string("./img/face/") + face)) << face;
    EXPECT_TRUE(said("美しいだろう。"));
    EXPECT_EQ(said("上等よ。"), extra) << "the Extra line only on Extra";

    while (state_.mode == int(GameMode::StageTitle)) pass();
    ASSERT_EQ(state_.mode, int(GameMode::StagePlay));
    for (int i = 0; i < 60; ++i) pass();
    EXPECT_FALSE(boss->m_x == 240 && boss->m_y == 200) << "she walks off toward a waypoint";

    // The broom finishes the ground: her closing talk, then the tally.
    faces_.clear();
    texts_.clear();
    // (Dirt the fuzzballs threw may still land: the broom goes on until the count sees it clean.)
    for (int i = 0; i < 100 && state_.mode == int(GameMode::StagePlay); ++i) {
        cleanUpTo(100);
        pass();
    }
    ASSERT_EQ(state_.mode, int(GameMode::StageClearDialog));
    talkThrough(GameMode::StageClearDialog);
    EXPECT_EQ(state_.mode, int(GameMode::StageClearTally));
    EXPECT_TRUE(faces_.count("./img/face/kurvela_surprised.png"));
    EXPECT_TRUE(said("覚えておこう。"));
}

INSTANTIATE_TEST_SUITE_P(NormalAndExtra, HerTalks, ::testing::Values(1, 4));

// --- The change of scenery ---

// The backdrop as the screen shows it, drawn alone (no dirt, no sprites).
std::vector<std::uint32_t> backdropPixels() {
    platform::clearScreen();
    stageMap->drawStageBackground();
    drawQueue.discard();
    return platform::screen().pixels;
}

std::vector<std::uint32_t> picturePixels(int image) {
    platform::clearScreen();
    platform::drawGraph(0, 0, image, false);
    return platform::screen().pixels;
}

int channel(std::uint32_t pixel, int shift) { return int(pixel >> shift & 255); }

// Marker pixels over the dirty cells, drawn alone on a black screen.
int markerPixels() {
    platform::clearScreen();
    stageMap->drawMarkers();
    int lit = 0;
    for (std::uint32_t pixel : platform::screen().pixels) lit += (pixel & 0xffffff) != 0;
    return lit;
}

TEST_F(KurvelaStage, HerFirstFinalAttackBringsTheNightAndSteadyMarkers) {
    state_.practice = true;  // no talk
    startHerStage();
    while (state_.mode != int(GameMode::StagePlay)) pass();
    CKurvela* boss = kurvela();
    ASSERT_NE(boss, nullptr);
    player->m_invulnerable = true;
    player->m_invulnerableTimer = 1 << 30;

    // Before: the day picture, and no markers below 95 %.
    const std::vector<std::uint32_t> day = picturePixels(state_.stageImage);
    const std::vector<std::uint32_t> night = picturePixels(state_.images.kurvelaBackdrop);
    ASSERT_NE(day, night);
    EXPECT_EQ(backdropPixels(), day);

    int passes = 0;
    while (state_.mode == int(GameMode::StagePlay)) {
        // Above 80 % until she chooses: dirt a fuzzball throws must not take the ground back under it.
        cleanUpTo(81);
        pass();
        ASSERT_LT(++passes, 2000) << "she never chose her final attack";
        ASSERT_EQ(state_.sceneryChangeTime, 0);
    }
    ASSERT_EQ(state_.mode, int(GameMode::BossEntrance));
    EXPECT_EQ(state_.bossEntering, boss);
    EXPECT_EQ(boss->m_state, KurvelaFinal);
    while (state_.mode == int(GameMode::BossEntrance)) pass();
    EXPECT_EQ(state_.sceneryChangeTime, 0) << "the scenery waits for her first frame of the attack";
    pass();
    const int changed = player->m_age;
    EXPECT_GT(changed, 0);
    EXPECT_EQ(state_.sceneryChangeTime, changed);
    EXPECT_EQ(state_.markerStartFrame, changed);
    EXPECT_LT(state_.cleaningRate(), 95);

    // The night fades in over the day: alpha = age - change time.
    EXPECT_EQ(backdropPixels(), day);
    player->m_age = changed + 128;
    const std::vector<std::uint32_t> half = backdropPixels();
    int between = 0, differing = 0;
    for (std::size_t i = 0; i < half.size(); ++i) {
        if (day[i] == night[i] || i % 640 >= 480) continue;
        ++differing;
        bool inside = true;
        for (int shift : {0, 8, 16}) {
            const int lo = std::min(channel(day[i], shift), channel(night[i], shift));
            const int hi = std::max(channel(day[i], shift), channel(night[i], shift));
            inside = inside && channel(half[i], shift) >= lo && channel(half[i], shift) <= hi;
        }
        between += inside;
    }
    EXPECT_GT(differing, 100000);
    EXPECT_EQ(between, differing) << "half way, every pixel lies between day and night";
    EXPECT_NE(half, day);
    EXPECT_NE(half, night);
    player->m_age = changed + 255;
    EXPECT_EQ(backdropPixels(), night);
    player->m_age = changed + 5000;
    EXPECT_EQ(backdropPixels(), night);

    // The markers on the dirty cells stay lit every frame; elsewhere they blink.
    int dirty = 0;
    for (std::uint8_t cell : stageMap->cells) dirty += cell == CellDirty;
    ASSERT_GT(dirty, 0);
    for (int age = changed; age < changed + 64; ++age) {
        player->m_age = age;
        EXPECT_GT(markerPixels(), dirty * 10) << "markers dark at age " << age;
    }
    state_.stage = 4;  // the same ground on another stage blinks
    int dark = 0;
    for (int age = changed; age < changed + 64; ++age) {
        player->m_age = age;
        dark += markerPixels() == 0;
    }
    EXPECT_EQ(dark, 32);
}

}  // namespace
}  // namespace bosstest
