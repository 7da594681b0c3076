#include <gtest/gtest.h>

#include "platform/text.h"

namespace {

TEST(TextTest, JapaneseRoundTripsThroughShiftJis) {
    const std::string utf8 = "少女祈祷中... NowLoading";
    const std::string sjis = platform::utf8ToSjis(utf8);
    // 少 is 0x8F 0xAD in CP932; the ASCII tail is unchanged.
    ASSERT_GE(sjis.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(sjis[0]), 0x8F);
    EXPECT_EQ(static_cast<unsigned char>(sjis[1]), 0xAD);
    EXPECT_EQ(sjis.size(), 5 * 2 + std::string("... NowLoading").size());
    EXPECT_EQ(platform::sjisToUtf8(sjis), utf8);
}

TEST(TextTest, CodePageSpecificCharactersConvert) {
    // The wave dash and the circled digit differ between CP932 and plain Shift-JIS tables.
    EXPECT_EQ(platform::sjisToUtf8("\x81\x60"), "～");
    EXPECT_EQ(platform::sjisToUtf8("\x87\x40"), "①");
    EXPECT_EQ(platform::utf8ToSjis("①"), "\x87\x40");
}

TEST(TextTest, BadBytesNeverFail) {
    struct Case {
        std::string sjis;
        std::string utf8;
    };
    const Case cases[] = {
        {"A\x81", "A\xEF\xBF\xBD"},           // truncated lead byte at the end
        {"\xA0Z", "\xEF\xBF\xBDZ"},           // not a character in CP932
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::sjisToUtf8(c.sjis), c.utf8);
    EXPECT_EQ(platform::utf8ToSjis("a\xF0\x9F\x98\x80" "b"), "a?b");  // emoji: no CP932 form
    EXPECT_EQ(platform::utf8ToSjis("x\xFFy"), "x?y");                  // not UTF-8 at all
}

}  // namespace
