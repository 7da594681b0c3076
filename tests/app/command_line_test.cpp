// The command line: every option, and the mistakes it must refuse.
#include <gtest/gtest.h>

#include <vector>

#include "app/command_line.h"

namespace {

// Runs parseCommandLine on lists of words and checks the CommandLine it fills or the error text it
// leaves. The parse helper takes its list by value, so it can put the program's name in front,
// where argv has it, without touching the caller's list.
bool parse(std::vector<const char*> words, CommandLine& out, std::string& error) {
    words.insert(words.begin(), "kesmaru");
    return parseCommandLine(int(words.size()), words.data(), out, error);
}

TEST(CommandLineOptions, EveryOptionIsRead) {
    CommandLine options;
    std::string error;
    // --headless and --report are followed directly by another option, so a flag must not swallow
    // the next word. The last word belongs to no option and becomes replayPath.
    ASSERT_TRUE(parse({"--data", "/g", "--headless", "--frames", "300", "--input", "in.txt", "--screenshot",
                       "10:a.bmp", "--screenshot", "20:/tmp/b.bmp", "--report", "--language", "en",
                       "--verify-from-stage", "2", "/r/x.rep"},
                      options, error))
        << error;
    EXPECT_EQ(options.dataDir, "/g");
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 300);
    EXPECT_EQ(options.inputScript, "in.txt");
    // A repeated --screenshot adds to the list in the order given; "10:a.bmp" splits into pass 10
    // and file a.bmp.
    ASSERT_EQ(options.screenshots.size(), 2u);
    EXPECT_EQ(options.screenshots[0].first, 10);
    EXPECT_EQ(options.screenshots[1].second, "/tmp/b.bmp");
    EXPECT_TRUE(options.report);
    EXPECT_EQ(options.replayPath, "/r/x.rep");
    EXPECT_EQ(options.language, "en");
    EXPECT_EQ(options.verifyFromStage, 2);
}

TEST(CommandLineOptions, AVideoExportTakesTheReplayAndTheFile) {
    CommandLine options;
    std::string error;
    // The option takes two words, so the --frames behind them must still be read as an option.
    ASSERT_TRUE(parse({"--export-video", "best.rep", "best.mkv", "--frames", "600"}, options, error)) << error;
    EXPECT_EQ(options.exportReplay, "best.rep");
    EXPECT_EQ(options.exportVideo, "best.mkv");
    EXPECT_EQ(options.frames, 600);
    EXPECT_TRUE(options.replayPath.empty()) << "the video file is no replay to open";
    EXPECT_NE(std::string(commandLineHelp()).find("--export-video REPLAY OUT"), std::string::npos);
}

TEST(CommandLineOptions, MistakesAreRefusedWithAMessage) {
    const std::vector<std::vector<const char*>> bad = {
        {"--frames"}, {"--frames", "ten"}, {"--frames", "-4"}, {"--screenshot", "a.bmp"},
        {"--screenshot", "5:"}, {"--bogus"}, {"--data"}, {"--language"}, {"--language", "fr"}, {"--language", "EN"},
        {"--verify-from-stage"}, {"--verify-from-stage", "-1"},
        {"--export-video"}, {"--export-video", "best.rep"},
    };
    for (const auto& words : bad) {
        CommandLine options;
        // Fresh for each list, so a message left by an earlier mistake cannot pass for this one's.
        std::string error;
        EXPECT_FALSE(parse(words, options, error)) << words[0];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
