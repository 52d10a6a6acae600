// window_test.cpp -- the window's size and place, and the command line's words
#include <string>
#include <vector>

#include "tests/gdi/gdi_fixture.h"

TEST_F(GdiPages, ClientAreaIsTheVirtualScreenAndTheWindowIsCentred) {
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right - client.left, SCREEN_W);
    EXPECT_EQ(client.bottom - client.top, SCREEN_H);
    // Centred, truncating toward zero: an odd spare width puts the extra pixel on the right.
    const RECT r = window_rect(1025, 769);
    EXPECT_EQ(r.left, (1025 - (r.right - r.left)) / 2);
    EXPECT_EQ(r.top, (769 - (r.bottom - r.top)) / 2);
    EXPECT_GT(r.right - r.left, SCREEN_W);
    EXPECT_GT(r.bottom - r.top, SCREEN_H);
}

TEST(CommandLine, WordsAreSplitAtSpacesOnlyAndBounded) {
    struct Case {
        std::string line;
        int count;
        std::vector<std::string> words; // what argv holds, at most the capacity
    };
    std::string many, long_word(300, 'x');
    for (int i = 0; i < 25; i++) many += "w" + std::to_string(i) + " ";
    std::vector<std::string> first19;
    for (int i = 0; i < 19; i++) first19.push_back("w" + std::to_string(i));
    const Case cases[] = {
        {"", 0, {}},
        {"   ", 0, {}},
        {"wall.gif", 1, {"wall.gif"}},
        {"  a\tb  c ", 2, {"a\tb", "c"}},        // a tab is no separator
        {many, 25, first19},                     // extra words still count
        {long_word, 1, {std::string(127, 'x')}}, // the copy is cut to its buffer
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        char copy[128];
        char *argv[20];
        const int n = split_command_line(c.line.c_str(), copy, sizeof copy, argv, 19);
        EXPECT_EQ(n, c.count);
        const size_t kept = c.words.size();
        for (size_t i = 0; i < kept; i++) EXPECT_EQ(std::string(argv[i]), c.words[i]);
        EXPECT_EQ(argv[kept], nullptr);
    }
}
