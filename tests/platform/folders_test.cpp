// The data folder and the player folder: which is chosen for a game folder,
// an installed prefix and a folder named on the command line; how start-up
// makes the player folder ready; and that every player's file reaches that
// folder exactly, whatever its name.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "platform/file.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/video.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// --- Which folders a run gets (the disk stood in for) ---

// Folders the fake disk says hold the game's content, and folders it lets us write.
std::set<std::string> foldersWithData;
std::set<std::string> writableFolders;
// The two fakes capture nothing and read the sets above, so a case must fill both sets before it
// calls planFolders. The match is on the exact string: a folder spelled with a trailing slash or
// an unfolded ".." would count as absent.
bool fakeHoldsData(const std::string& folder) { return foldersWithData.count(folder) != 0; }
bool fakeWritable(const std::string& folder) { return writableFolders.count(folder) != 0; }

// One row of the table: the facts of a start and the state of the fake disk, followed by the three
// fields the plan must have.
struct PlanCase {
    const char* name;
    // Given in the order: folder of the binary, --data argument, XDG_DATA_HOME, home folder.
    platform::FolderFacts facts;
    std::set<std::string> withData;
    std::set<std::string> writable;
    std::string dataFolder;
    std::string playerFolder;
    // True in just those rows where the data folder and the player folder come out the same.
    bool beside;
};

// Takes the relative step from dataFolderFromBinary, so the tests need not spell out the installed
// layout. lexically_normal folds ".." by text alone, which is why it works for made-up folders
// such as /p/bin.
std::string installedData(const std::string& binFolder) {
    return (fs::path(binFolder) / platform::dataFolderFromBinary()).lexically_normal().string();
}

TEST(FolderPlanTest, ChoosesTheDataAndThePlayerFolder) {
    // Needed for the last row, where "sub/../dir" must come out absolute and folded, as cwd +
    // "/dir".
    const std::string cwd = fs::current_path().string();
    // A --data folder wins over the binary's own and needs no content, as its rows leave withData
    // empty. Without one, the binary's folder is used if it holds data, otherwise the installed
    // prefix's. The player's files stay beside the data only in a writable game or --data folder:
    // the installed row marks both of its folders writable and still expects /x/kesmaru.
    const PlanCase cases[] = {
        {"the build's game folder keeps the player's files beside the binary",
         {"/b/game", "", "/x", "/h"}, {"/b/game"}, {"/b/game"}, "/b/game", "/b/game", true},
        {"a game folder the player cannot write sends them home",
         {"/opt/game", "", "/x", "/h"}, {"/opt/game"}, {}, "/opt/game", "/x/kesmaru", false},
        {"a writable --data folder is a whole game folder",
         {"/b/game", "/d", "/x", "/h"}, {}, {"/d"}, "/d", "/d", true},
        {"a read-only --data folder is read, the player's files go home",
         {"/b/game", "/d", "/x", "/h"}, {}, {}, "/d", "/x/kesmaru", false},
        {"an installed binary reads the prefix's data and never writes there",
         {"/p/bin", "", "/x", "/h"}, {}, {"/p/bin", installedData("/p/bin")}, installedData("/p/bin"),
         "/x/kesmaru", false},
        {"without XDG_DATA_HOME the player's files go under ~/.local/share",
         {"/p/bin", "", "", "/h"}, {}, {}, installedData("/p/bin"), "/h/.local/share/kesmaru", false},
        {"a relative XDG_DATA_HOME is ignored",
         {"/p/bin", "", "rel/data", "/h"}, {}, {}, installedData("/p/bin"), "/h/.local/share/kesmaru", false},
        {"a trailing slash in XDG_DATA_HOME is harmless",
         {"/p/bin", "", "/x/", "/h"}, {}, {}, installedData("/p/bin"), "/x/kesmaru", false},
        {"no home at all leaves no player folder",
         {"/p/bin", "", "", ""}, {}, {}, installedData("/p/bin"), "", false},
        {"a relative --data is taken from where the game was started",
         {"/b/game", "sub/../dir", "/x", "/h"}, {}, {cwd + "/dir"}, cwd + "/dir", cwd + "/dir", true},
    };
    const platform::FolderLook look{fakeHoldsData, fakeWritable};
    for (const PlanCase& c : cases) {
        foldersWithData = c.withData;
        writableFolders = c.writable;
        const platform::FolderPlan plan = platform::planFolders(c.facts, look);
        EXPECT_EQ(plan.dataFolder, c.dataFolder) << c.name;
        EXPECT_EQ(plan.playerFolder, c.playerFolder) << c.name;
        EXPECT_EQ(plan.playerBesideData, c.beside) << c.name;
    }
}

