// The swordswoman on her garden stage with the shipped pictures, drawn as the
// game draws it: her bushes, each of her attacks, her phantom's and her
// double's. The checks are about legibility (bullets stand out from the
// ground, the beams and the cutting line are drawn where they hit, the
// slow-motion flash shows, the double is half transparent, the poses come
// from the right rows and face the right way). With KESMARU_LOOK_DIR set,
// the frames are also saved there as BMP files to be looked at.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/find_enemy.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "objects/enemy_factory.h"
#include "objects/items.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "platform/text.h"
#include "platform/timer.h"
#include "support/pass_drawing.h"
#include "support/test_support.h"
#include "boss_stage_fixture.h"
#include "world/resources.h"
#include "zenkira_fixture.h"

namespace bosstest {
namespace {

namespace fs = std::filesystem;

class ZenkiraLook : public BossStage<ZenkiraTest> {
protected:
    ZenkiraLook() : BossStage("zenkiralook") {
        state_.livePlay = true;
        state_.practice = true;
        state_.lives = 99;
    }
    // Her stage at the difficulty, in play, the player out of harm's way; the
    // first drawn frame is kept as the ground the bullets are compared with.
    void startPlay(int difficulty) {
        BossStage::startPlay(kBushStage, difficulty);
        if (HasFatalFailure()) return;
        boss_ = zenkira();
        ASSERT_NE(boss_, nullptr);
    }
    // Stage-play passes until her state or the frame in it is reached (entrances pass by).
    void playUntil(const CZenkiraBase& who, int state, int frame) {
        for (int i = 0; i < 3000 && !(who.m_state == state && who.m_stateTimer >= frame); ++i) pass(false);
        ASSERT_EQ(who.m_state, state);
        pass(true);
    }
    static CZenkira* zenkira() { return testsupport::findEnemy<CZenkira>(); }
    // Bullets on the sheet, on the field away from its edges and from the side panel's gauge.
    static std::vector<CTama*> onField(int kind) {
        std::vector<CTama*> found;
        for (CTama* bullet : bulletsOfKind(kind))
            if (bullet->m_state == 0 && !bullet->m_swept && bullet->m_x > 8 && bullet->m_x < 472 &&
                bullet->CentreY() > 24 && bullet->CentreY() < 440 && !isItem(*bullet))
                found.push_back(bullet);
        return found;
    }
    static bool isItem(const CTama& bullet) { return bullet.m_behavior == ItemBehavior; }
    // Bullets readable: nearly every one stands out clearly from the ground under it.
    void expectReadable(const std::vector<CTama*>& bullets, const char* what, int least = 4) {
        ASSERT_GE(int(bullets.size()), least) << what;
        int readable = 0;
        for (CTama* bullet : bullets) readable += standsOut(bullet->m_x, bullet->CentreY(), 2) >= 60;
        EXPECT_GE(readable * 10, int(bullets.size()) * 9) << what << ": " << readable << " of " << bullets.size();
    }
    // The boss's pose now shown.
    static std::string pose(const CGameObject& who) { return std::string(who.GetAnim().currentName()); }
    // Ready for an attack: standing at (x, y), her wandering cut short.
    void placeFor(CZenkiraBase& who, double x, double y, int state) {
        who.m_x = x;
        who.m_y = y;
        startState(who, state);
    }

