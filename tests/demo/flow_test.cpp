// flow_test.cpp -- the whole run through headless_enter: picture choice, title screen, walk,
// map and map scale, the right button's end, and the failure paths
//
// Presentation k delivers batch k and paints frame k. In a run that loads a picture,
// presentation 0 is screen_init's, 1 the title page, 2.. the title's wait (a button change in
// batch 2 ends it), then one to show the cleared page, then one per walk frame. The steer of
// walk frame k (presented as frame k) reads the input of batches up to k - 1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "image/image.h"
#include "kernel/headless/headless.h"
#include "kernel/page_memory.h"
#include "tests/support/kernel_fixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::vector<uint8_t>> frames;
void keep_frame(int32_t k, const uint8_t *frame) {
    if (size_t(k) != frames.size())
        ADD_FAILURE() << "frame " << k << " after " << frames.size() << " frames";
    frames.emplace_back(frame, frame + PAGE_BYTES);
}

constexpr int32_t FIRST_WALK_FRAME = 4; // with the title dismissed in batch 2

void write_file(const std::string &name, const std::vector<uint8_t> &bytes) {
    std::FILE *f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

// A raw picture: big-endian width and height, a grey palette, every texel `value`, or with
// `striped` value and value + 1 in 4-pixel stripes, so that scaling shows.
std::vector<uint8_t> raw_picture(int32_t w, int32_t h, uint8_t value, bool striped = false) {
    std::vector<uint8_t> out = {uint8_t(w >> 8), uint8_t(w), uint8_t(h >> 8), uint8_t(h)};
    for (int i = 0; i < 256; i++)
        for (int c = 0; c < 3; c++) out.push_back(uint8_t(i));
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++)
            out.push_back(uint8_t(value + (striped ? (x >> 2 ^ y >> 2) & 1 : 0)));
    return out;
}

// A GIF87a file of one w x h image, every pixel `value`, LZW with 9-bit codes only: a clear
// code every 200 literals keeps the code table from growing.
std::vector<uint8_t> gif_picture(int32_t w, int32_t h, uint8_t value) {
    std::vector<uint8_t> out = {
        'G',  'I', 'F', '8', '7', 'a', uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8),
        0xf7, 0,   0};
    for (int i = 0; i < 256; i++)
        for (int c = 0; c < 3; c++) out.push_back(uint8_t(i));
    out.insert(out.end(),
               {',', 0, 0, 0, 0, uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8), 0, 8});
    std::vector<uint8_t> data;
    uint32_t bits = 0, nbits = 0;
    auto put = [&](uint32_t code) {
        bits |= code << nbits;
        nbits += 9;
        while (nbits >= 8) {
            data.push_back(uint8_t(bits));
            bits >>= 8;
            nbits -= 8;
        }
    };
    for (int32_t i = 0; i < w * h; i++) {
        if (i % 200 == 0) put(256);
        put(value);
    }
    put(257);
    if (nbits > 0) data.push_back(uint8_t(bits));
    for (size_t i = 0; i < data.size(); i += 255) {
        size_t n = std::min<size_t>(255, data.size() - i);
        out.push_back(uint8_t(n));
        out.insert(out.end(), data.begin() + long(i), data.begin() + long(i + n));
    }
    out.push_back(0);
    out.push_back(';');
    return out;
}