// Passing no FolderLook makes planFolders examine the disk itself. The empty img and stage folders
// are all that sets "game" apart from "prefix/bin" here, and the first plan also needs the scratch
// folder to be really writable.
TEST(FolderPlanTest, TheRealDiskTellsAGameFolderFromAnInstalledBinFolder) {
    testsupport::ScratchFolder scratch("plan");
    fs::create_directories(scratch / "game/img");
    fs::create_directories(scratch / "game/stage");
    fs::create_directories(scratch / "prefix/bin");
    const platform::FolderPlan game = platform::planFolders({(scratch / "game").string(), "", "/x", "/h"});
    EXPECT_EQ(game.dataFolder, (scratch / "game").string());
    EXPECT_TRUE(game.playerBesideData);
    const platform::FolderPlan installed = platform::planFolders({(scratch / "prefix/bin").string(), "", "/x", "/h"});
    EXPECT_EQ(installed.dataFolder, installedData((scratch / "prefix/bin").string()));
    EXPECT_EQ(installed.playerFolder, "/x/kesmaru");
    EXPECT_FALSE(installed.playerBesideData);
}

// --- Start-up with a plan: folders on disk, paths of the player's files ---

class SettledFolders : public ::testing::Test {
protected:
    // The working directory is saved because settleFolders moves the whole process into the data
    // folder. scratch_ is declared before previous_ and so is ready when the body makes "data" in
    // it.
    SettledFolders() : previous_(fs::current_path()) { fs::create_directories(scratch_ / "data"); }
    // Both the settled folders and the working directory outlive a test, so they are put back for
    // the next one. The destructor body runs before scratch_ is destroyed, so the process has left
    // the scratch folder by the time that goes away.
    ~SettledFolders() override {
        platform::forgetFolders();
        fs::current_path(previous_);
    }
    // Builds a plan whose player folder is separate from the data, since playerBesideData is
    // false. It creates nothing on disk; that is left to settleFolders.
    platform::FolderPlan planAt(const fs::path& player) const {
        return {(scratch_ / "data").string(), player.string(), false};
    }
    testsupport::ScratchFolder scratch_{"folders"};
    fs::path previous_;
};

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST_F(SettledFolders, AFreshPlayerFolderIsMadeWithItsReplayFolderForThePlayerAlone) {
    // Neither "xdg" nor "deeper" exists yet, so the missing parents have to be made as well.
    const fs::path player = scratch_ / "xdg/deeper/kesmaru";
    platform::PlayerFolderState state{};
    ASSERT_TRUE(platform::settleFolders(planAt(player), state));
    EXPECT_EQ(state, platform::PlayerFolderState::Ready);
    // Relative names such as "./stage/00.dat" below depend on this change of working directory.
    EXPECT_EQ(fs::current_path(), scratch_ / "data");
    ASSERT_TRUE(fs::is_directory(player / "replay"));
    struct stat info {};
    ASSERT_EQ(::stat(player.c_str(), &info), 0);
    // The mask drops the file type bits of st_mode; 0700 then means that group and others have no
    // access.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    ASSERT_TRUE(platform::writeFileAtomic(platform::playerFile("config.ini"), bytesOf("P")));
    EXPECT_EQ(testsupport::readFile(player / "config.ini"), "P");
    EXPECT_FALSE(fs::exists(scratch_ / "data/config.ini")) << "the data folder stays untouched";
    // Shipped content is still read from the working directory, the data folder.
    testsupport::writeFile(scratch_ / "data/stage/00.dat", "stage");
    EXPECT_TRUE(platform::fileExists("./stage/00.dat"));
}

