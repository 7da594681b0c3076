// The witch and the intruder on real stages with the shipped pictures, drawn
// as the game draws them: her circles, each of her attacks, the intruder's
// door laser, warning mark and dash. The checks are about legibility (her
// stars stand out from the ground, beams are drawn where they hit, the poses
// come from the right rows). With KESMARU_LOOK_DIR set, the frames are also
// saved there as BMP files to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/find_enemy.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "boss_stage_fixture.h"
#include "bosses/kasrin_last.h"
#include "platform/image.h"
#include "kasrin_fixture.h"
#include "objects/enemy_factory.h"
#include "objects/player.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "platform/text.h"
#include "platform/timer.h"
#include "support/pass_drawing.h"
#include "world/resources.h"

namespace bosstest {
namespace {

namespace fs = std::filesystem;

// Stage file 01.dat: the picture, rows 1-12 clean and the rest dirty, the player
// at the bottom left, then the records (type, x / 10, y / 10, text).
std::string lookStage(const std::string& picture, const std::string& records) {
    std::string bytes = {2, 4, 'l', 'o', 'o', 'k', char(picture.size())};
    bytes += picture;
    bytes += char(0);
    for (int row = 0; row < 30; ++row)
        for (int column = 0; column < 30; ++column) bytes += char(row == 0 ? CellWall : row <= 12 ? CellClean : CellDirty);
    bytes += char(6);
    bytes += char(46);
    return bytes + records;
}

class KasrinLook : public BossStage<KasrinTest> {
protected:
    KasrinLook() : BossStage("kasrinlook", {"img", "wav", "font"}) {
        testsupport::writeFile(folder_ / "stage/text.txt", "//stage2\n//break\n//stage2end\n//break\n");
        state_.livePlay = true;
        state_.lives = 99;
    }
    // The stage file played as the second stage (index 1) at the difficulty.
    void startPlay(const std::string& stageFile, int difficulty) {
        testsupport::writeFile(folder_ / "stage/01.dat", stageFile);
        BossStage::startPlay(1, difficulty);
    }
    CKasrin* kasrin() const { return testsupport::findEnemy<CKasrin>(); }
    // Bullets of the sheet on the field, away from its edges.
    static std::vector<CTama*> onField(int kind) {
        std::vector<CTama*> found;
        for (CTama* bullet : bulletsOfKind(kind))
            if (bullet->m_state == 0 && !bullet->m_swept && bullet->m_x > 8 && bullet->m_x < 472 &&
                bullet->CentreY() > 24 && bullet->CentreY() < 472)
                found.push_back(bullet);
        return found;
    }
    // Her stars readable: nearly every one stands out clearly from the ground under it.
    void expectReadable(const std::vector<CTama*>& stars, const char* what) {
        ASSERT_GT(stars.size(), 3u) << what;
        int readable = 0;
        for (CTama* star : stars) readable += standsOut(star->m_x, star->CentreY(), 2) >= 60;
        EXPECT_GE(readable * 10, int(stars.size()) * 9) << what << ": " << readable << " of " << stars.size();
    }

};

const std::string kKasrinRecord = {char(StageKasrin), 24, 30, 1, '2'};

TEST_F(KasrinLook, CirclesAndStarBurstReadOnTheGround) {
    startPlay(lookStage("stage1.png", kKasrinRecord), 2);
    CKasrin* boss = kasrin();
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->m_circleCount, 3);
    passes(150);
    save("kasrin_circles.bmp");
    for (int i = 0; i < boss->m_circleCount; ++i) {
        const CMagicCircle& circle = boss->m_circles[std::size_t(i)];
        EXPECT_GE(standsOut(circle.m_x, circle.CentreY(), 6), 60) << "circle " << i << " is not drawn";
    }
    expectReadable(onField(TamaLittleStar), "the circles' stars");
    EXPECT_TRUE(boss->GetAnim().currentName().find("Walk") != std::string_view::npos) << boss->GetAnim().currentName();