class Flow : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("mazewalk-flow-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        old_dir = fs::current_path();
        fs::current_path(dir);
        frames.clear();
        HeadlessOptions options;
        options.row_order = row_order();
        open_window(options);
        headless_frame_sink = keep_frame;
        headless_set_presentation_limit(1000); // a run that waits for ever fails, not hangs
    }
    // Flow's parameter is the row order; Names' is a case index whose low bit picks it.
    virtual int32_t row_order() const { return GetParam(); }
    void TearDown() override {
        demo_release();
        fs::current_path(old_dir);
        fs::remove_all(dir);
    }

    // Runs the demo with these command-line words; returns headless_enter's result.
    int run(std::vector<std::string> words = {}) {
        std::vector<std::string> storage = {""};
        storage.insert(storage.end(), words.begin(), words.end());
        std::vector<char *> argv;
        for (std::string &s : storage) argv.push_back(s.data());
        argv.push_back(nullptr);
        return headless_enter(demo_main, int(argv.size()) - 1, argv.data());
    }

    static void move(int32_t batch, uint32_t x, uint32_t y, uint32_t buttons = 0) {
        headless_post(batch, MSG_MOUSEMOVE, buttons, y << 16 | x);
    }
    // Dismisses the title with the left button at (x, y) and releases it in the next batch.
    static void start_walk(uint32_t x, uint32_t y) {
        move(2, x, y);
        headless_post(2, MSG_LBUTTONDOWN, BUTTON_LEFT, y << 16 | x);
        headless_post(3, MSG_LBUTTONUP, 0, y << 16 | x);
    }
    static void key(int32_t batch, uint32_t vk) {
        headless_post(batch, MSG_KEYDOWN, vk, 0);
        headless_post(batch, MSG_KEYUP, vk, 0xc0000000u);
    }

    static uint8_t pixel(int32_t k, nint x, nint y) {
        return frames.at(size_t(k))[int32_t(y) * SCREEN_W + int32_t(x)];
    }

    fs::path dir, old_dir;
};

TEST_P(Flow, TitleScreenThenTheRightButtonEndsAfterOneFrame) {
    write_file("image.mur", raw_picture(64, 64, 77));
    headless_post(2, MSG_RBUTTONDOWN, BUTTON_RIGHT, 10 << 16 | 10);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(headless_shut_down_count, 1);
    // Title, the cleared page, one walk frame (the queued press ends it), the final present.
    ASSERT_EQ(frames.size(), size_t(FIRST_WALK_FRAME + 2));
    // The mouse picture's three boxes, at the same place in every screen size.
    for (auto [x, y] : {std::pair{130, 100}, {189, 100}, {130, 189}, {189, 189}, {159, 129}})
        EXPECT_EQ(pixel(1, x, y), 255) << x << "," << y;
    EXPECT_EQ(pixel(1, 140, 105), 0);
    bool title_text = false;
    for (nint x = 128; x < 192; x++)
        for (nint y = 30; y < 38; y++) title_text |= pixel(1, x, y) == 255;
    EXPECT_TRUE(title_text);
    // Outside the top-left 320 x 200 the title page is black (but for the cursor, which
    // starts centred on the screen).
    for (nint y = 0; y < SCREEN_H; y++)
        for (nint x = 0; x < SCREEN_W; x++) {
            const bool cursor = x >= SCREEN_W / 2 - 8 && x < SCREEN_W / 2 + 8 &&
                                y >= SCREEN_H / 2 - 8 && y < SCREEN_H / 2 + 8;
            if ((x >= 320 || y >= 200) && !cursor) {
                ASSERT_EQ(pixel(1, x, y), 0) << x << "," << y;
            }
        }
    // The walk frame shows the wall ahead in the picture's texels; the picture was freed.
    EXPECT_EQ(pixel(FIRST_WALK_FRAME, VIEW_CX - 40, VIEW_CY), 77);
    EXPECT_EQ(picture_pixels, nullptr);
    EXPECT_EQ(frames[FIRST_WALK_FRAME + 1], frames[FIRST_WALK_FRAME]);
}

