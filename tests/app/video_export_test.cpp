// kesmaru --export-video REPLAY OUT: a replay played headless into a video
// file. Picture k is the screenshot the verifier saves after pass k, the
// sound is the game's own mix of every pass, and a refused replay or a
// failed write leaves no file under the name asked for.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/config.h"
#include "frontend/frontend_game_folder.h"
#include "frontend/screenshot.h"
#include "persist/replay_builder.h"
#include "support/test_support.h"
#include "support/video_probe.h"

namespace {

namespace fs = std::filesystem;
using frontend_test::Report;
using testsupport::runGame;

std::string shellQuoted(const fs::path& path) {
    std::string text = "'";
    text += path.string();
    text += '\'';
    return text;
}

// A string field of the report ("audioHash": "...").
std::string textField(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\": \"";
    const auto at = json.find(key);
    if (at == std::string::npos) return {};
    return json.substr(at + key.size(), json.find('"', at + key.size()) - at - key.size());
}

// One stage 0 of 120 frames without input: a short run with the stage's music.
std::string idleReplay(double version = 1.1) {
    persist_test::StageSpec stage;
    stage.head = StageHead{0, 0, 1000, 4711, 0, 5, 0};
    stage.inputs.assign(120, 0);
    ReplayTrailer trailer;
    trailer.difficulty = 1;
    trailer.startingLives = 5;
    const auto bytes = persist_test::buildReplay(version, {stage}, trailer);
    return {bytes.begin(), bytes.end()};
}

// The game's content and a replay, with the player's settings.
class ExportFolder : public frontend_test::GameFolder {
public:
    explicit ExportFolder(const Config& settings = DefaultConfig())
        : GameFolder({"img", "wav", "font", "stage", "ogg"}) {
        std::string bytes(sizeof settings, '\0');
        std::memcpy(bytes.data(), &settings, sizeof settings);
        writeFile("config.ini", bytes);
    }
    // Passes < 0: the whole replay; else only its first passes.
    Report exportVideo(const std::string& replay, const fs::path& out, int passes = -1) const {
        const std::string limit = passes >= 0 ? " --frames " + std::to_string(passes) : "";
        const auto run = runGame("--report --export-video " + shellQuoted(path() / replay) + " " + shellQuoted(out) +
                                 limit + " --data " + shellQuoted(path()));
        return {run.exitCode, run.out, run.err};
    }
    // Nothing but the replays and the player's own files: no video, no part of one.
    bool holdsNoVideo() const {
        for (const auto& entry : fs::directory_iterator(path())) {
            const std::string name = entry.path().filename().string();
            if (name.find(".mkv") != std::string::npos || name.find(".part") != std::string::npos) return false;
        }
        return true;
    }
};

bool silent(const std::vector<std::int16_t>& samples) {
    for (std::int16_t s : samples)
        if (s != 0) return false;
    return true;
}

std::size_t differingPixels(const std::vector<std::uint32_t>& picture, const frontend_test::Screenshot& shot) {
    if (!shot.valid() || picture.size() != 640u * 480u) return picture.size() + 1;
    std::size_t n = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) n += picture[std::size_t(y * 640 + x)] != shot.at(x, y);
    return n;
}