    boss->m_state = KasrinStarBurst;
    boss->m_stateTimer = 0;
    boss->SetCirclesState(CircleShrinking);
    passes(62);
    save("kasrin_star_burst.bmp");
    std::vector<CTama*> burst;
    for (CTama* star : onField(TamaLittleStar))
        if (star->m_minVx >= 0) burst.push_back(star);
    expectReadable(burst, "the star burst");
}

TEST_F(KasrinLook, MagicBulletsAndTheirLasersAreDrawnWhereTheyHit) {
    setCleaningRate(0);
    startPlay(lookStage("stage1.png", kKasrinRecord), 4);  // Extra: coloured lasers as the ground gets clean
    CKasrin* boss = kasrin();
    ASSERT_NE(boss, nullptr);
    for (int i = 0; i < 30 * 30 * 7 / 10; ++i) stageMap->cells[std::size_t(i)] = CellClean;  // 70 %
    boss->m_state = KasrinMagicBullets;
    boss->m_stateTimer = 239;  // the volley of frame 240 goes to random points of the bottom edge
    boss->SetCirclesState(CircleShrinking);
    passes(50);
    save("kasrin_magic_bullets.bmp");
    // They wait on the bottom edge, half of each showing.
    const std::vector<CTama*> magic = bulletsOfKind(TamaCircle);
    ASSERT_EQ(magic.size(), 6u);
    for (CTama* bullet : magic) {
        EXPECT_DOUBLE_EQ(bullet->CentreY(), 480);
        if (bullet->m_x > 8 && bullet->m_x < 330) {  // the barrier gauge covers the right of the bottom edge
            EXPECT_GE(standsOut(bullet->m_x, 474, 5), 60) << bullet->m_x;
        }
    }
    passes(150);  // the lasers fire at age 80 and are fully grown 52 frames later
    save("kasrin_magic_lasers.bmp");
    const std::vector<CLaser*> beams = lasers();
    ASSERT_FALSE(beams.empty());
    int coloured = 0;
    for (CLaser* beam : beams) {
        if (beam->GetWidthFactor() < 1) continue;
        coloured += beam->m_colorB != 0 || beam->m_colorG == 0;
        // 150 pixels up the beam from its bullet.
        const double x = beam->m_x + 150 * std::cos(beam->GetAngle());
        const double y = beam->m_y + 150 * std::sin(beam->GetAngle());
        if (x < 0 || x >= 480 || y < 0 || y >= 480) continue;
        EXPECT_GT(luma(pixel(int(x), int(y))), luma(groundAt(int(x), int(y))) + 25) << "a beam is not drawn";
    }
    EXPECT_GT(coloured, 0) << "at 70 % some lasers are red or blue";
}

TEST_F(KasrinLook, TheLargeLaserIsDrawnAlongItsAxisAndSheHoldsHerPose) {
    startPlay(lookStage("stage1.png", kKasrinRecord), 1);
    CKasrin* boss = kasrin();
    ASSERT_NE(boss, nullptr);
    boss->m_state = KasrinBigLaser;
    boss->m_stateTimer = 0;
    boss->SetCirclesState(CircleShrinking);
    passes(100);
    save("kasrin_laser_aim.bmp");
    EXPECT_EQ(boss->GetAnim().currentName().substr(boss->GetAnim().currentName().size() - 2), "K2");
    int entrance = 0;
    while (lasers().empty() || lasers().front()->GetWidthFactor() < 1) {
        pass(false);
        entrance += state_.mode == int(GameMode::BossEntrance);
        ASSERT_LT(boss->m_stateTimer, 400);
    }
    EXPECT_GT(entrance, 0) << "the boss entrance opened the laser";
    passes(10);
    save("kasrin_big_laser.bmp");
    const CLaser& beam = *lasers().front();
    const std::string_view pose = boss->GetAnim().currentName();
    EXPECT_NE(pose.find('K'), std::string_view::npos) << pose;
    for (int distance : {80, 160, 240}) {
        const double x = beam.m_x + distance * std::cos(beam.GetAngle());
        const double y = beam.m_y + distance * std::sin(beam.GetAngle());
        if (x < 0 || x >= 480 || y < 0 || y >= 480) continue;
        EXPECT_GT(luma(pixel(int(x), int(y))), luma(groundAt(int(x), int(y))) + 25) << distance;
    }
}

TEST_F(KasrinLook, TheIntruderBlastsTheDoorWarnsAndDashes) {
    // The puppeteer's shrine at Extra (her record makes it her stage; her class may not be in the game).
    const std::string pelune = {char(StagePelune), 36, 30, 1, '3'};
    startPlay(lookStage("stage3_0.png", pelune), 4);
    ASSERT_NE(IntruderBoss, nullptr);
    CKasrinEx& intruder = *IntruderBoss;
    while (intruder.m_doorBreakTime == 0 || player->m_age < intruder.m_doorBreakTime - 40) {
        pass(false);
        ASSERT_LT(player->m_age, 2000);
    }
    passes(1);
    save("intruder_door_shakes.bmp");
    EXPECT_GE(standsOut(112, 200, 4), 25) << "the beam comes out of the door";
    while (player->m_age < intruder.m_doorBreakTime + 12) pass(false);
    passes(1);
    save("intruder_door_flies.bmp");
    EXPECT_GE(standsOut(112, 176 + 13 * 10 - 40, 8), 40) << "the door flies down";
    while (intruder.m_state == IntruderBreakingDoor) pass(false);
    while (intruder.m_stateTimer < 10 || (intruder.m_stateTimer + 1) % 8 >= 4) pass(false);
    passes(1);
    save("intruder_warning.bmp");
    EXPECT_GE(standsOut(112, 10, 6), 60) << "the warning mark blinks above her";
    while (intruder.m_stateTimer < intruder.m_dashDelay + 12) pass(false);
    passes(1);
    save("intruder_dash.bmp");
    EXPECT_EQ(intruder.GetAnim().set(), &animSet(kKasrinDashSheet));
    EXPECT_EQ(intruder.GetAnim().currentName().substr(0, 5), "Front");
    EXPECT_GE(standsOut(intruder.m_x, intruder.CentreY(), 10), 60) << "she is drawn";
    expectReadable(onField(TamaStar), "the dash stars");

    // The puppeteer's call: down through the doorway, a beam to the right, facing it.
    while (intruder.m_state != IntruderWaiting || intruder.m_stateTimer < 2) pass(false);
    intruder.CallIn(1, 1);
    while (intruder.m_state != IntruderVisiting || intruder.m_stateTimer < 40) {
        pass(false);
        ASSERT_LT(player->m_age, 6000);
    }
    while (lasers().empty() || lasers().front()->GetWidthFactor() < 1) pass(false);
    passes(1);
    save("intruder_visit.bmp");
    EXPECT_EQ(intruder.m_y, 242);
    EXPECT_EQ(intruder.GetAnim().currentName().substr(0, 5), "LeftK");
    EXPECT_TRUE(intruder.GetAnim().flip()) << "mirrored to face her beam on the right";
    EXPECT_GT(luma(pixel(400, int(intruder.CentreY()))), luma(groundAt(400, int(intruder.CentreY()))) + 25);
}

// --- The warning marks above the barrier gauge ---

// Pixels of the 70 x 20 warning picture (the digit font's area at 100, 25) that the
// screen shows with the mark centred on (x, y), and how many the picture has.
struct MarkPixels {
    int shown = 0, opaque = 0;
};
MarkPixels markPixels(int x, int y) {
    MarkPixels count;
    const platform::Surface* font = platform::imageSurface(game->images.digitFont);
    if (!font) return count;
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 70; ++column) {
            const std::uint32_t mark = font->row(25 + row)[100 + column];
            if ((mark >> 24) == 0) continue;
            ++count.opaque;
            const std::uint32_t seen = platform::screen().row(y - 10 + row)[x - 35 + column];
            count.shown += (seen & 0xFFFFFF) == (mark & 0xFFFFFF);
        }
    return count;
}