TEST_P(Flow, LeftButtonStartsTheWalkShowingTheMapWhileHeld) {
    write_file("image.mur", raw_picture(64, 64, 77));
    // Left pressed on the title (the pointer left of centre keeps the marker clear of the
    // cursor), held for two walk frames, released, then the right button.
    const uint32_t x = VIEW_CX - 60, y = VIEW_CY;
    move(2, x, y);
    headless_post(2, MSG_LBUTTONDOWN, BUTTON_LEFT, y << 16 | x);
    headless_post(FIRST_WALK_FRAME + 1, MSG_LBUTTONUP, 0, y << 16 | x);
    headless_post(FIRST_WALK_FRAME + 3, MSG_RBUTTONDOWN, BUTTON_RIGHT, y << 16 | x);
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(frames.size(), size_t(FIRST_WALK_FRAME + 5));
    for (int32_t k : {FIRST_WALK_FRAME, FIRST_WALK_FRAME + 1}) {
        // The map: the marker's tip and arms, the wall north of the start cell 16 above.
        EXPECT_EQ(pixel(k, VIEW_CX, VIEW_CY), 255) << "frame " << k;
        EXPECT_EQ(pixel(k, VIEW_CX + 3, VIEW_CY + 3), 255) << "frame " << k;
        EXPECT_EQ(pixel(k, VIEW_CX, VIEW_CY - 16), 255) << "frame " << k;
        EXPECT_EQ(pixel(k, VIEW_CX + 8, VIEW_CY - 8), 0) << "frame " << k;
    }
    for (int32_t k : {FIRST_WALK_FRAME + 2, FIRST_WALK_FRAME + 3})
        EXPECT_EQ(pixel(k, VIEW_CX + 8, VIEW_CY - 8), 77) << "frame " << k;
}

TEST_P(Flow, WalkingForwardClosesInOnTheNorthWall) {
    write_file("image.mur", raw_picture(64, 64, 77, true));
    start_walk(VIEW_CX, VIEW_CY - 100); // straight ahead at full speed
    const int32_t close_at = FIRST_WALK_FRAME + 12;
    headless_post_close(close_at);
    EXPECT_EQ(run(), 0);
    // close_at - 3 steers: 200, 200, 200, then halved against row 0 down to y = 2304.
    EXPECT_EQ(heading, 64);
    EXPECT_EQ(player_x, 3072);
    EXPECT_EQ(player_y, 2304);
    // The closed window skipped the demo's own free: the entry point's caller frees it.
    EXPECT_NE(picture_pixels, nullptr);
    // The wall's texture grows as the player nears it.
    EXPECT_NE(frames[FIRST_WALK_FRAME], frames[FIRST_WALK_FRAME + 2]);
}

TEST_P(Flow, TurningFollowsThePointerColumn) {
    write_file("image.mur", raw_picture(64, 64, 77, true));
    start_walk(VIEW_CX - 150, VIEW_CY); // left, on the horizon row: +4 per frame, no step
    const int32_t close_at = FIRST_WALK_FRAME + 10;
    headless_post_close(close_at);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(heading, uint8_t(64 + 4 * (close_at - 3)));
    EXPECT_EQ(player_x, 3072);
    EXPECT_EQ(player_y, 3072);
    EXPECT_NE(frames[FIRST_WALK_FRAME], frames[FIRST_WALK_FRAME + 1]);
}

// Keys set the map scale, one key per frame: "3" gives 3, "A" (code 97 once translated) 1.
TEST_P(Flow, MapScaleKeys) {
    write_file("image.mur", raw_picture(64, 64, 77));
    const uint32_t x = VIEW_CX - 60, y = VIEW_CY;
    move(2, x, y);
    headless_post(2, MSG_LBUTTONDOWN, BUTTON_LEFT, y << 16 | x); // the map stays on
    key(FIRST_WALK_FRAME, '3');
    key(FIRST_WALK_FRAME, 'A');
    key(FIRST_WALK_FRAME + 3, '0');
    headless_post(FIRST_WALK_FRAME + 5, MSG_RBUTTONDOWN, BUTTON_LEFT | BUTTON_RIGHT, y << 16 | x);
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(frames.size(), size_t(FIRST_WALK_FRAME + 7));
    // The wall north of the start cell is 64 >> scale pixels above the marker.
    const std::pair<int32_t, nint> shown[] = {{FIRST_WALK_FRAME, 2},     {FIRST_WALK_FRAME + 1, 3},
                                              {FIRST_WALK_FRAME + 2, 1}, {FIRST_WALK_FRAME + 3, 1},
                                              {FIRST_WALK_FRAME + 4, 0}, {FIRST_WALK_FRAME + 5, 0}};
    for (auto [k, scale] : shown) {
        const nint d = 64 >> scale;
        EXPECT_EQ(pixel(k, VIEW_CX - d / 2, VIEW_CY - d), 255) << "frame " << k;
        for (nint other : {0, 1, 2, 3})
            if (other != scale) {
                EXPECT_EQ(pixel(k, VIEW_CX - 1, VIEW_CY - (64 >> other)), 0)
                    << "frame " << k << " scale " << other;
            }
    }
    EXPECT_EQ(map_scale, 0);
}

