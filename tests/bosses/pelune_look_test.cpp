// Pelune's attacks on her stage with the shipped pictures, drawn as the game
// draws them: her dolls circling her and the sight doll behind the shrine
// window, the swarm round the player, the outward fire, the ring burst's
// wedges, the bombing with its markers and blasts, and on Extra the witch's
// visit. The checks are about what a player must be able to see. With
// KESMARU_LOOK_DIR set, the frames are also saved there as BMP files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/config.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "bosses/kasrin_ex.h"
#include "objects/enemy_factory.h"
#include "boss_stage_fixture.h"
#include "pelune_fixture.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "platform/text.h"
#include "platform/timer.h"
#include "support/pass_drawing.h"
#include "support/test_support.h"
#include "world/resources.h"
#include "world/stage_loader.h"

namespace bosstest {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};
constexpr Rgb kDress = {64, 104, 200};   // Pelune's and her dolls' blue
constexpr Rgb kMarker = {230, 40, 60};   // the landing marker's red

class PeluneLook : public BossStage<PeluneTest> {
protected:
    PeluneLook() : BossStage("pelunelook") { LoadResources(false); }
    // Her stage from its start, in practice (no talk), up to the first frame of play.
    void startPlay(int difficulty) {
        state_.livePlay = true;
        state_.practice = true;
        state_.difficulty = difficulty;
        state_.lives = 99;
        platform::seedRand(1215);
        state_.startStage(2);
        ASSERT_FALSE(state_.fatalErrorRaised);
        while (state_.mode == int(GameMode::StageTitle)) pass(false);
        ASSERT_EQ(state_.mode, int(GameMode::StagePlay));
        player->m_invulnerable = true;
        player->m_invulnerableTimer = 1 << 30;
        for (auto& slot : enemyTable)
            if (auto* found = dynamic_cast<CPelune*>(slot.get())) boss_ = found;
        ASSERT_NE(boss_, nullptr);
    }
    // Starts an attack as her choice would.
    void begin(int pattern) {
        boss_->m_state = pattern;
        boss_->m_stateTimer = 80;
        if (pattern == PeluneRingBurst || pattern == PeluneIntruderVisit) boss_->m_walkTimer = -100;
        boss_->CommandDolls(pattern);
    }
    // Plays until `done` holds (at most `limit` passes), drawing the last one.
    void playUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit && !done(); ++i) {
            pass(false);
            state_.bossEntering = nullptr;  // no entrance pauses here: the looks are what count
            if (state_.mode != int(GameMode::StagePlay)) state_.changeMode(GameMode::StagePlay, false);
        }
        pass(true);
    }
    // Pixels within `tolerance` of the colour in the box around (x, y).
    static int pixelsLike(Rgb colour, double x, double y, int half, int tolerance) {
        int count = 0;
        for (int py = int(y) - half; py <= int(y) + half; ++py)
            for (int px = int(x) - half; px <= int(x) + half; ++px) {
                if (px < 0 || py < 0 || px >= 480 || py >= 480) continue;
                const std::uint32_t p = platform::screen().row(py)[px];
                const int r = int(p >> 16 & 255), g = int(p >> 8 & 255), b = int(p & 255);
                count += std::abs(r - colour.r) <= tolerance && std::abs(g - colour.g) <= tolerance &&
                         std::abs(b - colour.b) <= tolerance;
            }
        return count;
    }
    // Where a doll is seen: its cell's middle, raised by its lift.
    static double seenY(const CDoll& doll) { return doll.m_y - doll.GetAnim().lift() - doll.m_height / 2; }

    CPelune* boss_ = nullptr;
};

TEST_F(PeluneLook, DollsCircleHerAndTheSightDollPeeksThroughTheWindow) {
    startPlay(3);
    boss_->m_stateTimer = 100000;  // she only walks
    playUntil([&] { return boss_->m_age >= 150; });
    save("pelune_circling.bmp");
    EXPECT_GT(pixelsLike(kDress, boss_->m_x, boss_->CentreY(), 20, 30), 40) << "her dress";
    for (int i = 0; i < boss_->m_dollCount; ++i) {
        const CDoll& doll = boss_->m_dolls[std::size_t(i)];
        EXPECT_GT(pixelsLike(kDress, doll.m_x, seenY(doll) + 1, 10, 30), 5) << "doll " << i;
    }
    // Half seen against the dark room behind the window: a dimmed blue.
    const CDoll& sight = boss_->m_sightDoll;
    const Rgb dimDress = {kDress.r / 2, kDress.g / 2, kDress.b / 2};
    EXPECT_GT(pixelsLike(dimDress, sight.m_x, seenY(sight) + 1, 10, 12), 5) << "the sight doll";
}

