// Every file the game reads may be something other than a file: a FIFO (which
// a plain open waits on for ever) or a link to /dev/zero (which never ends).
// Whatever a player or a modder puts there, the game must treat it as it
// treats the file missing: the same exit and the same screen, never a hang or
// an abort. Each reader is a row: the file it reads, how to make the game
// read it, and the run is compared with the run where that file is absent.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/config.h"
#include "frontend/frontend_game_folder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using frontend_test::GameFolder;
using frontend_test::InputScript;

enum class Odd { Missing, Fifo, EndlessDevice };

const char* nameOf(Odd odd) {
    switch (odd) {
    case Odd::Missing: return "missing";
    case Odd::Fifo: return "a FIFO";
    case Odd::EndlessDevice: return "a link to /dev/zero";
    }
    return "?";
}

struct Reader {
    const char* name;
    const char* file;      // in the game folder
    std::string script;    // input script (empty: none)
    int frames;
    const char* extra;     // further arguments; "{}" is the file's full path
    bool musicInMemory;    // config.ini asks for music decoded into memory
};

void PrintTo(const Reader& reader, std::ostream* out) { *out << reader.name; }

// The game folder's entries are links to data/; the entries on the way to
// the odd file become real folders of links, so the file itself can be swapped.
void unlinkTheWayTo(const fs::path& root, const fs::path& relative) {
    fs::path at = root;
    for (auto part = relative.begin(); std::next(part) != relative.end(); ++part) {
        at /= *part;
        if (!fs::is_symlink(at)) continue;
        const fs::path target = fs::read_symlink(at);
        fs::remove(at);
        fs::create_directory(at);
        for (const auto& entry : fs::directory_iterator(target)) {
            if (entry.is_directory()) fs::create_directory_symlink(entry.path(), at / entry.path().filename());
            else fs::create_symlink(entry.path(), at / entry.path().filename());
        }
    }
}

void putOddFile(const fs::path& path, Odd odd) {
    fs::remove(path);
    if (odd == Odd::Fifo) {
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << std::strerror(errno);
    }
    if (odd == Odd::EndlessDevice) fs::create_symlink("/dev/zero", path);
}

struct Outcome {
    int exitCode = -1;   // -1: hung (ended by the time limit) or died of a signal
    long long mode = -1; // the report's mode, -1 without a report
};

long long reportedMode(const std::string& json) {
    const auto at = json.find("\"mode\": ");
    return at == std::string::npos ? -1 : std::strtoll(json.c_str() + at + 8, nullptr, 10);
}

Outcome play(const Reader& reader, Odd odd) {
    GameFolder folder({"img", "wav", "font", "stage", "ogg"});
    Config settings = DefaultConfig();
    settings.bgmInMemory = reader.musicInMemory ? 1 : 0;
    std::string configBytes(sizeof settings, '\0');
    std::memcpy(configBytes.data(), &settings, sizeof settings);
    folder.writeFile("config.ini", configBytes);
    folder.writeFile("demo1.dat", testsupport::readFile(testsupport::dataDir() / "demo1.dat"));
    fs::create_directories(folder.path() / "replay");
    const fs::path file = folder.path() / fs::u8path(reader.file);
    unlinkTheWayTo(folder.path(), fs::u8path(reader.file));
    putOddFile(file, odd);
    folder.writeFile("input.txt", reader.script);

    std::string extra = reader.extra;
    if (const auto mark = extra.find("{}"); mark != std::string::npos) {
        std::string quoted = "'";
        quoted.append(file.string()).append("'");
        extra.replace(mark, 2, quoted);
    }
    const fs::path out = folder.path() / "out.txt";
    // A reader that waits on the FIFO would hang the run: the time limit ends it.
    std::string command = "timeout -s KILL 60 '";
    command.append(testsupport::gameBinary().string()).append("' --headless --report --data '");
    command.append(folder.path().string()).append("' --frames ").append(std::to_string(reader.frames));
    if (!reader.script.empty()) command.append(" --input '").append((folder.path() / "input.txt").string()).append("'");
    command.append(" ").append(extra).append(" >'").append(out.string()).append("' 2>/dev/null");
    const int status = std::system(command.c_str());
    Outcome outcome;
    // timeout answers 124 for a run it ended, 128 + the signal for one that died
    // (an abort is 134): the game itself only ever exits with 0, 1 or 2.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    outcome.exitCode = code >= 124 ? -1 : code;
    outcome.mode = reportedMode(testsupport::readFile(out));
    return outcome;
}

// To the first stage: skip the opening, START, then Normal.
std::string toTheFirstStage(int waitPasses) {
    InputScript script;
    script.skipToTitle().press(frontend_test::kZ).hold(0, 3).press(frontend_test::kZ).hold(0, waitPasses);
    return script.text();
}

class OddFiles : public ::testing::TestWithParam<Reader> {};

TEST_P(OddFiles, AreReadAsIfTheFileWereMissing) {
    const Reader& reader = GetParam();
    const Outcome missing = play(reader, Odd::Missing);
    ASSERT_NE(missing.exitCode, -1) << reader.name << ": even without the file the run did not end";
    for (Odd odd : {Odd::Fifo, Odd::EndlessDevice}) {
        const Outcome outcome = play(reader, odd);
        EXPECT_NE(outcome.exitCode, -1) << reader.name << " as " << nameOf(odd) << ": the game hung or aborted";
        EXPECT_EQ(outcome.exitCode, missing.exitCode) << reader.name << " as " << nameOf(odd);
        EXPECT_EQ(outcome.mode, missing.mode) << reader.name << " as " << nameOf(odd) << " ended on another screen";
    }
}

const std::string kToTitle = InputScript().skipToTitle().hold(0, 10).text();

INSTANTIATE_TEST_SUITE_P(
    EveryReader, OddFiles,
    ::testing::Values(
        Reader{"config.ini", "config.ini", kToTitle, 60, "", false},
        Reader{"global.dat", "global.dat", kToTitle, 60, "", false},
        Reader{"a stage file", "stage/00.dat", toTheFirstStage(200), 300, "", false},
        Reader{"the scenario script", "stage/text.txt", toTheFirstStage(200), 300, "", false},
        Reader{"a sheet table", "img/tomeri/tomeri_anime4.csv", toTheFirstStage(200), 300, "", false},
        Reader{"a picture", "img/title.png", kToTitle, 60, "--draw-every-pass", false},
        Reader{"a sound effect", "wav/cursor8.wav", kToTitle, 60, "", false},
        Reader{"streamed music", "ogg/境内に箒の音.ogg", kToTitle, 60, "", false},
        Reader{"music in memory", "ogg/境内に箒の音.ogg", kToTitle, 60, "", true},
        Reader{"the font", "font/RinxFontM.TTF", kToTitle, 60, "--draw-every-pass", false},
        Reader{"a replay on the command line", "replay/01.rep", "", 20, "{}", false},
        // The list opened by another replay reads the line of every file in replay/.
        Reader{"a replay in the list", "replay/02.rep", "", 20, "./demo1.dat", false},
        Reader{"a replay to verify", "replay/03.rep", "", 20, "--verify-replay {}", false},
        // The title plays its first demo after 45 seconds without a key.
        Reader{"a title demo", "demo1.dat", InputScript().skipToTitle().hold(0, 2800).text(), 2900, "", false}),
    [](const ::testing::TestParamInfo<Reader>& info) {
        std::string name;
        for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

}  // namespace
