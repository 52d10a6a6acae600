// text_test.cpp -- glyphs, wrapping text, and the console with its scrolling, both row orders
#include <tuple>

#include "tests/kernel/kernel_test.h"

class Text : public KernelTest {
protected:
    // The screen a list of single glyphs draws on a cleared page in the current colour.
    std::vector<uint8_t> glyphs(const std::vector<std::tuple<int, int, char>> &cells) {
        const std::vector<uint8_t> saved = screen();
        const nint cx = console_x, cy = console_y;
        clear_page();
        for (const auto &[x, y, c] : cells) draw_char(x, y, c);
        const std::vector<uint8_t> out = screen();
        restore(saved);
        console_x = cx;
        console_y = cy;
        return out;
    }
    void restore(const std::vector<uint8_t> &s) {
        for (int y = 0; y < SCREEN_H; y++)
            for (int x = 0; x < SCREEN_W; x++) pixel(x, y) = s[size_t(y) * SCREEN_W + x];
    }
};
KERNEL_ROW_ORDERS(Text);

TEST_P(Text, GlyphMaskInkAndEdge) {
    // 'A': b is a masked pixel (left alone), # ink, 0 the dark edge.
    const std::vector<std::string> want = {
        "bb0###bb", "b0##0##b", "0##000##", "0##000##",
        "0#######", "0##000##", "0##bb0##", "b00bbb00",
    };
    fill_rect(8, 16, 8, 8, 9);
    set_colour(12);
    draw_char(8, 16, 'A');
    for (int r = 0; r < 8; r++)
        for (int k = 0; k < 8; k++) {
            const char w = want[r][k];
            ASSERT_EQ(pixel(8 + k, 16 + r), w == 'b'   ? 9
                                            : w == '#' ? 12
                                                       : 0)
                << "row " << r << " column " << k;
        }
    EXPECT_EQ(current_colour, 12);
    // Nothing outside the cell was touched.
    size_t edge = 0;
    for (const std::string &row : want) edge += size_t(std::count(row.begin(), row.end(), '0'));
    EXPECT_EQ(pixels_not(0).size(), 64 - edge);
}

TEST_P(Text, CharactersWithoutGlyphsDrawNothing) {
    fill_pattern();
    const std::vector<uint8_t> before = screen();
    set_colour(256);
    for (char c : {char(31), char(0), char(200), char(128), char(255), ' '}) draw_char(40, 40, c);
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(last_colour_arg, 256);
    EXPECT_EQ(current_colour, 255);
}

TEST_P(Text, LowerCaseDrawsWithTheCapitals) {
    draw_text(0, 0, "the quick brown fox jumps over the lazy dog");
    const std::vector<uint8_t> lower = screen();
    clear_page();
    draw_text(0, 0, "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG");
    EXPECT_EQ(screen(), lower);
    for (int code = 96; code < 128; code++) {
        SCOPED_TRACE(code);
        clear_page();
        draw_char(16, 8, char(code));
        const std::vector<uint8_t> folded = screen();
        clear_page();
        draw_char(16, 8, char(code - 32));
        ASSERT_EQ(screen(), folded);
    }
}

TEST_P(Text, TextKeepsTheColourStateAndInks) {
    set_colour(256);
    draw_text(0, 0, "HI");
    EXPECT_EQ(last_colour_arg, 256);
    EXPECT_EQ(current_colour, 255);
    EXPECT_EQ(pixel(1, 0), 255); // 'H' ink on row 0, column 1
    EXPECT_EQ(pixel(0, 0), 0);   // and its dark edge
}