TEST_F(PeluneLook, TheSwarmRoundThePlayerThenTheAimedShots) {
    startPlay(3);
    begin(PeluneDollsToPlayer);
    playUntil([&] { return boss_->m_state == PeluneAimedShots; });
    save("pelune_swarm.bmp");
    for (int i = 0; i < boss_->m_dollCount; ++i) {
        const CDoll& doll = boss_->m_dolls[std::size_t(i)];
        EXPECT_LT(std::hypot(doll.m_x - player->m_x, doll.m_y - player->CentreY()), 80) << i;
    }
    playUntil([&] { return boss_->m_stateTimer == 20; });
    save("pelune_aimed.bmp");
    EXPECT_GT(bulletsOfKind(TamaMiddle).size(), 5u) << "her stream";
}

TEST_F(PeluneLook, OutwardFire) {
    startPlay(3);
    begin(PeluneOutwardFire);
    playUntil([&] { return boss_->m_stateTimer == 5; });
    save("pelune_outward.bmp");
    EXPECT_GT(bulletsOfKind(TamaSmall).size(), 20u);
}

TEST_F(PeluneLook, RingBurstWedgesSplitWhiteThenOrange) {
    startPlay(3);
    begin(PeluneRingBurst);
    playUntil([&] { return boss_->m_stateTimer == -1; });
    save("pelune_ring.bmp");
    playUntil([&] { return boss_->m_stateTimer == -75; });
    save("pelune_ring_white.bmp");
    playUntil([&] { return boss_->m_stateTimer == -140; });
    save("pelune_ring_orange.bmp");
    int orange = 0;
    for (CTama* wedge : bulletsOfKind(TamaWedge)) orange += std::string(wedge->GetAnim().wanted()) == "orange";
    EXPECT_GT(orange, 30);
}

TEST_F(PeluneLook, BombingMarksItsSpotsThenBlastsThem) {
    startPlay(3);
    begin(PeluneShrink);
    // Up to a frame in which the first doll's marker shows (the doll draws before it moves on).
    const CDoll& first = boss_->m_dolls[0];
    playUntil([&] {
        return boss_->m_state == PeluneBombing && first.m_stateTimer > 30 && first.m_showMarker &&
               first.m_age % 20 < 8;
    });
    save("pelune_bombing_flight.bmp");
    int markers = 0;
    for (int i = 0; i < boss_->m_dollCount; ++i) {
        const CDoll& doll = boss_->m_dolls[std::size_t(i)];
        if (doll.m_stateTimer <= 1 || doll.m_stateTimer >= 90 || (doll.m_age - 1) % 20 >= 10) continue;
        EXPECT_GT(pixelsLike(kMarker, doll.m_targetX, doll.m_targetY, 15, 40), 20) << "marker of doll " << i;
        ++markers;
    }
    EXPECT_GT(markers, 0);
    playUntil([&] { return first.m_stateTimer == 96; });
    save("pelune_bombing_blast.bmp");
    ASSERT_FALSE(lasers().empty());
    // The blast burns red over its landing spot (a box, so a spot near the field's edge counts too).
    const CLaser& blast = *lasers().front();
    int red = 0, seen = 0;
    for (int y = int(blast.m_y) - 70; y <= int(blast.m_y) + 30; ++y)
        for (int x = int(blast.m_x) - 20; x <= int(blast.m_x) + 20; ++x) {
            if (x < 0 || y < 0 || x >= 480 || y >= 480) continue;
            const std::uint32_t p = platform::screen().row(y)[x];
            red += int(p >> 16 & 255) > int(p >> 8 & 255) + 60;
            ++seen;
        }
    EXPECT_GT(red, seen / 5) << "the blast is red over its landing spot";
}

TEST_F(PeluneLook, OnExtraTheWitchVisitsAndPeluneAddsGreenWedges) {
    startPlay(4);
    ASSERT_NE(IntruderBoss, nullptr);
    CKasrinEx& witch = *IntruderBoss;
    witch.m_doorBreakTime = 1;  // the door is long gone
    witch.m_x = 300;
    witch.m_y = -60;
    witch.m_state = IntruderWaiting;
    witch.m_stateTimer = 50;
    begin(PeluneIntruderVisit);
    witch.CallIn(1, 1);
    playUntil([&] { return boss_->m_stateTimer == 300; });
    save("pelune_visit.bmp");
    EXPECT_EQ(witch.m_vy, 0) << "the witch stands and fires";
    EXPECT_STREQ(boss_->GetAnim().wanted(), "RightStop");
    int green = 0;
    for (CTama* wedge : bulletsOfKind(TamaWedge)) green += std::string(wedge->GetAnim().wanted()) == "green";
    EXPECT_GT(green, 40);
    EXPECT_GT(pixelsLike(kDress, boss_->m_x, boss_->CentreY(), 20, 30), 40) << "she stands in view";
}

}  // namespace
}  // namespace bosstest