// Only a right press ends the walk; other events are taken one per frame and dropped.
TEST_P(Flow, OnlyTheRightPressEndsTheWalk) {
    write_file("image.mur", raw_picture(64, 64, 77));
    start_walk(VIEW_CX, VIEW_CY);
    const uint32_t p = 10 << 16 | 10;
    headless_post(FIRST_WALK_FRAME + 1, MSG_RBUTTONUP, 0, p);
    headless_post(FIRST_WALK_FRAME + 1, MSG_LBUTTONDOWN, BUTTON_LEFT, p);
    headless_post(FIRST_WALK_FRAME + 1, MSG_RBUTTONDOWN, BUTTON_LEFT | BUTTON_RIGHT, p);
    EXPECT_EQ(run(), 0);
    // Each walk frame takes one event: the title's press in frame 4, its release in 5, the
    // three of batch 5 in frames 6, 7 and 8; the right press ends it, one present follows.
    EXPECT_EQ(frames.size(), size_t(FIRST_WALK_FRAME + 6));
    EXPECT_EQ(picture_pixels, nullptr);
}

// One run per case (each test is its own process): the command-line words, the files in the
// working directory, and what the run shows.
struct NameCase {
    const char *what;
    std::vector<std::string> files; // pictures with texel 30 + index
    std::vector<std::string> words;
    int texel;        // texel on the wall ahead; 0: "can't find file"; -1: the decoder's message
    bool gif = false; // the files hold GIF87a data, else raw pictures
};

const NameCase name_cases[] = {
    {"missing", {"image.mur"}, {"nothing.mur"}, 0},
    {"missing gif", {"image.mur"}, {"nothing.gif"}, 0},
    {"80 characters", {std::string(80, 'n')}, {std::string(80, 'n')}, 0},
    {"79 characters", {std::string(79, 'm')}, {std::string(79, 'm')}, 30},
    {"no defaults", {"other.mur"}, {}, 0}, // tuerk009.gif is missing
    {"default image", {"image.mur"}, {}, 30},
    {"image2 first", {"image.mur", "image2.mur"}, {}, 31},
    {"one word", {"image.mur", "other.mur"}, {"other.mur"}, 31},
    {"two words", {"image.mur", "other.mur"}, {"other.mur", "other.mur"}, 30},
    {"three words", {"image.mur", "a", "b"}, {"a", "b", "a"}, 30},
    {"last default", {"tuerk009.gif"}, {}, 30, true},
    {"GIF alone is raw", {"GIF"}, {"GIF"}, 30},
    {"gif alone is raw", {"gif"}, {"gif"}, 30},
    {"gif.mur is raw", {"gif.mur"}, {"gif.mur"}, 30},
    {"photo.Gif", {"photo.Gif"}, {"photo.Gif"}, 30, true},
    {"X.GIF", {"X.GIF"}, {"X.GIF"}, 30, true},
    {"mygif", {"mygif"}, {"mygif"}, 30, true},
    {"raw under a gif name", {"x.gif"}, {"x.gif"}, -1},
};

class Names : public Flow {
    int32_t row_order() const override { return GetParam() & 1 ? +1 : -1; }
};

