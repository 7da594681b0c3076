// The shipped game folder, read by the game's own readers: every picture and
// sheet the code loads, every stage file, every dialog section, every music-room
// comment, every sound. A missing or malformed file fails here, not in play.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/sound.h"
#include "frontend/track_comment.h"
#include "objects/enemy_factory.h"
#include "objects/place_text.h"
#include "platform/file.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "support/test_support.h"
#include "world/anim.h"
#include "world/resources.h"
#include "world/scenario.h"
#include "world/stage_loader.h"

namespace fs = std::filesystem;

namespace {

// Runs in a game folder of links to the shipped content, so whatever the game
// writes (its log) never lands in the source tree.
class ShippedContent : public ::testing::Test {
protected:
    // The members are built before this body runs, so previous_ holds the folder the test program
    // was in before the switch below, and state_ is constructed while that folder is still
    // current.
    ShippedContent() : folder_("shipped"), previous_(fs::current_path()) {
        // The iterator does not descend, so a whole subfolder such as font becomes a single link.
        // A relative link target would be resolved from the scratch folder, not from here, so
        // dataDir() has to yield absolute paths.
        for (const auto& entry : fs::directory_iterator(testsupport::dataDir()))
            fs::create_symlink(entry.path(), folder_ / entry.path().filename().string());
        // The tests and the readers they call use paths such as "./img/..." and "./font/...",
        // which resolve only from inside this folder.
        fs::current_path(folder_.path());
        // The global game pointer is aimed at this fixture's own state, so what the game's code
        // stores through it can be read back from state_.
        game = &state_;
    }
    // This body runs before the members are destroyed: the process leaves the scratch folder
    // before folder_ goes, and game is cleared before state_ goes, so it never points at a dead
    // object.
    ~ShippedContent() override {
        fs::current_path(previous_);
        game = nullptr;
    }
    testsupport::ScratchFolder folder_;
    fs::path previous_;
    CGame state_;
};

// Gives 13 entries: indices 0 to 7 with the second argument of StageFilePath false, then 0 to 4
// with it true.
std::vector<std::pair<std::string, bool>> stageFiles() {
    std::vector<std::pair<std::string, bool>> files;
    for (int i = 0; i <= 7; ++i) files.emplace_back(StageFilePath(i, false), i == 7);
    for (int i = 0; i <= 4; ++i) files.emplace_back(StageFilePath(i, true), i == 1);
    return files;
}

TEST_F(ShippedContent, EverySharedPictureAndSheetLoads) {
    ASSERT_TRUE(platform::registerFontFile("./font/RinxFontM.TTF"));
    LoadResources(false);
    const SharedImages& images = state_.images;
    // Each handle is paired with a label because the handle alone says nothing in a failure
    // message; -1 is the value that counts as not loaded.
    const std::vector<std::pair<const char*, int>> named = {
        {"whiteScreen", images.whiteScreen}, {"blackScreen", images.blackScreen}, {"flash", images.flashImage},
        {"digitFont", images.digitFont},     {"lifeIcon", images.lifeIcon},       {"titleLogo", images.titleLogo},
        {"makerLogo", images.makerLogo},     {"opening", images.openingCharacter}, {"marker", images.markerImage},
        {"hit", images.hitImage},            {"door", images.doorImage},          {"kurvela", images.kurvelaBackdrop},
        {"bush", images.bushImage},          {"state", images.stateImage},        {"title", images.titleImage},
        {"amuletBack", images.amuletBack},   {"amuletFront", images.amuletFront}, {"laser", images.laserImage},
        {"softCircle", images.softCircle},   {"magicCircle", images.magicCircleImage}, {"aim", images.aimImage},
    };
    // These are EXPECT checks, so one run names every picture that failed instead of stopping at
    // the first.
    for (const auto& [name, handle] : named) EXPECT_NE(handle, -1) << name << " did not load";
    for (int i = 0; i < 18; ++i) EXPECT_NE(images.effectFrames[i], -1) << "sparkle frame " << i + 1;
    for (int i = 0; i < 4; ++i) EXPECT_NE(images.barrierImages[i], -1) << "barrier picture " << i;
    for (int i = 0; i < 4; ++i) EXPECT_NE(state_.shadowImages[i], -1) << "shadow " << i;
    EXPECT_GE(state_.fontSmall, 0);

    for (int slot = 0; slot < kAnimSetCount; ++slot) {
        AnimSet& sheet = animSet(slot);
        sheet.load();
        SCOPED_TRACE("sheet slot " + std::to_string(slot) + " " + platform::sjisToUtf8(sheet.basePath()));
        int w = 0, h = 0;
        // Both this check and the next are ASSERTs because the lines after them divide by the cell
        // width and use w and h; a sheet that fails either one ends the test.
        ASSERT_TRUE(platform::getImageSize(sheet.image(), &w, &h)) << "picture missing";
        ASSERT_GT(sheet.frameWidth(), 0);
        EXPECT_EQ(w % sheet.frameWidth(), 0) << "width is not whole cells";
        EXPECT_EQ(h % sheet.frameHeight(), 0) << "height is not whole cells";
        EXPECT_LE(w / sheet.frameWidth(), sheet.columns());
        EXPECT_GT(sheet.frameCount(), 0);
        // A 256 by 128 picture with 32 by 32 cells holds 8 * 4 = 32 cells, so the sheet may name
        // at most 32 frames.
        const int cells = (w / sheet.frameWidth()) * (h / sheet.frameHeight());
        // A picture smaller than one cell gives 0 cells. The floor of 1 still allows one frame
        // there, since the remainder checks above already report that size.
        EXPECT_LE(sheet.frameCount(), std::max(cells, 1)) << "the table names cells the picture does not have";
    }
}

TEST_F(ShippedContent, EveryStageTitleFrameExists) {
    for (int stage = 1; stage <= 7; ++stage) {
        for (int frame = 1; frame <= 40; ++frame) {
            // The frame number is padded to three digits, as in "./img/stage/Stage1/Stage1
            // 001.png"; that is 33 characters, well within the buffer.
            char path[64];
            std::snprintf(path, sizeof path, "./img/stage/Stage%d/Stage%d %03d.png", stage, stage, frame);
            EXPECT_TRUE(platform::imageFileExists(path)) << path;
        }
    }
}

TEST_F(ShippedContent, EveryStageFileReadsCleanly) {
    for (const auto& [path, staffRoll] : stageFiles()) {
        SCOPED_TRACE(path);
        const auto bytes = platform::readFile(path, kStageFileLimit);
        // Must stop here on failure, because the parser call below dereferences the optional.
        ASSERT_TRUE(bytes.has_value()) << "stage file missing or over the size limit";
        const ParsedStage stage = ParseStageFile(*bytes);
        ASSERT_EQ(stage.status, StageReadStatus::Ok);
        EXPECT_FALSE(stage.recordCut);
        EXPECT_GT(stage.floorCells, 0);
        // Every difficulty finds an enemy slot for each record it places, the Extra intruder's included.
        const bool specialStage = path.find("ver1_10/") != std::string::npos;
        for (int difficulty = 0; difficulty <= 4; ++difficulty) {
            int placed = 0;
            bool hasKasrin = false;
            for (const StageRecord& record : stage.records) {
                hasKasrin = hasKasrin || record.type == StageKasrin || record.type == StageKasrinLast;
                // The whole condition is added as 0 or 1: a record of another type always counts,
                // a StageKedama record only when it is placed at this difficulty. Five others and
                // four StageKedama records, two of them placed, make 7.
                placed += record.type != StageKedama || FuzzballPlacedAt(record.text, difficulty);
            }
            // One more enemy is reckoned at difficulty 4 only, and only if no StageKasrin or
            // StageKasrinLast record was seen and the path is not under ver1_10/. With 7 placed
            // the sum is then 8, which just passes.
            const bool intruder = difficulty == 4 && !hasKasrin && !specialStage;
            EXPECT_LE(placed + intruder, 8) << "enemies placed at difficulty " << difficulty;
        }
        EXPECT_TRUE(platform::imageFileExists("./img/stage/" + stage.backgroundName)) << stage.backgroundName;
        for (int column = 0; column < 30; ++column) EXPECT_EQ(stage.cells[column], 1) << "top row is wall";
        // startX must lie strictly between 0 and 480, while startY may equal 480.
        EXPECT_GT(stage.startX, 0);
        EXPECT_LT(stage.startX, 480);
        EXPECT_LE(stage.startY, 480);
    }
}

// Face lines ("I", "S", "B" and a tab) name pictures under img/face/.
void expectFacesExist(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (line.empty() || (line[0] != 'I' && line[0] != 'S' && line[0] != 'B')) continue;
        const auto tab = line.find('\t');
        // A failed ASSERT returns from this helper only, so the calling test goes on to its next
        // section.
        ASSERT_NE(tab, std::string::npos) << "face line without a name: " << platform::sjisToUtf8(line);
        // Everything after the first tab is the file name, and it stays in the script's own
        // encoding; only the failure message is converted to UTF-8.
        const std::string face = "./img/face/" + line.substr(tab + 1);
        EXPECT_TRUE(platform::imageFileExists(face)) << platform::sjisToUtf8(face);
    }
}