TEST(VideoExport, ATitleDemoBecomesALosslessVideoOfEveryPassWithItsOwnSound) {
    ExportFolder folder;
    folder.writeFile("demo3.dat", testsupport::readFile(testsupport::dataDir() / "demo3.dat"));
    const fs::path out = folder.path() / "demo3.mkv";
    const Report exported = folder.exportVideo("demo3.dat", out);
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(exported.err, "") << "no progress line when standard error is no terminal";
    const long long passes = exported.field("passes");
    ASSERT_GT(passes, 1000);
    EXPECT_EQ(exported.field("videoPictures"), passes);

    // The verifier's screenshots of the first, a middle (in play) and the last pass.
    // An even middle pass: the verifier once tapped Decide in those, and fast-forward took them off the screen.
    const long long wanted[] = {0, passes / 2 / 2 * 2, passes - 1};
    std::string shots;
    for (long long pass : wanted)
        shots += " --screenshot " + std::to_string(pass) + ":" +
                 shellQuoted(folder.path() / ("shot" + std::to_string(pass) + ".bmp"));
    const auto verified = runGame("--verify-replay " + shellQuoted(folder.path() / "demo3.dat") + shots + " --data " +
                                  shellQuoted(folder.path()));
    ASSERT_EQ(verified.exitCode, 0) << verified.err;
    const Report check{verified.exitCode, verified.out, verified.err};
    EXPECT_EQ(check.field("passes"), passes) << "the export played as many passes as the check";

    const auto video = testsupport::decodeVideo(out, {wanted[0], wanted[1], wanted[2]});
    ASSERT_EQ(video.error, "");
    EXPECT_EQ(testsupport::videoShapeMismatches(video, "ffv1", "flac", passes), "");
    for (std::size_t k = 0; k < 3; ++k) {
        const frontend_test::Screenshot shot(folder.path() / ("shot" + std::to_string(wanted[k]) + ".bmp"));
        EXPECT_EQ(differingPixels(video.keptPictures[k], shot), 0u) << "picture " << wanted[k];
    }
    // Sample for sample the mix the export made: 735 frames of it per pass.
    EXPECT_EQ(video.audioRate, 44100);
    EXPECT_EQ(video.audioChannels, 2);
    EXPECT_EQ((long long)video.audio.size(), passes * 735 * 2);
    EXPECT_EQ(exported.field("audioFrames"), passes * 735);
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016llx", (unsigned long long)testsupport::soundHash(video.audio));
    EXPECT_EQ(textField(exported.json, "audioHash"), hash) << "the file's sound is not the mix";
    EXPECT_FALSE(silent(video.audio));
}

// The player's volumes are the video's; a frame skip in the settings is not
// (every pass is a picture, drawn as frame skip 0 draws it).
TEST(VideoExport, ThePlayersVolumesAreHeardAndTheFrameSkipIsNot) {
    ExportFolder plain;
    Config quiet = DefaultConfig();
    quiet.seVolume = 0;
    quiet.bgmVolume = 0;
    quiet.frameSkip = 2;
    ExportFolder muted(quiet);
    for (const ExportFolder* folder : {&plain, &muted}) {
        folder->writeFile("idle.rep", idleReplay());
        const Report run = folder->exportVideo("idle.rep", folder->path() / "idle.mkv", 400);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.field("passes"), 400);
    }
    const auto loud = testsupport::decodeVideo(plain.path() / "idle.mkv", {100, 301});
    const auto hushed = testsupport::decodeVideo(muted.path() / "idle.mkv", {100, 301});
    ASSERT_EQ(loud.error, "");
    ASSERT_EQ(hushed.error, "");
    EXPECT_EQ(loud.pictures, 400);
    EXPECT_EQ(hushed.pictures, 400);
    EXPECT_FALSE(silent(loud.audio)) << "the stage's music plays at the default volume";
    EXPECT_TRUE(silent(hushed.audio)) << "volumes set to 0 are silent";
    EXPECT_EQ(hushed.audio.size(), loud.audio.size());
    EXPECT_TRUE(hushed.keptPictures == loud.keptPictures) << "frame skip 2 changed the pictures";
}

TEST(VideoExport, ARefusedReplayExitsWithTwoAndLeavesNoFile) {
    ExportFolder folder;
    std::string damaged = idleReplay();
    damaged[damaged.size() - 64 + 16] = 0x7F;  // thousands of stages
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"damaged.rep", damaged}, {"newer.rep", idleReplay(1.2)}, {"short.rep", "kdusty"}};
    for (const auto& c : cases) {
        folder.writeFile(c.name, c.bytes);
        const Report run = folder.exportVideo(c.name, folder.path() / "out.mkv");
        EXPECT_EQ(run.exitCode, 2) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find("refused"), std::string::npos) << run.err;
    }
    EXPECT_EQ(folder.exportVideo("missing.rep", folder.path() / "out.mkv").exitCode, 2);
    EXPECT_TRUE(folder.holdsNoVideo());
}

TEST(VideoExport, AnUnknownExtensionExitsWithOneAndNamesTheChoices) {
    ExportFolder folder;
    folder.writeFile("idle.rep", idleReplay());
    const Report run = folder.exportVideo("idle.rep", folder.path() / "idle.avi", 10);
    EXPECT_EQ(run.exitCode, 1);
    for (const char* choice : {".mkv", ".webm", ".mp4"}) EXPECT_NE(run.err.find(choice), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder.path() / "idle.avi"));
}

