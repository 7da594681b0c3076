// config.ini: missing, short, damaged and hand-edited files.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/config.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using testsupport::ScratchFolder;

namespace {

// Runs each test inside its own empty game folder.
class ConfigFile : public ::testing::Test {
protected:
    // previous_ is read while the members are initialised, before the body changes the folder;
    // otherwise there would be no way back. The global config is cleared so that values from an
    // earlier test can't pass for loaded ones.
    ConfigFile() : folder_("config"), previous_(fs::current_path()) {
        fs::current_path(folder_.path());
        config = Config{};
    }
    // The body runs before the members are destroyed, so the process has already left the scratch
    // folder when folder_ goes.
    ~ConfigFile() override { fs::current_path(previous_); }

    std::string fileBytes() const { return testsupport::readFile(folder_ / "config.ini"); }
    void writeConfigFile(const std::string& bytes) { testsupport::writeFile(folder_ / "config.ini", bytes); }

    ScratchFolder folder_;
    fs::path previous_;
};

// The file is the Config record byte for byte, so the memory image of the defaults serves as the
// expected content and as a base for edited files.
std::string defaultBytes() {
    const Config defaults = DefaultConfig();
    return std::string(reinterpret_cast<const char*>(&defaults), sizeof defaults);
}

TEST_F(ConfigFile, MissingFileIsCreatedWithTheDefaults) {
    ASSERT_TRUE(LoadConfig());
    EXPECT_EQ(fileBytes(), defaultBytes());
    EXPECT_EQ(config.magic, 'P');
    EXPECT_EQ(config.windowed, 1);
    EXPECT_EQ(config.bgmVolume, 20);
    EXPECT_EQ(config.seVolume, 18);
    EXPECT_EQ(config.runInBackground, 1);
    EXPECT_EQ(config.lastDifficulty, 1);
    EXPECT_EQ(config.padButtons[0], 0);
    EXPECT_EQ(config.padButtons[1], 1);
    EXPECT_EQ(config.padButtons[2], 2);
}

// The 30 zero bytes have the length of a full record, so length alone doesn't make a file valid:
// the first byte must also be the 'P' magic.
TEST_F(ConfigFile, InvalidFilesAreReplacedByTheDefaults) {
    for (const std::string bad : {std::string(), std::string("X"), std::string(30, '\0'), std::string("Q12345")}) {
        SCOPED_TRACE("file of " + std::to_string(bad.size()) + " bytes");
        writeConfigFile(bad);
        // Without this reset, the volume of 18 loaded in the previous round could hide a load that
        // sets nothing.
        config = Config{};
        ASSERT_TRUE(LoadConfig());
        EXPECT_EQ(fileBytes(), defaultBytes()) << "the damaged file must be rewritten";
        EXPECT_EQ(config.seVolume, 18);
    }
}

TEST_F(ConfigFile, ShortValidFileFillsOnlyItsLength) {
    // 12 bytes: the first pad button comes from the last byte, the rest stay zero.
    std::string bytes = defaultBytes().substr(0, 12);
    bytes[11] = 5;
    writeConfigFile(bytes);
    ASSERT_TRUE(LoadConfig());
    EXPECT_EQ(config.padButtons[0], 5);
    // The defaults here are 1 and 2, so the zeros show that a short file isn't topped up from the
    // defaults.
    EXPECT_EQ(config.padButtons[1], 0);
    EXPECT_EQ(config.padButtons[2], 0);
    EXPECT_EQ(config.playerName[0], 0);
    EXPECT_EQ(fileBytes().size(), 12u) << "a valid short file is left as it is";
}

TEST_F(ConfigFile, HandEditedValuesAreClampedAtLoad) {
    std::string bytes = defaultBytes();
    bytes[3] = 40;    // bgmVolume
    bytes[4] = -5;    // seVolume
    bytes[8] = -3;    // frameSkip: the loop divides by frameSkip + 1
    bytes[11] = 100;  // a pad button beyond the 32-bit mask
    writeConfigFile(bytes);
    ASSERT_TRUE(LoadConfig());
    EXPECT_EQ(config.bgmVolume, 20);
    EXPECT_EQ(config.seVolume, 0);
    // Zero keeps the loop's divisor at 1.
    EXPECT_EQ(config.frameSkip, 0);
    // Button 0 is pad bit 4 (0x10), so button 27 is bit 31, the last one in the mask.
    EXPECT_EQ(config.padButtons[0], 27);
}

TEST_F(ConfigFile, SaveWritesTheWholeRecordIncludingHandEditedBytes) {
    std::string bytes = defaultBytes();
    bytes[5] = 1;  // bgmInMemory
    bytes[7] = 1;  // timerWait
    writeConfigFile(bytes);
    ASSERT_TRUE(LoadConfig());
    // One field changes through config; bytes 5 and 7 must survive the trip from file to record
    // and back.
    config.seVolume = 7;
    SaveConfig();
    const std::string saved = fileBytes();
    ASSERT_EQ(saved.size(), 30u);
    EXPECT_EQ(saved[4], 7);
    EXPECT_EQ(saved[5], 1);
    EXPECT_EQ(saved[7], 1);
    EXPECT_FALSE(fs::exists(folder_ / "config.ini.tmp")) << "no temporary file may be left behind";
}

TEST_F(ConfigFile, UnwritableFolderFailsTheLoad) {
    // A folder where the file should be: neither readable as a file nor replaceable.
    fs::create_directory(folder_ / "config.ini");
    // The inner folder keeps config.ini from being empty, so a plain remove can't clear it out of
    // the way for a new file.
    fs::create_directory(folder_ / "config.ini" / "inside");
    EXPECT_FALSE(LoadConfig());
}

}  // namespace