TEST_F(ShippedContent, EveryDialogSectionReadsInNormalAndExtraPlay) {
    for (int stage = 0; stage <= 6; ++stage) {
        for (bool after : {false, true}) {
            for (bool extra : {false, true}) {
                // The trace also labels failures raised inside expectFacesExist, which does not
                // know the section it was given.
                SCOPED_TRACE("stage " + std::to_string(stage) + (after ? " after" : " before") +
                             (extra ? " extra" : ""));
                const scenario::Section section = scenario::readSection(scenario::scriptPath(false), stage, after, extra);
                ASSERT_EQ(section.status, scenario::ReadStatus::Ok);
                EXPECT_FALSE(section.lines.empty()) << "every stage has its dialog";
                expectFacesExist(section.lines);
            }
        }
    }
    for (int stage : {5, 6}) {
        const scenario::Section ending = scenario::readSection(scenario::scriptPath(true), stage, false, false);
        ASSERT_EQ(ending.status, scenario::ReadStatus::Ok);
        EXPECT_FALSE(ending.lines.empty()) << "ending after stage index " << stage;
        expectFacesExist(ending.lines);
    }
}

TEST_F(ShippedContent, EveryMusicRoomCommentExists) {
    for (int key = -1; key <= 11; ++key) {
        frontend::TrackComment comment;
        ASSERT_TRUE(frontend::readTrackComment(frontend::kCommentFile, key, comment));
        EXPECT_FALSE(comment[0].empty()) << "no comment for key " << key;
    }
}

