// command_line_test.cpp -- the command line split into the demo's argument vector
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/windows/palette_display.h"

struct SplitCase {
    const char *line;
    std::vector<std::string> words; // entries 1.. of the vector
};

TEST(SplitCommandLine, SpacesAloneSeparateWords) {
    const SplitCase cases[] = {
        {"", {}},
        {"image.gif", {"image.gif"}},
        {" image.gif", {"", "image.gif"}},        // a leading space: an empty first word
        {"one  two", {"one", "two"}},             // runs of spaces are one separator
        {"image.gif ", {"image.gif"}},            // trailing spaces give nothing
        {"a\tb \"c d\"", {"a\tb", "\"c", "d\""}}, // tabs and quotes are ordinary characters
    };
    for (const SplitCase &c : cases) {
        char text[COMMAND_LINE_BUFFER];
        copy_command_line(text, c.line);
        char *vector[ARGUMENT_SLOTS] = {};
        const int32_t n = split_command_line(vector, text);
        ASSERT_EQ(n, int32_t(c.words.size()) + 1) << '"' << c.line << '"';
        EXPECT_STREQ(vector[0], "") << c.line;
        for (size_t i = 0; i < c.words.size(); i++)
            EXPECT_EQ(vector[i + 1], c.words[i]) << '"' << c.line << "\" word " << i;
    }
}

// More words than the vector holds: the extra ones are dropped, the count stays at the
// vector's size (still "more than one word") and no entry past it is written.
TEST(SplitCommandLine, ExtraWordsAreDroppedWithinTheVector) {
    std::string line;
    for (int i = 0; i < 30; i++) line += "w" + std::to_string(i) + " ";
    char text[COMMAND_LINE_BUFFER];
    copy_command_line(text, line.c_str());
    char *vector[ARGUMENT_SLOTS + 1] = {};
    char guard[] = "guard";
    vector[ARGUMENT_SLOTS] = guard;
    const int32_t n = split_command_line(vector, text);
    EXPECT_EQ(n, ARGUMENT_SLOTS);
    EXPECT_STREQ(vector[ARGUMENT_SLOTS - 1], "w18");
    EXPECT_EQ(vector[ARGUMENT_SLOTS], guard);
}

// A command line longer than the copy is cut to fit, terminator included.
TEST(SplitCommandLine, LongLineIsCutToTheCopy) {
    const std::string line(COMMAND_LINE_BUFFER * 2, 'x');
    char text[COMMAND_LINE_BUFFER + 8];
    std::fill(text, text + sizeof text, '#');
    copy_command_line(text, line.c_str());
    EXPECT_EQ(std::string(text).size(), size_t(COMMAND_LINE_BUFFER - 1));
    EXPECT_EQ(text[COMMAND_LINE_BUFFER], '#');
    char *vector[ARGUMENT_SLOTS] = {};
    EXPECT_EQ(split_command_line(vector, text), 2);
}

TEST(StaticColourCount, AnswersBelowTwoMeanTwenty) {
    const int32_t cases[][2] = {{-1, 20}, {0, 20}, {1, 20}, {2, 2}, {20, 20}, {16, 16}};
    for (const auto &c : cases) EXPECT_EQ(static_colour_count(c[0]), c[1]) << c[0];
}