TEST_P(Names, PictureChoice) {
    const NameCase &c = name_cases[GetParam() >> 1];
    for (size_t i = 0; i < c.files.size(); i++) {
        const uint8_t texel = uint8_t(30 + i);
        write_file(c.files[i], c.gif ? gif_picture(40, 30, texel) : raw_picture(40, 30, texel));
    }
    // The GIF decoder shows two progress lines while loading ("Decompressing...", "done."),
    // each presented at once: the title comes two presentations later.
    const int32_t shift = c.gif ? 2 : 0;
    headless_post(2 + shift, MSG_RBUTTONDOWN, BUTTON_RIGHT, 0);
    EXPECT_EQ(run(c.words), 0);
    if (c.texel > 0) {
        ASSERT_EQ(frames.size(), size_t(FIRST_WALK_FRAME + shift + 2));
        EXPECT_EQ(pixel(FIRST_WALK_FRAME + shift, VIEW_CX - 40, VIEW_CY), c.texel);
        EXPECT_EQ(picture_pixels, nullptr);
        return;
    }
    EXPECT_EQ(picture_pixels, nullptr);
    if (c.texel < 0) {
        // The decoder's own message, then the end: no title screen.
        ASSERT_LT(frames.size(), size_t(FIRST_WALK_FRAME));
        bool message = false;
        for (nint x = 0; x < SCREEN_W; x++)
            message |= pixel(int32_t(frames.size()) - 1, x, 3) == 255;
        EXPECT_TRUE(message);
        return;
    }
    // screen_init's present, then "can't find file" shown once at the top left in colour
    // 255 (the cursor is hidden while loading); no waiting.
    ASSERT_EQ(frames.size(), 2u);
    nint lit = 0;
    for (nint y = 0; y < SCREEN_H; y++)
        for (nint x = 0; x < SCREEN_W; x++) {
            const uint8_t v = pixel(1, x, y);
            if (y < 8 && x < 15 * 8) {
                lit += v == 255;
                ASSERT_TRUE(v == 0 || v == 255) << x << "," << y;
            } else {
                ASSERT_EQ(v, 0) << x << "," << y;
            }
        }
    EXPECT_GT(lit, 15);
}

INSTANTIATE_TEST_SUITE_P(Cases, Names, ::testing::Range(0, int(2 * std::size(name_cases))),
                         [](const auto &info) {
                             std::string name = name_cases[info.param >> 1].what;
                             for (char &ch : name)
                                 if (!std::isalnum(uint8_t(ch))) ch = '_';
                             return name + (info.param & 1 ? "_BottomUp" : "_TopDown");
                         });

// A picture of no pixels: the walk runs, the view shows the floor marks and no walls.
TEST_P(Flow, EmptyPictureWalksWithoutWalls) {
    write_file("image.mur", raw_picture(0, 0, 0));
    start_walk(VIEW_CX, VIEW_CY);
    move(3, VIEW_CX + 150, VIEW_CY); // turning right, towards the open corridor
    headless_post(FIRST_WALK_FRAME + 8, MSG_RBUTTONDOWN, BUTTON_RIGHT, 0);
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(frames.size(), size_t(FIRST_WALK_FRAME + 10));
    nint marks = 0;
    for (int32_t k = FIRST_WALK_FRAME; k < FIRST_WALK_FRAME + 8; k++)
        for (nint y = VIEW_MARGIN; y <= SCREEN_H - VIEW_MARGIN; y++)
            for (nint x = VIEW_MARGIN; x <= SCREEN_W - VIEW_MARGIN; x++) {
                const uint8_t v = pixel(k, x, y);
                marks += v == 255;
                const bool cursor =
                    x >= VIEW_CX + 150 && x < VIEW_CX + 166 && y >= VIEW_CY && y < VIEW_CY + 16;
                if (!cursor) {
                    ASSERT_TRUE(v == 0 || v == 255) << k << ": " << x << "," << y;
                }
            }
    EXPECT_GT(marks, 0);
}

// The user closes the window on the title screen: the run ends there with status 0.
TEST_P(Flow, ClosingOnTheTitleScreen) {
    write_file("image.mur", raw_picture(64, 64, 77));
    headless_post_close(2);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(headless_shut_down_count, 1);
    EXPECT_EQ(frames.size(), 2u);
    EXPECT_NE(picture_pixels, nullptr);
}

INSTANTIATE_TEST_SUITE_P(RowOrders, Flow, ::testing::Values(-1, +1),
                         [](const auto &info) { return info.param < 0 ? "TopDown" : "BottomUp"; });

} // namespace