// The barrier gauge covers the bottom edge's right part (340-480 x 446-478) while the
// player is not in that corner: every pixel of each mark shows all the same.
TEST_F(KasrinLook, WarningMarksShowAboveTheBarrierGauge) {
    struct MarkCase {
        const char* what;
        std::function<void()> place;
        std::vector<int> xs;  // the marks' middles on the bottom edge (y 470)
    };
    const MarkCase cases[] = {
        {"the intruder's warning under the player",
         [] {
             auto* intruder = new CKasrinEx();
             ASSERT_TRUE(AddEnemy(intruder, 400, 600, ""));
             intruder->m_state = IntruderDashing;
             intruder->m_stateTimer = 0;
             intruder->m_dashSide = DashUp;  // from below, where she is
         },
         {400}},
        {"the last boss's finale marks",
         [] {
             auto* witch = new CKasrinLast();
             ASSERT_TRUE(AddEnemy(witch, 240, kLastFinaleY, "0"));
             witch->m_state = LastFinaleApproach;
             witch->m_stateTimer = 0;
             witch->m_vx = witch->m_vy = 0;  // at her point: the marks blink
         },
         {40, 120, 200, 280, 360, 440}},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.what);
        startPlay(lookStage("stage1.png", ""), 1);
        player->m_x = 400;  // above the gauge's corner: the gauge stays up
        player->m_y = 430;
        passes(60);
        ASSERT_EQ(state_.gaugeSlide, 0) << "the gauge is shown";
        c.place();
        pass(false);  // the set-up: the marks blink from the next frame on
        pass(true);
        save("warning_marks.bmp");
        for (int x : c.xs) {
            const MarkPixels mark = markPixels(x, 470);
            ASSERT_GT(mark.opaque, 100);
            EXPECT_EQ(mark.shown, mark.opaque) << "the mark at x " << x;
        }
        ClearObjectTables();
    }
}

}  // namespace
}  // namespace bosstest