    CZenkira* boss_ = nullptr;
};

TEST_F(ZenkiraLook, SheHerPhantomAndTheThreeBushesStandInTheGarden) {
    startPlay(1);
    passes(40);
    save("zenkira_garden.bmp");
    const std::vector<std::uint32_t> withBushes = platform::screen().pixels;
    EXPECT_GE(standsOut(boss_->m_x, boss_->CentreY(), 8), 60) << "she is drawn";
    // Without the bushes their places show the bare ground.
    for (Bush& bush : bushes) bush.intact = false;
    boss_->m_x = 60;
    boss_->m_y = 300;
    pass(true);
    for (const Bush& bush : bushes) {
        int changed = 0;
        for (int y = bush.y - 40; y < bush.y - 8; y += 4)
            for (int x = bush.x - 32; x < bush.x + 32; x += 4)
                changed += std::abs(luma(pixel(x, y)) - luma(withBushes[std::size_t(y) * 640 + std::size_t(x)])) > 30;
        EXPECT_GE(changed, 20) << "the bush at " << bush.y << " was drawn over its ground";
    }
    const CHanYuurei& phantom = boss_->m_phantom;
    EXPECT_GE(standsOut(phantom.m_x, phantom.CentreY() - phantom.GetAnim().lift(), 6), 60) << "the phantom floats";
    EXPECT_EQ(pose(phantom), "Yurei");
}

TEST_F(ZenkiraLook, TheRingsCloseInFromAfar) {
    startPlay(2);
    placeFor(*boss_, 360, 200, ZenkiraRings);
    playUntil(*boss_, ZenkiraRings, 70);
    save("zenkira_rings.bmp");
    std::vector<CTama*> rings;
    for (CHansya* bullet : bulletsOf<CHansya>())
        if (bullet->m_x > 8 && bullet->m_x < 472 && bullet->CentreY() > 24 && bullet->CentreY() < 440)
            rings.push_back(bullet);
    expectReadable(rings, "the rings");
    EXPECT_EQ(pose(*boss_).find("Wait") != std::string::npos, true) << pose(*boss_);
}

TEST_F(ZenkiraLook, TheSwordFanThrowsWedgesSideways) {
    startPlay(3);
    placeFor(*boss_, 240, 200, ZenkiraSwordFan);
    playUntil(*boss_, ZenkiraSwordFan, 45);
    save("zenkira_sword_fan.bmp");
    expectReadable(onField(TamaWedge), "the sword fan's wedges");
    EXPECT_EQ(pose(*boss_), "FrontSlashLast") << "facing the player below her";
}

TEST_F(ZenkiraLook, TheSeedLineAndItsBurst) {
    startPlay(3);
    placeFor(*boss_, 60, 420, ZenkiraSeedLine);
    playUntil(*boss_, ZenkiraSeedLine, 25);
    save("zenkira_seeds.bmp");
    expectReadable(onField(TamaSmall), "the seeds", 5);
    EXPECT_EQ(pose(*boss_).substr(0, 4), "Left") << "the player is more to the side than below";
    EXPECT_TRUE(boss_->GetAnim().flip()) << "the sideways art faces left: mirrored to face right";
    for (int i = 0; i < 30; ++i) pass(false);
    pass(true);
    save("zenkira_seed_burst.bmp");
    expectReadable(onField(TamaWedge), "the burst wedges", 5);
}

TEST_F(ZenkiraLook, TheAdvancingBeamIsDrawnWhereItHits) {
    startPlay(1);
    placeFor(*boss_, 240, 150, ZenkiraAdvancingBeam);
    playUntil(*boss_, ZenkiraAdvancingBeam, 80);
    save("zenkira_advancing_beam.bmp");
    ASSERT_NE(boss_->m_slashLaser, nullptr);
    const CLaser& beam = *boss_->m_slashLaser;
    EXPECT_GE(standsOut(beam.m_x, beam.m_y, 3), 40) << "the beam's middle is drawn";
    EXPECT_GE(standsOut(beam.m_x + 30 * std::cos(beam.GetAngle() + kPi / 2),
                        beam.m_y + 30 * std::sin(beam.GetAngle() + kPi / 2), 3),
              25)
        << "and across its width";
    // The outer glow, beyond the white core, carries the beam's green: greener than the
    // ground just beyond the beam on the same line.
    auto across = [&](double d) {
        return pixel(int(beam.m_x + d * std::cos(beam.GetAngle() + kPi / 2)),
                     int(beam.m_y + d * std::sin(beam.GetAngle() + kPi / 2)));
    };
    auto greenness = [](std::uint32_t p) { return int(p >> 8 & 255) - int(p >> 16 & 255); };
    EXPECT_GT(greenness(across(30)), greenness(across(60)) + 20) << std::hex << across(30) << " " << across(60);
    EXPECT_EQ(pose(*boss_), "FrontSlashLast");
}

TEST_F(ZenkiraLook, TheQuickDrawFlashesTheFieldThenCutsAcrossIt) {
    startPlay(2);
    const double line = player->CentreY();
    placeFor(*boss_, 438, line + 48, ZenkiraQuickDraw);  // where her walk to the right edge ends
    // Reflecting wedges on her path, as a fight leaves them.
    for (int i = 0; i < 8; ++i) {
        auto* wedge = new CHansya(80 + 40 * i, line - 5, 0, 0.01, nullptr, TamaWedge);
        wedge->SetAnimFull("orange", 0, 1, false);
        AddBullet(wedge);
    }
    SlowMotionOn();
    for (int i = 0; i < 12; ++i) pass(false);
    pass(true);
    save("zenkira_quickdraw_stance.bmp");
    EXPECT_EQ(pose(*boss_), "LeftQuickDraw");
    EXPECT_FALSE(boss_->GetAnim().flip()) << "at the right edge she faces left, across the field";
    EXPECT_GE(standsOut(240, 60, 6), 30) << "the slow-motion flash covers the field";
    playUntil(*boss_, ZenkiraCut, 6);
    save("zenkira_quickdraw_cut.bmp");
    EXPECT_EQ(boss_->m_x, 42) << "the mirrored x, her cell at the left edge";
    ASSERT_NE(boss_->m_slashLaser, nullptr);
    for (int x : {120, 240, 360}) EXPECT_GE(standsOut(x, line, 2), 60) << "the cutting line at " << x;
    EXPECT_TRUE(bulletsOf<CHansya>().empty()) << "every wedge on her path shattered";
    expectReadable(onField(TamaWedge), "the red shards", 8);
    EXPECT_EQ(pose(*boss_), "LeftQuickDrawLast");
    EXPECT_FALSE(boss_->GetAnim().flip()) << "she ends facing the way she dashed, her back to the cut";
}

TEST_F(ZenkiraLook, TheBushesCutByADashBlinkAndLeaveDirt) {
    startPlay(1);
    placeFor(*boss_, 440, 240 - 10 + 48, ZenkiraCut);
    boss_->m_vx = -400;  // the dash that brought her across the middle bush
    boss_->m_stateTimer = 0;
    pass(false);
    pass(false);
    pass(true);
    save("zenkira_bush_cut.bmp");
    EXPECT_FALSE(bushes[1].intact);
    EXPECT_EQ(stageMap->cell(18, 13), CellDirty) << "its ground is dirt now";
    for (int i = 0; i < 50; ++i) pass(false);
    pass(true);
    save("zenkira_bush_gone.bmp");
    EXPECT_GE(standsOut(296, 216, 6), 40) << "the cut bush is gone";
    EXPECT_LT(standsOut(280, 72, 6), 20) << "the others stand";
}

TEST_F(ZenkiraLook, TheDashOutAndBackLeavesALineAcrossTheField) {
    startPlay(3);
    placeFor(*boss_, 300, 300, ZenkiraOutAndBack);
    playUntil(*boss_, ZenkiraOutAndBack, 95);
    save("zenkira_out_waiting.bmp");
    EXPECT_TRUE(state_.slowMotion);
    EXPECT_TRUE(boss_->IsOffScreen(0));
    playUntil(*boss_, ZenkiraCutAfterReturn, 8);
    save("zenkira_back_in.bmp");
    EXPECT_GE(standsOut(boss_->m_x, boss_->CentreY(), 8), 60) << "she is back on the field";
    std::vector<CLaser*> line = lasers();
    ASSERT_EQ(line.size(), 1u);
    EXPECT_GE(standsOut(240, line[0]->m_y, 2), 60) << "the cutting line crosses the middle";
}

TEST_F(ZenkiraLook, ThePhantomsBarrageAndShots) {
    startPlay(3);
    CHanYuurei& phantom = boss_->m_phantom;
    phantom.SetMode(PhantomAttacking);
    phantom.m_state = 1;
    phantom.m_stateTimer = 0;
    for (int i = 0; i < 400 && phantom.m_state != 2; ++i) {
        boss_->m_state = ZenkiraWander;  // she keeps wandering meanwhile
        boss_->m_stateTimer = 0;
        pass(false);
    }
    ASSERT_EQ(phantom.m_state, 2);
    for (int i = 0; i < 150; ++i) {
        boss_->m_stateTimer = 0;
        pass(false);
    }
    pass(true);
    save("zenkira_phantom_barrage.bmp");
    EXPECT_GE(standsOut(240, 10, 8), 40) << "the phantom at the top";
    expectReadable(onField(TamaSmall), "the barrage", 8);
}

TEST_F(ZenkiraLook, HerDoubleIsHalfTransparentAndFightsBesideHer) {
    startPlay(2);
    CHanYuurei& twin = boss_->m_phantom;
    twin.SetMode(PhantomAttacking);
    twin.m_x = 120;
    twin.m_y = 200;
    twin.SetMode(PhantomDouble);
    placeFor(*boss_, 360, 200, ZenkiraSwordFan);
    placeFor(twin, 120, 200, ZenkiraSeedLine);
    playUntil(*boss_, ZenkiraSwordFan, 20);
    save("zenkira_double.bmp");
    EXPECT_EQ(twin.GetAnim().set(), &animSet(kZenkiraSheet));
    EXPECT_EQ(twin.GetAnim().blendParam(), 128);
    const int her = standsOut(boss_->m_x, boss_->CentreY() - 10, 4);
    const int double_ = standsOut(twin.m_x, twin.CentreY() - 10, 4);
    EXPECT_GE(double_, 20) << "the double is drawn";
    EXPECT_LT(double_, her) << "and fainter than she is";
}

}  // namespace
}  // namespace bosstest
