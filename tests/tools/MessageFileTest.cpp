/*
 * Checks the message file helpers in both directions: lines written to bytes and read back, and a
 * numbered UTF-8 source turned into a full table of Shift-JIS lines. The tests share no state. The
 * refusal tests pin down which inputs must throw std::invalid_argument.
 */
#include "tools/lib/MessageFileWriter.h"
#include "tools/lib/TextEncoding.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(MessageFileTest, LinesEndInCrLfAndReadBack) {
    const std::vector<std::string> lines = {"first", "", kvtools::Utf8ToCp932("第二の行"), "last"};
    const std::vector<uint8_t> bytes = kvtools::WriteMessageFile(lines);
    const std::string text(bytes.begin(), bytes.end());
    // "first" and its CR LF take 7 bytes and the empty line's CR LF 2 more, hence 9.
    EXPECT_EQ(text.substr(0, 9), "first\r\n\r\n");
    EXPECT_EQ(text.substr(text.size() - 6), "last\r\n");
    EXPECT_EQ(kvtools::ReadMessageFile(bytes), lines);

    // The reader also takes a last line without its CR LF.
    const std::string unterminated = "a\r\nb";
    EXPECT_EQ(kvtools::ReadMessageFile(std::vector<uint8_t>(unterminated.begin(), unterminated.end())),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(kvtools::ReadMessageFile({}).empty());
}

TEST(MessageFileTest, LinesThatWouldSplitAreRefused) {
    // The length 3 keeps the zero byte; without it the string would stop after "a".
    for (const std::string& bad : {std::string("a\nb"), std::string("a\rb"), std::string("a\0b", 3)})
        EXPECT_THROW(kvtools::WriteMessageFile({"ok", bad}), std::invalid_argument);
}

TEST(MessageFileTest, SourceGivesNumberedShiftJisLines) {
    const std::string source =
        "# comment\n"
        "0\tKavrel Vornet\r\n"
        "\n"
        "5\tオン\n"
        "3108\tlast %d\n";
    const std::vector<std::string> lines = kvtools::ParseMessageSource(source);
    // An ASSERT, as the indexing below would run past a shorter table. Numbers missing from the
    // source, like 1, still get an empty line.
    ASSERT_EQ(lines.size(), kvtools::MESSAGE_LINE_COUNT);
    EXPECT_EQ(lines[0], "Kavrel Vornet");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[5], "\x83\x49\x83\x93");  // オン in Shift-JIS
    EXPECT_EQ(lines[3108], "last %d");
    EXPECT_EQ(kvtools::Cp932ToUtf8(lines[5]), "オン");
}

TEST(MessageFileTest, MalformedSourcesAreRefused) {
    const char* sources[] = {
        "no tab here\n",
        "x\ttext\n",
        "3109\tbeyond the last line\n",
        "4\tonce\n4\ttwice\n",
        "7\t\xF0\x9F\x98\x80 has no Shift-JIS form\n",
        "8\t\xFF not UTF-8\n",
    };
    for (const char* source : sources)
        EXPECT_THROW(kvtools::ParseMessageSource(source), std::invalid_argument) << source;
}

}  // namespace