TEST_F(SettledFolders, AFolderFromAnEarlierRunIsUsedAsItIs) {
    const fs::path player = scratch_ / "old/kesmaru";
    testsupport::writeFile(player / "config.ini", "Pold settings");
    testsupport::writeFile(player / "replay/01.rep", "replay");
    // This mode, 0750, differs from the 0700 of a fresh folder, so resetting it would show in the
    // group_read check at the end.
    fs::permissions(player, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    platform::PlayerFolderState state{};
    ASSERT_TRUE(platform::settleFolders(planAt(player), state));
    EXPECT_EQ(state, platform::PlayerFolderState::Ready);
    EXPECT_EQ(testsupport::readFile(player / "config.ini"), "Pold settings");
    EXPECT_EQ(platform::listFiles(platform::playerFile("replay"), ".rep"), std::vector<std::string>{"01.rep"});
    EXPECT_EQ(fs::status(player).permissions() & fs::perms::group_read, fs::perms::group_read)
        << "an existing folder keeps its permissions";
}

TEST_F(SettledFolders, AFolderThatCannotBeMadeIsReportedAndNothingLandsElsewhere) {
    // A plain file in the way stops the folder from being made even for root, whom missing write
    // permission would not stop.
    testsupport::writeFile(scratch_ / "xdg", "a file where the folder should be");
    platform::PlayerFolderState state{};
    // Still true, because the data folder could be entered; trouble with the player folder is
    // reported through state alone.
    ASSERT_TRUE(platform::settleFolders(planAt(scratch_ / "xdg/kesmaru"), state));
    EXPECT_EQ(state, platform::PlayerFolderState::Unwritable);
    EXPECT_FALSE(platform::writeFileAtomic(platform::playerFile("global.dat"), bytesOf("x")));
    EXPECT_FALSE(platform::readFile(platform::playerFile("global.dat"), 1 << 16).has_value());
    // The working directory is now "data", so a playerFile that fell back to a bare "global.dat"
    // would have left the file here.
    EXPECT_TRUE(fs::is_empty(scratch_ / "data"));
}

TEST_F(SettledFolders, NoHomeFolderMeansNowhereToWriteNotTheDataFolder) {
    platform::PlayerFolderState state{};
    // With no player folder to build on, a path cut down to "config.ini" would resolve inside
    // "data"; the failed write and the empty folder below rule that out.
    ASSERT_TRUE(platform::settleFolders(planAt(""), state));
    EXPECT_EQ(state, platform::PlayerFolderState::Unwritable);
    EXPECT_FALSE(platform::writeFileAtomic(platform::playerFile("config.ini"), bytesOf("P")));
    EXPECT_TRUE(fs::is_empty(scratch_ / "data"));
}

TEST_F(SettledFolders, BesideTheDataThePathsAreTheGameFoldersOwn) {
    platform::PlayerFolderState state{};
    // The same folder twice with the flag set is the shape planFolders gives for a writable game
    // folder. The player's paths then start with "." and hold only while the process stays in that
    // folder.
    ASSERT_TRUE(platform::settleFolders({(scratch_ / "data").string(), (scratch_ / "data").string(), true}, state));
    EXPECT_EQ(state, platform::PlayerFolderState::Ready);
    EXPECT_EQ(platform::playerFolder(), ".");
    EXPECT_EQ(platform::playerFile("config.ini"), "./config.ini");
    EXPECT_TRUE(fs::is_directory(scratch_ / "data/replay"));
}

TEST_F(SettledFolders, AMissingDataFolderFailsTheStart) {
    platform::PlayerFolderState state{};
    EXPECT_FALSE(platform::settleFolders({(scratch_ / "none").string(), (scratch_ / "p").string(), false}, state));
    // A failed start must leave the working directory where it was.
    EXPECT_EQ(fs::current_path(), previous_);
}

TEST_F(SettledFolders, AFolderNameShiftJisCannotHoldIsReachedExactly) {
    // "é" and the snowman have no Shift-JIS form; the game's copy of the name loses them.
    const fs::path player = scratch_ / "Jos\xC3\xA9 \xE2\x98\x83/kesmaru";
    platform::PlayerFolderState state{};
    ASSERT_TRUE(platform::settleFolders(planAt(player), state));
    ASSERT_EQ(state, platform::PlayerFolderState::Ready);
    // Guards the test itself: had the name survived the trip through Shift-JIS and back, the
    // checks below would pass without needing the exact path.
    EXPECT_NE(platform::sjisToUtf8(platform::playerFolder()), player.string()) << "the fixture must lose characters";
    ASSERT_TRUE(platform::writeFileAtomic(platform::playerFile("global.dat"), bytesOf("scores")));
    // playerFile hands out the lossy name, yet the file has to be found under the real one, so the
    // file functions must lead that prefix back to the exact folder. The rename, listing and
    // removal below ask the same of their own paths.
    EXPECT_EQ(testsupport::readFile(player / "global.dat"), "scores");
    ASSERT_TRUE(platform::renameFile(platform::playerFile("global.dat"), platform::playerFile("replay/02.rep")));
    EXPECT_EQ(platform::listFiles(platform::playerFile("replay"), ".rep"), std::vector<std::string>{"02.rep"});
    EXPECT_TRUE(platform::removeFile(platform::playerFile("replay/02.rep")));
    EXPECT_TRUE(fs::is_empty(player / "replay"));
}

// --- The window icon ---

TEST(WindowIconTest, TheWindowGetsTheSizeThatSuitsTheDesktop) {
    struct Case {
        std::vector<int> widths;
        // An index into widths, not a width; -1 when no icon can be used.
        int chosen;
    };
    // The pick is the smallest width of at least 48, or failing that the largest below it. In {16,
    // 48, 256} both 48 and 256 qualify and 48 wins at index 1; in {16, 32} neither does, so 32 is
    // taken. A width of 0 does not count.
    const Case cases[] = {
        {{16, 48}, 1},       // the game's pair: the 48
        {{48, 16}, 0},       // order does not matter
        {{16, 48, 256}, 1},  // a larger one loses detail at 16
        {{16, 256}, 1},      // nothing at 48: the smallest above it
        {{16, 32}, 1},       // nothing that large: the largest there is
        {{0, 16}, 1},        // a missing file is passed over
        {{0, 0}, -1},
        {{}, -1},
    };
    for (const Case& c : cases) {
        // The rows have no names, so the widths themselves are printed to tell which one failed.
        EXPECT_EQ(platform::bestWindowIcon(c.widths), c.chosen) << ::testing::PrintToString(c.widths);
    }
}

}  // namespace