TEST_F(ShippedContent, EveryTrackAndEffectDecodesWithTheGamesLoader) {
    for (int track = 0; track < kTrackCount; ++track) {
        std::vector<std::int16_t> samples;
        int rate = 0, channels = 0;
        const std::string path = "./ogg/" + state_.trackTitles[track] + ".ogg";
        ASSERT_TRUE(platform::decodeSoundFile(path, samples, &rate, &channels)) << "track " << track;
        EXPECT_EQ(rate, 44100);
        EXPECT_EQ(channels, 2);
        // Samples are interleaved, so halving the count gives stereo frames, the unit compared
        // with the loop start. One second at 44100 Hz is 88200 values or 44100 frames; a loop
        // start of 44099 passes and 44100 fails.
        EXPECT_GT(static_cast<long long>(samples.size() / 2), musicLoopStart(track)) << "loop start beyond the end";
    }
    for (const char* effect : {"wav/eco00_r.wav", "wav/cursor8.wav", "wav/tama.wav", "wav/clear.wav",
                               "wav/decide10.wav", "wav/laser01.wav"}) {
        std::vector<std::int16_t> samples;
        int rate = 0, channels = 0;
        EXPECT_TRUE(platform::decodeSoundFile(effect, samples, &rate, &channels)) << effect;
        EXPECT_FALSE(samples.empty()) << effect;
    }
}

TEST_F(ShippedContent, TheFontDrawsEveryTextOfTheGame) {
    ASSERT_TRUE(platform::registerFontFile("./font/RinxFontM.TTF"));
    const int font = platform::createFont(18, -1);
    ASSERT_GE(font, 0);
    for (int track = 0; track < kTrackCount; ++track)
        EXPECT_TRUE(platform::fontCoversText(state_.trackTitles[track], font)) << "track title " << track;
    EXPECT_TRUE(platform::fontCoversText(sjis("少女祈祷中... NowLoading"), font));
    for (int stage = 0; stage <= 6; ++stage) {
        const scenario::Section section = scenario::readSection(scenario::scriptPath(false), stage, false, false);
        for (const std::string& line : section.lines) {
            if (line.empty() || std::string("ISBCDFM").find(line[0]) != std::string::npos) continue;
            std::string text;
            for (std::size_t i = 0; i < line.size(); ++i) {
                // Drops each pair of backslashes, the row break of the dialog, and keeps a single
                // one: the extra step here passes the first of the pair and the loop's own step
                // passes the second. The rows on either side are joined and checked as one text.
                if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '\\') ++i;
                else text += line[i];
            }
            EXPECT_TRUE(platform::fontCoversText(text, font)) << platform::sjisToUtf8(line);
        }
    }
}

}  // namespace
