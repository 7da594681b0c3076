// The magician on her real stage with the shipped pictures, drawn as the game
// draws them: the rest's magic circles and beams, each attack, the picture
// under her feet, the pose with the boss entrance, the white-out, the
// familiars, and the intruder she calls in on Extra. The checks are about
// legibility (her bullets stand out from the stone, beams are drawn where
// they are, the poses come from the right rows). With KESMARU_LOOK_DIR set,
// the frames are also saved there as BMP files to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/input.h"
#include "boss_stage_fixture.h"
#include "moribel_fixture.h"
#include "support/find_enemy.h"
#include "objects/player.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/text.h"
#include "platform/timer.h"
#include "support/pass_drawing.h"
#include "world/dialog.h"
#include "world/resources.h"
#include "world/stage_map.h"

namespace bosstest {
namespace {

namespace fs = std::filesystem;

class MoribelLook : public BossStage<MoribelTest> {
protected:
    MoribelLook() : BossStage("moribellook", {"img", "wav", "font"}) {
        state_.livePlay = true;
        state_.lives = 99;
        testsupport::writeFile(folder_ / "stage/text.txt", "//stage5\n//break\n//stage5end\n//break\n");
        const std::string stage = testsupport::readFile(testsupport::dataDir() / "stage/04.dat");
        testsupport::writeFile(folder_ / "stage/04.dat", stage);
    }
    // Her stage (index 4) from its start, the player out of harm's way.
    void startPlay(int difficulty) {
        BossStage::startPlay(4, difficulty);
        if (HasFatalFailure()) return;
        boss_ = testsupport::findEnemy<CMoribel>();
        ASSERT_NE(boss_, nullptr);
    }
    // Passes (through any boss entrance) until her state's frame t has run; the last one drawn.
    void untilFrame(int t) {
        while (boss_->m_stateTimer < t - 1 || state_.mode != int(GameMode::StagePlay)) pass(false);
        pass(true);
    }
    // Puts her into an attack as if she had chosen it.
    void attack(int state) {
        boss_->m_state = state;
        boss_->m_stateTimer = 0;
        boss_->m_glow = 0;
    }
    static bool onField(const CGameObject& object) {
        return object.m_x > 8 && object.m_x < 472 && object.CentreY() > 24 && object.CentreY() < 440;
    }
    // Live bullets of the table among `found` that are on the field and not swept.
    static std::vector<CTama*> visible(const std::vector<CTama*>& found) {
        std::vector<CTama*> kept;
        for (CTama* bullet : found)
            if (bullet->m_state == 0 && !bullet->m_swept && onField(*bullet)) kept.push_back(bullet);
        return kept;
    }
    // Nearly every one of them stands out clearly from the ground under it.
    void expectReadable(const std::vector<CTama*>& bullets, const char* what, std::size_t atLeast = 4) {
        ASSERT_GE(bullets.size(), atLeast) << what;
        int readable = 0;
        for (CTama* bullet : bullets) readable += standsOut(bullet->m_x, bullet->CentreY(), 2) >= 60;
        EXPECT_GE(readable * 10, int(bullets.size()) * 9) << what << ": " << readable << " of " << bullets.size();
    }
    // A beam is drawn where it lies: points along it on the field are brighter than the ground.
    // Returns how many points lay on the field.
    int expectBeamDrawn(const CLaser& beam, std::initializer_list<int> distances) {
        int checked = 0;
        for (int distance : distances) {
            const double x = beam.m_x + distance * std::cos(beam.GetAngle());
            const double y = beam.m_y + distance * std::sin(beam.GetAngle());
            if (x < 0 || x >= 480 || y < 0 || y >= 440) continue;
            ++checked;
            EXPECT_GT(luma(pixel(int(x), int(y))), luma(groundAt(int(x), int(y))) + 25) << "a beam is not drawn";
        }
        return checked;
    }