TEST_P(Text, DrawTextWrapsAtTheRightAndBottom) {
    std::string long_line;
    std::vector<std::tuple<int, int, char>> long_cells;
    for (int i = 0; i <= SCREEN_W / 8; i++) {
        const char c = char('A' + i % 26);
        long_line += c;
        // The last character no longer fits the bottom line and goes to the top.
        long_cells.emplace_back(i < SCREEN_W / 8 ? 8 * i : 0, i < SCREEN_W / 8 ? SCREEN_H - 8 : 0,
                                c);
    }
    const struct {
        const char *name;
        int x, y;
        std::string text;
        std::vector<std::tuple<int, int, char>> cells;
    } cases[] = {
        {"last column", SCREEN_W - 8, 40, "HI", {{SCREEN_W - 8, 40, 'H'}, {0, 48, 'I'}}},
        {"two cells left",
         SCREEN_W - 16,
         40,
         "XYZ",
         {{SCREEN_W - 16, 40, 'X'}, {SCREEN_W - 8, 40, 'Y'}, {0, 48, 'Z'}}},
        {"off the bottom", 0, SCREEN_H - 8, long_line, long_cells},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clear_page();
        draw_text(c.x, c.y, c.text.c_str());
        EXPECT_EQ(screen(), glyphs(c.cells));
    }
}

TEST_P(Text, ConsoleFillsThePageThenScrollsBeforeTheNextLine) {
    const int lines = SCREEN_H / 8;
    std::vector<std::string> text;
    for (int i = 0; i <= lines; i++)
        text.push_back("LINE " + std::to_string(i) + " OF THE CONSOLE");
    for (int i = 0; i < lines; i++) console_print(text[i].c_str());
    EXPECT_EQ(console_x, 0);
    EXPECT_EQ(console_y, SCREEN_H);
    std::vector<std::tuple<int, int, char>> cells;
    for (int i = 0; i < lines; i++)
        for (size_t k = 0; k < text[i].size(); k++)
            cells.emplace_back(8 * int(k), 8 * i, text[i][k]);
    ASSERT_EQ(screen(), glyphs(cells));

    console_print(text[lines].c_str());
    EXPECT_EQ(console_y, SCREEN_H);
    cells.clear();
    for (int i = 1; i <= lines; i++)
        for (size_t k = 0; k < text[i].size(); k++)
            cells.emplace_back(8 * int(k), 8 * (i - 1), text[i][k]);
    EXPECT_EQ(screen(), glyphs(cells));
}

TEST_P(Text, ScrollMovesEveryRowAndClearsTheLastLine) {
    fill_pattern();
    const std::vector<uint8_t> before = screen();
    set_colour(256);
    console_x = 0;
    console_y = SCREEN_H + 8; // two lines below: two scroll steps before the character
    console_putc(' ');
    EXPECT_EQ(console_y, SCREEN_H - 8);
    EXPECT_EQ(console_x, 8);
    EXPECT_EQ(last_colour_arg, 256);
    EXPECT_EQ(current_colour, 255);
    for (int y = 0; y < SCREEN_H; y++)
        for (int x = 0; x < SCREEN_W; x++) {
            const uint8_t want = y < SCREEN_H - 16 ? before[size_t(y + 16) * SCREEN_W + x] : 0;
            ASSERT_EQ(pixel(x, y), want) << "at " << x << "," << y;
        }
}

TEST_P(Text, ConsoleControlCharacters) {
    std::vector<std::tuple<int, int, char>> dashes;
    for (int k = 0; k < SCREEN_W / 8; k++) dashes.emplace_back(8 * k, 0, '-');
    const struct {
        const char *name;
        std::string input;
        nint x, y;
        std::vector<std::tuple<int, int, char>> cells;
    } cases[] = {
        {"10 returns to the start of the line",
         "AB\nC",
         8,
         0,
         {{0, 0, 'A'}, {8, 0, 'B'}, {0, 0, 'C'}}},
        {"13 starts a new line", "AB\rC", 8, 8, {{0, 0, 'A'}, {8, 0, 'B'}, {0, 8, 'C'}}},
        {"a backspace takes a cell", "A\bB", 24, 0, {{0, 0, 'A'}, {16, 0, 'B'}}},
        {"a full line wraps", std::string(size_t(SCREEN_W / 8), '-'), 0, 8, dashes},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clear_page();
        for (char ch : c.input) console_putc(ch);
        EXPECT_EQ(console_x, c.x);
        EXPECT_EQ(console_y, c.y);
        EXPECT_EQ(screen(), glyphs(c.cells));
    }
    // console_print ends the line whatever the column.
    clear_page();
    console_print("AB");
    EXPECT_EQ(console_x, 0);
    EXPECT_EQ(console_y, 8);
}