TEST(VideoExport, AnUnwritableDestinationExitsWithOneAndLeavesNoFile) {
    ExportFolder folder;
    folder.writeFile("idle.rep", idleReplay());
    folder.writeFile("plain.txt", "not a folder");
    for (const fs::path& out : {folder.path() / "plain.txt" / "idle.mkv", folder.path() / "absent" / "idle.mkv"}) {
        const Report run = folder.exportVideo("idle.rep", out);
        EXPECT_EQ(run.exitCode, 1) << out;
        EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
    }
    EXPECT_TRUE(folder.holdsNoVideo());
    EXPECT_FALSE(fs::exists(folder.path() / "absent"));
}

// A disk that fills up halfway (here a limit on the file size): exit 1, the
// reason, and the video that was there before is still whole.
TEST(VideoExport, AFullDiskExitsWithOneAndKeepsTheOldVideo) {
    ExportFolder folder;
    folder.writeFile("idle.rep", idleReplay());
    folder.writeFile("idle.mkv", "the last good video");
    testsupport::ScratchFolder capture("full");
    const std::string command = "ulimit -f 4096; exec " + shellQuoted(testsupport::gameBinary()) + " --export-video " +
                                shellQuoted(folder.path() / "idle.rep") + " " +
                                shellQuoted(folder.path() / "idle.mkv") + " --data " + shellQuoted(folder.path()) +
                                " 2>" + shellQuoted(capture / "err.txt");
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "the game must not be killed by the full disk";
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = testsupport::readFile(capture / "err.txt");
    EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
    EXPECT_EQ(folder.readFile("idle.mkv"), "the last good video");
    EXPECT_FALSE(fs::exists(folder.path() / "idle.mkv.part"));
}

// Ctrl+C in the middle: the export stops, says so and leaves no file.
TEST(VideoExport, AnInterruptedExportExitsWithOneAndLeavesNoFile) {
    ExportFolder folder;
    folder.writeFile("demo1.dat", testsupport::readFile(testsupport::dataDir() / "demo1.dat"));
    const fs::path out = folder.path() / "demo1.mkv";
    testsupport::ScratchFolder capture("interrupt");
    const std::string part = shellQuoted(out.string() + ".part");
    // The part file stands from the first pass to the last: the signal comes while the export runs.
    const std::string command = shellQuoted(testsupport::gameBinary()) + " --export-video " +
                                shellQuoted(folder.path() / "demo1.dat") + " " + shellQuoted(out) + " --data " +
                                shellQuoted(folder.path()) + " 2>" + shellQuoted(capture / "err.txt") + " & game=$!; " +
                                "while kill -0 $game 2>/dev/null && [ ! -e " + part + " ]; do sleep 0.01; done; " +
                                "kill -INT $game; wait $game; echo $? >" + shellQuoted(capture / "status.txt");
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(testsupport::readFile(capture / "status.txt"), "1\n");
    EXPECT_NE(testsupport::readFile(capture / "err.txt").find("interrupted"), std::string::npos);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(out.string() + ".part"));
}

// On a terminal the export tells how far it is; `script` gives it one.
TEST(VideoExport, ATerminalSeesTheProgressLine) {
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no `script` to lend a terminal";
    ExportFolder folder;
    folder.writeFile("idle.rep", idleReplay());
    testsupport::ScratchFolder capture("tty");
    const std::string game = shellQuoted(testsupport::gameBinary()) + " --export-video " +
                             shellQuoted(folder.path() / "idle.rep") + " " + shellQuoted(folder.path() / "idle.webm") +
                             " --frames 300 --data " + shellQuoted(folder.path());
    const std::string command =
        "script -qfec \"" + game + " >/dev/null\" " + shellQuoted(capture / "tty.txt") + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string screen = testsupport::readFile(capture / "tty.txt");
    EXPECT_NE(screen.find("100%"), std::string::npos) << screen;
    EXPECT_NE(screen.find(" passes"), std::string::npos) << screen;
    EXPECT_NE(screen.find("x real time"), std::string::npos) << screen;
    EXPECT_TRUE(fs::exists(folder.path() / "idle.webm"));
}

}  // namespace