    CMoribel* boss_ = nullptr;
};

TEST_F(MoribelLook, TheRestsMagicCirclesTurnAroundHerWithTheirBeamsAndBursts) {
    startPlay(1);
    untilFrame(200);  // the first ring at full width, its burst out, the second growing
    save("moribel_rest_circles.bmp");
    const std::vector<CNon_Directional*> circles = bulletsOfType<CNon_Directional>();
    ASSERT_EQ(circles.size(), 10u);
    int fullBeams = 0, beamPoints = 0;
    for (CNon_Directional* circle : circles) {
        if (circle->m_laser->GetWidthFactor() < 1) continue;
        ++fullBeams;
        EXPECT_GE(standsOut(circle->m_circle->m_x, circle->m_circle->CentreY(), 4), 60) << "its circle is drawn";
        beamPoints += expectBeamDrawn(*circle->m_laser, {60, 140, 220});
    }
    EXPECT_EQ(fullBeams, 5) << "the first ring";
    EXPECT_GT(beamPoints, 6);
    expectReadable(visible(plainBulletsOfKind(TamaSmall)), "the circles' bursts");
    EXPECT_STREQ(boss_->GetAnim().wanted(), "Front");
}

// The picture alone on a black screen: how far from its middle it reaches at each size.
TEST_F(MoribelLook, ThePictureUnderHerIsDrawnAtItsGlowsSizeBetweenHerCentreAndFeet) {
    startPlay(1);
    const double cx = int(boss_->m_x), cy = (int(boss_->CentreY()) + int(boss_->m_y)) / 2;
    struct Case {
        int glow;
        double radius;  // half the drawn picture; 0: not drawn
    };
    const Case cases[] = {{255, 822 * 0.3 / 2}, {1000, 822 * 0.3 / 2}, {51, 822 * 0.2 / 2}, {0, 0}, {-300, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glow);
        platform::clearScreen();
        state_.drawThisFrame = true;
        boss_->m_glow = c.glow;
        boss_->Draw();
        drawQueue.discard();  // her sprite stays out of the measure
        double reach = 0, lit = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 480; ++x)
                if (luma(pixel(x, y)) > 30) {
                    reach = std::max(reach, std::hypot(x - cx, y - cy));
                    ++lit;
                }
        if (c.radius == 0) {
            EXPECT_EQ(lit, 0) << "no picture";
            continue;
        }
        if (c.glow == 255) save("moribel_picture_alone.bmp");
        EXPECT_LE(reach, c.radius * std::sqrt(2.0) + 2) << "within its square";
        EXPECT_GE(reach, c.radius * 0.8) << "its rings reach out near its edge";
        EXPECT_GT(lit, c.radius * c.radius * 0.05) << "more than a few lines";
    }
}

TEST_F(MoribelLook, SpiralShotsCircleAndFlyOff) {
    startPlay(2);
    attack(MoribelSpirals);
    untilFrame(200);
    save("moribel_spirals.bmp");
    expectReadable(visible(bulletsOfKind(TamaWedge)), "the spiral shots");
}

TEST_F(MoribelLook, LaserRingsSlideOutWithTheirRings) {
    startPlay(1);
    attack(MoribelLaserRings);
    untilFrame(38);
    save("moribel_laser_rings.bmp");
    expectReadable(visible(plainBulletsOfKind(TamaSmall)), "the rings");
    int beams = 0;
    for (CLaser* beam : lasers()) {
        if (!onField(*beam) || beam->GetWidthFactor() < 1) continue;
        ++beams;
        const double a = beam->GetAngle();
        EXPECT_GE(standsOut(beam->m_x + 30 * std::cos(a), beam->m_y + 30 * std::sin(a), 2), 60)
            << "a sliding laser is drawn along itself";
    }
    EXPECT_GT(beams, 3);
    untilFrame(110);
    save("moribel_laser_rings_dash.bmp");
    expectReadable(visible(plainBulletsOfKind(TamaMiddle)), "the small rings");
    const bool sideways = std::fabs(boss_->m_vy) < std::fabs(boss_->m_vx);
    EXPECT_EQ(boss_->GetAnim().currentName(), sideways ? (boss_->m_vx >= 0 ? "Right" : "Left") : "Back")
        << "she faces her dash";
}

TEST_F(MoribelLook, RainFromTheEdgesAndDriftingRings) {
    startPlay(2);
    attack(MoribelEdgeRain);
    untilFrame(300);
    save("moribel_edge_rain.bmp");
    expectReadable(visible(plainBulletsOfKind(TamaBullet6)), "the rain");
}

TEST_F(MoribelLook, MercuryRingsFall) {
    startPlay(2);
    attack(MoribelMercury);
    untilFrame(140);
    save("moribel_mercury.bmp");
    std::vector<CTama*> ring;
    for (CMercuryPoison* body : bulletsOfType<CMercuryPoison>())
        for (auto& bullet : body->m_ring) ring.push_back(bullet.get());
    expectReadable(visible(ring), "the mercury rings");
}

TEST_F(MoribelLook, BloomsBurstIntoGreenBullets) {
    startPlay(1);
    attack(MoribelBlooms);
    untilFrame(80);
    save("moribel_blooms.bmp");
    std::vector<CTama*> blooms;
    for (CTama* bullet : plainBulletsOfKind(TamaBig)) blooms.push_back(bullet);
    expectReadable(visible(blooms), "the blooms", 2);
    expectReadable(visible(plainBulletsOfKind(TamaSmall)), "the bloom shards");
}

TEST_F(MoribelLook, FountainAndDrops) {
    startPlay(2);
    attack(MoribelFountain);
    untilFrame(120);
    save("moribel_fountain.bmp");
    std::vector<CTama*> jets, drops;
    for (CTama* bullet : plainBulletsOfKind(TamaBullet6))
        (std::string_view(bullet->GetAnim().wanted()) == "aqua" ? jets : drops).push_back(bullet);
    expectReadable(visible(jets), "the fountain");
    expectReadable(visible(drops), "the drops");
}

TEST_F(MoribelLook, RingsAroundThePlayerThenTheWhiteOut) {
    startPlay(1);
    attack(MoribelRingsWhiteOut);
    untilFrame(200);
    save("moribel_rings.bmp");
    std::vector<CTama*> solid;  // the rings still fading in are faint on purpose
    for (CTama* bullet : visible(plainBulletsOfKind(TamaMiddle)))
        if (bullet->m_canHit) solid.push_back(bullet);
    expectReadable(solid, "the rings and their pieces");
    untilFrame(471);
    save("moribel_white_out.bmp");
    int white = 0, samples = 0;
    for (int y = 40; y < 440; y += 40)
        for (int x = 20; x < 470; x += 50) {
            ++samples;
            white += luma(pixel(x, y)) > 235;
        }
    EXPECT_GE(white * 10, samples * 9) << "the field is white at the peak";
    EXPECT_LT(luma(pixel(560, 240)), 235) << "the side panel is not";
}

TEST_F(MoribelLook, ThePoseOpensTheBossEntrance) {
    startPlay(1);
    boss_->m_state = MoribelPose;
    boss_->m_stateTimer = 0;
    boss_->m_nextPattern = MoribelBlooms;
    passes(3);
    EXPECT_EQ(boss_->GetAnim().currentName(), "test1");
    while (state_.mode != int(GameMode::BossEntrance)) pass(false);
    passes(12);
    save("moribel_pose_entrance.bmp");
    EXPECT_EQ(boss_->GetAnim().currentName(), "test1");
    while (state_.mode != int(GameMode::StagePlay)) pass(false);
    passes(2);
    EXPECT_EQ(boss_->m_state, MoribelBlooms);
    EXPECT_EQ(boss_->GetAnim().currentName(), "test2");
    EXPECT_GE(standsOut(boss_->m_x, boss_->CentreY(), 10), 60) << "she is drawn";
}

TEST_F(MoribelLook, TheFamiliarsAndTheirFire) {
    startPlay(4);
    attack(MoribelToTheTop);
    untilFrame(80);
    while (boss_->m_state != MoribelFamiliars || state_.mode != int(GameMode::StagePlay)) pass(false);
    untilFrame(200);
    save("moribel_familiars.bmp");
    const std::vector<CTama*> familiars = bulletsOfKind(TamaCircle);
    ASSERT_EQ(familiars.size(), 5u);
    for (CTama* familiar : familiars) EXPECT_GE(standsOut(familiar->m_x, familiar->CentreY(), 6), 60);
    expectReadable(visible(plainBulletsOfKind(TamaBullet6)), "the familiars' fire");
}

TEST_F(MoribelLook, OnExtraSheCallsTheIntruderInDuringHerRest) {
    startPlay(4);
    ASSERT_NE(IntruderBoss, nullptr);
    ASSERT_GT(state_.cleaningRate(), 40) << "her stage starts mostly clean";
    CKasrinEx& intruder = *IntruderBoss;
    while (boss_->m_stateTimer < 200) pass(false);
    pass(false);
    EXPECT_EQ(intruder.m_state, IntruderDashing);
    while (intruder.m_stateTimer < intruder.m_dashDelay + 10) pass(false);
    passes(1);
    save("moribel_intruder.bmp");
    EXPECT_GE(standsOut(intruder.m_x, intruder.CentreY(), 10), 60) << "the intruder is drawn";
}

// Her stage with the game's own script: the talk before the fight, the fight, and the talk
// after it once the ground is clean, pressing Z now and then; Extra adds its own lines.
TEST_F(MoribelLook, HerTalksBeforeAndAfterTheFightRunThrough) {
    const std::string script = testsupport::readFile(testsupport::dataDir() / "stage/text.txt");
    testsupport::writeFile(folder_ / "stage/text.txt", script);
    int introLines[2] = {0, 0};
    for (int run = 0; run < 2; ++run) {
        const int difficulty = run == 0 ? 1 : 4;
        SCOPED_TRACE(difficulty);
        LoadResources(false);
        state_.difficulty = difficulty;
        platform::seedRand(5);
        state_.startStage(4);
        ASSERT_FALSE(state_.fatalErrorRaised);
        ASSERT_EQ(state_.mode, int(GameMode::StageIntroDialog));
        int passCount = 0;
        auto talk = [&](GameMode mode) {
            bool guestSeen = false;
            while (state_.mode == int(mode)) {
                const bool drawn = passCount == 60;
                hold(passCount % 6 == 5 ? 0x10u : 0u, drawn);
                if (run == 0 && drawn) save("moribel_talk.bmp");
                ++passCount;
                guestSeen = guestSeen || CurrentDialog().faceRight.path.find("moribel") != std::string::npos;
                if (mode == GameMode::StageIntroDialog) {
                    introLines[run] = std::max(introLines[run], CurrentDialog().linesRead);
                }
                if (passCount > 3000) break;
            }
            return guestSeen;
        };
        EXPECT_TRUE(talk(GameMode::StageIntroDialog)) << "her face shows";
        EXPECT_EQ(state_.mode, int(GameMode::StageTitle));
        while (state_.mode == int(GameMode::StageTitle)) pass(false);
        ASSERT_EQ(state_.mode, int(GameMode::StagePlay));
        ASSERT_NE(boss_ = [] {
            for (auto& slot : enemyTable)
                if (auto* found = dynamic_cast<CMoribel*>(slot.get())) return found;
            return static_cast<CMoribel*>(nullptr);
        }(), nullptr);
        passes(100);
        // The ground swept clean: the talk after the fight, then the tally.
        for (auto& cell : stageMap->cells)
            if (cell != CellWall) cell = CellClean;
        pass(false);
        ASSERT_EQ(state_.mode, int(GameMode::StageClearDialog));
        EXPECT_TRUE(talk(GameMode::StageClearDialog));
        EXPECT_EQ(state_.mode, int(GameMode::StageClearTally));
        platform::clearInputScript();
    }
    EXPECT_GT(introLines[0], 5);
    EXPECT_GT(introLines[1], introLines[0]) << "Extra's own line";
}

}  // namespace
}  // namespace bosstest
