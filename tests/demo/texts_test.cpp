// texts_test.cpp -- the exact texts the demo shows: the title screen, "can't find file" and the
// decoder's lines while a picture loads
//
// Each shown frame is compared, pixel for pixel, with a page on which the same strings were
// drawn by draw_text at their places: a changed letter or a moved line fails, which counting
// lit pixels would not see.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "kernel/headless/headless.h"
#include "tests/support/gif_fixture.h"

namespace {

namespace fs = std::filesystem;

typedef std::vector<uint8_t> Frame;
std::vector<Frame> frames;
void keep_frame(int32_t, const uint8_t *frame) {
    frames.emplace_back(frame, frame + PAGE_BYTES);
}

void write_file(const std::string &name, const Bytes &bytes) {
    std::FILE *f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

// A whole raw picture, w x h, every texel 7.
Bytes raw_picture(int w, int h) {
    Bytes out = {uint8_t(w >> 8), uint8_t(w), uint8_t(h >> 8), uint8_t(h)};
    for (int i = 0; i < 768; i++) out.push_back(uint8_t(i / 3));
    out.insert(out.end(), size_t(w) * h, 7);
    return out;
}

struct Line {
    nint x, y;
    const char *text;
};

// After the run: a cleared page with `lines` drawn in colour 255 (and `boxes` as draw_rect
// outlines), presented once and taken from the paint, so it is in screen order. The cursor
// was freed by the shut-down and is hidden here, so nothing but the page is shown.
Frame drawn_page(const std::vector<Line> &lines, const std::vector<std::array<nint, 4>> &boxes) {
    mouse_hide();
    set_single_buffer();
    clear_page();
    set_colour(255);
    for (const Line &l : lines) draw_text(l.x, l.y, l.text);
    for (const auto &b : boxes) draw_rect(b[0], b[1], b[2], b[3], -1);
    headless_frame_sink = nullptr;
    refresh_page();
    return Frame(headless_frame, headless_frame + PAGE_BYTES);
}

// The first pixel where two frames differ, outside the square `skip` pixels wide at the
// bottom right (where the cursor is parked); "" when they agree.
std::string first_difference(const Frame &shown, const Frame &expected, nint skip = 0) {
    for (nint y = 0; y < SCREEN_H; y++)
        for (nint x = 0; x < SCREEN_W; x++) {
            if (x >= SCREEN_W - skip && y >= SCREEN_H - skip) continue;
            const size_t i = size_t(y) * SCREEN_W + size_t(x);
            if (shown[i] != expected[i])
                return "(" + std::to_string(x) + ", " + std::to_string(y) + "): shown " +
                       std::to_string(shown[i]) + ", expected " + std::to_string(expected[i]);
        }
    return "";
}

class Texts : public testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("mazewalk-texts-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
        frames.clear();
        HeadlessOptions options;
        options.row_order = GetParam();
        headless_open(options);
        headless_frame_sink = keep_frame;
    }
    void TearDown() override {
        picture_free(); // the demo's free is skipped when the window closes early
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(dir);
    }
    // demo_main with the one command-line word `picture`.
    int run(const std::string &picture) {
        std::string word = picture;
        char empty[] = "";
        char *argv[] = {empty, word.data(), nullptr};
        return headless_enter(demo_main, 2, argv);
    }
    fs::path dir;
};

TEST_P(Texts, TitleScreen) {
    write_file("wall.mur", raw_picture(8, 8));
    // The pointer waits in the bottom right corner, where its 16 x 16 cursor covers nothing
    // of the title; the window closes on the title's wait.
    headless_post(0, MSG_MOUSEMOVE, 0, uint32_t(SCREEN_H - 1) << 16 | uint32_t(SCREEN_W - 1));
    headless_post_close(3);
    ASSERT_EQ(run("wall.mur"), 0);
    ASSERT_GE(frames.size(), 2u);
    const Frame expected = drawn_page({{128, 30, "mazewalk"},
                                       {152, 40, "by"},
                                       {88, 50, "quorvendal tiskabe"},
                                       {84, 80, "(created with vyre!)"},
                                       {133, 111, "map"},
                                       {163, 111, "end"}},
                                      {{130, 100, 30, 30}, {160, 100, 30, 30}, {130, 130, 60, 60}});
    EXPECT_EQ(first_difference(frames[1], expected, 16), "");
}

TEST_P(Texts, CantFindFile) {
    ASSERT_EQ(run("missing.mur"), 0);
    ASSERT_EQ(frames.size(), 2u); // screen_init's present, then the message, once
    EXPECT_EQ(first_difference(frames[1], drawn_page({{0, 0, "can't find file"}}, {})), "");
}

// The decoder's lines, one console line each from the top left, as the demo loads a GIF: the
// frame after the last line shows all of them.
TEST_P(Texts, DecoderMessages) {
    const Bytes good = make_gif(4, 4, 4, Bytes(16, 1), 2);
    Bytes interlaced_no_table = gif_header(2, 1, 0);
    for (const Bytes &part :
         {image_descriptor(2, 1, 0x40, 2), sub_blocks(pack_codes({4, 1, 1, 5}, 2))})
        interlaced_no_table.insert(interlaced_no_table.end(), part.begin(), part.end());
    Bytes gif89a = good, reserved = good, no_separator = gif_header(2, 1, 2);
    gif89a[4] = '9';
    reserved[12] = 1;
    no_separator.insert(no_separator.end(), 300, 'x');
    Bytes unblock = good;
    unblock.resize(good.size() - 2); // no terminator: the gathering runs past the file
    struct Case {
        const char *what;
        Bytes file;
        std::vector<const char *> lines;
    };
    const Case cases[] = {
        {"good", good, {"Decompressing...", "done."}},
        {"interlaced without a table",
         interlaced_no_table,
         {"  warning!  no colortable in this file.  Winging it.", "Interlaced image",
          "Decompressing...", "done."}},
        {"GIF89a", gif89a, {"not a GIF file (GIF87a)"}},
        {"reserved byte", reserved, {"corrupt GIF file (bad screen descriptor)"}},
        {"no separator", no_separator, {"corrupt GIF file (no image separator)"}},
        {"unblock", unblock, {"corrupt GIF file (unblock)"}},
        {"OutCount",
         make_gif_codes(4, 1, 4, {4, 0, 7, 1, 7, 5}, 2),
         {"Decompressing...", "Corrupt GIF file (OutCount)!"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        frames.clear();
        HeadlessOptions options;
        options.row_order = GetParam();
        headless_open(options);
        headless_frame_sink = keep_frame;
        write_file("wall.gif", c.file);
        const size_t n = c.lines.size();
        headless_post_close(int32_t(n) + 1); // a good picture's title is not waited for
        ASSERT_EQ(run("wall.gif"), 0);
        ASSERT_GT(frames.size(), n);
        // Each message starts a console line; one wider than the screen goes on over the next
        // line (draw_text wraps it there too), and the next message starts below it.
        std::vector<Line> lines;
        nint y = 0;
        for (const char *text : c.lines) {
            lines.push_back({0, y, text});
            y += 8 * (1 + nint(std::strlen(text)) / (SCREEN_W / 8));
        }
        EXPECT_EQ(first_difference(frames[n], drawn_page(lines, {})), "");
        picture_free(); // the demo's free is skipped when the window closes early
    }
}

INSTANTIATE_TEST_SUITE_P(RowOrders, Texts, testing::Values(-1, 1), [](const auto &info) {
    return std::string(info.param < 0 ? "TopDown" : "BottomUp");
});

} // namespace
