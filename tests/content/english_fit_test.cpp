// Every English text fits where the game draws it, measured with the game's
// own font exactly as the screen measures it (the script checker does the
// same with the font file; this is the renderer's own word).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/language.h"
#include "app/mo_catalogue.h"
#include "platform/font.h"
#include "platform/text.h"
#include "support/test_support.h"

namespace {

class EnglishFit : public ::testing::Test {
public:  // the table below names the fonts by member
    void SetUp() override {
        ASSERT_TRUE(platform::registerFontFile((testsupport::dataDir() / "font" / "RinxFontM.TTF").string()));
        dialogFont_ = platform::createFont(18, -1);  // fontMedium
        smallFont_ = platform::createFont(12, -1);   // fontSmall
        largeFont_ = platform::createFont(20, -1);   // fontLarge
        ASSERT_GE(dialogFont_, 0);
    }
    void TearDown() override {
        for (auto font : {dialogFont_, smallFont_, largeFont_}) platform::deleteFont(font);
    }
    platform::FontHandle dialogFont_ = -1, smallFont_ = -1, largeFont_ = -1;
};

std::vector<std::string> fileLines(const std::string& relative) {
    std::istringstream in(testsupport::readFile(testsupport::dataDir() / relative));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool isScriptCommand(const std::string& line) {
    if (line.empty() || std::string("ISBCDFM").find(line[0]) == std::string::npos) return false;
    const std::size_t at = line.size() > 1 && line[1] == 'E' ? 2 : 1;
    return at == line.size() || line[at] == '\t';
}

// The rows of every message of a dialog script, as the dialog cuts them.
std::vector<std::string> messageRows(const std::string& relative) {
    std::vector<std::string> rows;
    for (const std::string& line : fileLines(relative)) {
        if (line.empty() || line.find("//") != std::string::npos || line == "break" || isScriptCommand(line)) continue;
        const auto tab = line.find('\t');
        std::string message = tab == std::string::npos ? line : line.substr(tab + 1);
        for (std::size_t cut; (cut = message.find("\\\\")) != std::string::npos; message.erase(0, cut + 2))
            rows.push_back(message.substr(0, cut));
        rows.push_back(message);
    }
    return rows;
}

TEST_F(EnglishFit, DialogRowsFitTheirBoxes) {
    const struct {
        const char* file;
        int limit;  // rows start at x 20; the box ends at 465 (the ending's at 625)
    } scripts[] = {{"stage/en/text.txt", 440}, {"stage/en/ending.txt", 600}};
    for (const auto& script : scripts) {
        const auto rows = messageRows(script.file);
        ASSERT_GT(rows.size(), 20u) << script.file;
        for (const std::string& row : rows) {
            EXPECT_LE(platform::drawStringWidth(row, dialogFont_), script.limit) << script.file << ": " << row;
            EXPECT_TRUE(platform::fontCoversText(row, dialogFont_)) << row;
        }
    }
}

TEST_F(EnglishFit, MusicRoomCommentsFitBesideTheList) {
    int lines = 0;
    for (const std::string& line : fileLines("stage/en/comment.txt")) {
        if (line.find("//") != std::string::npos) continue;
        ++lines;
        EXPECT_LE(platform::drawStringWidth(line, -1), 580) << line;  // drawn from x 50
    }
    EXPECT_GT(lines, 20);
}

TEST_F(EnglishFit, ProgramTextsFitTheirPlaces) {
    catalogue::MoCatalogue english;
    std::string error;
    const std::string bytes =
        testsupport::readFile(testsupport::gameBinary().parent_path() / "locale/en/LC_MESSAGES/kesmaru.mo");
    ASSERT_TRUE(catalogue::parseMoCatalogue(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, english, error)) << error;
    // Texts drawn in a narrower place than the screen's width, with their font.
    const struct {
        const char* original;
        platform::FontHandle EnglishFit::*font;
        int room;  // pixels from where the text starts to the screen's edge
    } placed[] = {
        {"アクションゲームが苦手な人向け", &EnglishFit::smallFont_, 640 - 280},
        {"それなりにゲームをする人向け", &EnglishFit::smallFont_, 640 - 280},
        {"腕に覚えのある人向け", &EnglishFit::smallFont_, 640 - 280},
        {"成分調整放棄", &EnglishFit::smallFont_, 640 - 280},
        {"私は普通だぜ？", &EnglishFit::smallFont_, 640 - 280},
        {"狂気", &EnglishFit::largeFont_, 640 - 200},
        {"普通に再生します", &EnglishFit::smallFont_, 640 - 400},
        {"記録時の処理落ち状態を再現します", &EnglishFit::smallFont_, 640 - 400},
        {"処理落ち再現モード", nullptr, 640 - 400},
        {"通常モード", nullptr, 640 - 400},
        {"ボム/キャンセルボタン", nullptr, 250 - 50},  // the button number stands at x 250
        {"Dでダウンロード", nullptr, 490 - 344 - 10},  // between the sort order and the page number
    };
    for (const auto& text : placed) {
        const auto found = english.messages.find(text.original);
        ASSERT_NE(found, english.messages.end()) << text.original;
        const platform::FontHandle font = text.font ? this->*text.font : -1;
        EXPECT_LE(platform::drawStringWidth(platform::utf8ToSjis(found->second), font), text.room) << found->second;
    }
    // Everything else starts at x 50 or is centred on the screen.
    for (const auto& [original, translation] : english.messages) {
        std::istringstream lines(translation);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(platform::drawStringWidth(platform::utf8ToSjis(line), -1), 590) << line;
    }
}

}  // namespace
