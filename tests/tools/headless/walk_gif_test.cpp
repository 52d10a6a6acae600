// walk_gif_test.cpp -- the runner's animated GIF read back with giflib, frame for frame
//
// The reader here composes the animation as a viewer does (each image drawn over the one
// before, transparent pixels kept, its own or the global colour table, the delay saying how
// many 2-centisecond frames it stands for) and compares the result with the frames given.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gif_lib.h>

#include "demo/demo.h"
#include "image/image.h"
#include "kernel/headless/headless.h"
#include "tests/support/kernel_fixture.h"
#include "kernel/display/walk_gif.h"

namespace {

namespace fs = std::filesystem;

using Rgb = std::vector<uint8_t>; // SCREEN_W x SCREEN_H x 3

Rgb through(const uint8_t *frame, const uint8_t *palette) {
    Rgb out(size_t(PAGE_BYTES) * 3);
    for (int32_t i = 0; i < PAGE_BYTES; i++)
        std::memcpy(&out[size_t(i) * 3], palette + 3 * frame[i], 3);
    return out;
}

// The animation as 2-centisecond frames, or a failure message in *why.
std::vector<Rgb> read_animation(const std::string &path, std::string *why) {
    std::vector<Rgb> frames;
    int error = 0;
    GifFileType *gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
        *why = "giflib cannot read it";
        if (gif) DGifCloseFile(gif, &error);
        return frames;
    }
    bool loops = false;
    Rgb canvas(size_t(PAGE_BYTES) * 3, 0);
    for (int i = 0; i < gif->ImageCount && why->empty(); i++) {
        const SavedImage &image = gif->SavedImages[i];
        for (int e = 0; e < image.ExtensionBlockCount; e++) {
            const ExtensionBlock &b = image.ExtensionBlocks[e];
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0)
                loops = true;
        }
        GraphicsControlBlock gcb{};
        if (DGifSavedExtensionToGCB(gif, i, &gcb) != GIF_OK) *why = "an image without delay";
        if (gcb.DisposalMode != DISPOSE_DO_NOT) *why = "an image that is disposed";
        if (gcb.DelayTime <= 0 || gcb.DelayTime % WALK_GIF_DELAY != 0) *why = "a bad delay";
        const GifImageDesc &d = image.ImageDesc;
        const ColorMapObject *map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (map == nullptr || d.Left + d.Width > SCREEN_W || d.Top + d.Height > SCREEN_H)
            *why = "an image without colours or outside the screen";
        if (i == 0 && (d.Width != SCREEN_W || d.Height != SCREEN_H)) *why = "a partial first image";
        if (!why->empty()) break;
        for (int y = 0; y < d.Height; y++) {
            for (int x = 0; x < d.Width; x++) {
                const int k = image.RasterBits[y * d.Width + x];
                if (k == gcb.TransparentColor) continue;
                uint8_t *p = &canvas[(size_t(d.Top + y) * SCREEN_W + size_t(d.Left + x)) * 3];
                p[0] = map->Colors[k].Red;
                p[1] = map->Colors[k].Green;
                p[2] = map->Colors[k].Blue;
            }
        }
        for (int n = 0; n < gcb.DelayTime / WALK_GIF_DELAY; n++) frames.push_back(canvas);
    }
    if (why->empty() && !loops) *why = "no looping extension";
    DGifCloseFile(gif, &error);
    return frames;
}

// Compares frame by frame; a mismatch names the first frame and pixel.
void expect_same(const std::vector<Rgb> &wanted, const std::vector<Rgb> &got) {
    ASSERT_EQ(wanted.size(), got.size()) << "frames in the animation";
    for (size_t k = 0; k < wanted.size(); k++) {
        if (wanted[k] == got[k]) continue;
        size_t i = 0;
        while (wanted[k][i] == got[k][i]) i++;
        FAIL() << "frame " << k << " differs first at pixel (" << i / 3 % SCREEN_W << ", "
               << i / 3 / SCREEN_W << ")";
    }
}

class WalkGif : public ::testing::Test {
protected:
    void SetUp() override {
        path = (fs::temp_directory_path() /
                ("mazewalk-gif-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".gif"))
                   .string();
    }
    void TearDown() override { fs::remove(path); }
    void check() {
        std::string why;
        std::vector<Rgb> got = read_animation(path, &why);
        ASSERT_EQ(why, "");
        expect_same(wanted, got);
    }
    std::string path;
    std::vector<Rgb> wanted;
};

std::vector<Rgb> *walk_frames;
void keep_frame(int32_t, const uint8_t *frame) {
    walk_frames->push_back(through(frame, display_palette));
    ASSERT_EQ(walk_gif_frame(frame, display_palette), 1) << walk_gif_error;
}

// The demo itself: loading messages in the start-up palette, the title in the picture's, a
// turn, a walk, the map and the end, each frame through the display palette of its paint.
TEST_F(WalkGif, TheWalkReadsBackFrameForFrame) {
    const fs::path old_dir = fs::current_path();
    const fs::path dir = path + ".dir";
    fs::create_directories(dir);
    fs::copy_file(DEFAULT_PICTURE, dir / "image.mur");
    fs::current_path(dir);
    open_window(HeadlessOptions{});
    const uint32_t middle = pointer_lparam(SCREEN_W / 2, SCREEN_H / 2);
    const uint32_t right = pointer_lparam(SCREEN_W - 20, SCREEN_H / 2);
    const uint32_t ahead = pointer_lparam(SCREEN_W / 2, SCREEN_H / 5);
    headless_post(2, MSG_MOUSEMOVE, 0, middle);
    headless_post(2, MSG_LBUTTONDOWN, BUTTON_LEFT, middle);
    headless_post(3, MSG_LBUTTONUP, 0, middle);
    headless_post(4, MSG_MOUSEMOVE, 0, right);
    headless_post(14, MSG_MOUSEMOVE, 0, ahead);
    headless_post(30, MSG_MOUSEMOVE, 0, middle);
    headless_post(35, MSG_LBUTTONDOWN, BUTTON_LEFT, middle);
    headless_post(45, MSG_LBUTTONUP, 0, middle);
    headless_post(50, MSG_RBUTTONDOWN, BUTTON_RIGHT, middle);
    walk_frames = &wanted;
    headless_frame_sink = keep_frame;
    ASSERT_EQ(walk_gif_open(path), 1) << walk_gif_error;
    static char empty[] = "";
    char *argv[] = {empty, nullptr};
    const int code = headless_enter(demo_main, 1, argv);
    headless_frame_sink = nullptr;
    picture_free();
    fs::current_path(old_dir);
    fs::remove_all(dir);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(walk_gif_close(), 1) << walk_gif_error;
    ASSERT_GT(wanted.size(), 50u);
    check();
}

// Hand-made frames for what the walk may not show: a palette change that keeps the indices,
// frames that change nothing, a frame that uses all 256 indices (no index is free for
// transparency), a single changed pixel in a corner.
TEST_F(WalkGif, PaletteChangesStillFramesAndFullFrames) {
    std::vector<uint8_t> grey(768), red(768, 0), frame(size_t(PAGE_BYTES), 7);
    for (int k = 0; k < 256; k++) {
        grey[3 * k] = grey[3 * k + 1] = grey[3 * k + 2] = uint8_t(k);
        red[3 * k] = uint8_t(k);
    }
    ASSERT_EQ(walk_gif_open(path), 1) << walk_gif_error;
    auto add = [&](const std::vector<uint8_t> &palette) {
        wanted.push_back(through(frame.data(), palette.data()));
        ASSERT_EQ(walk_gif_frame(frame.data(), palette.data()), 1) << walk_gif_error;
    };
    add(grey);
    add(grey); // unchanged
    add(grey);
    frame[size_t(PAGE_BYTES) - 1] = 9; // bottom-right pixel
    add(grey);
    add(red); // same indices, other colours: every pixel changes
    for (int32_t i = 0; i < PAGE_BYTES; i++) frame[size_t(i)] = uint8_t(i * 7);
    add(red); // all 256 indices in use: no transparent one
    frame[0] = 1;
    add(red); // one pixel in the top-left corner
    add(grey);
    ASSERT_EQ(walk_gif_close(), 1) << walk_gif_error;
    check();
}

// A frame that stays up longer than the 16-bit delay field holds (655.35 s) is split into
// images whose delays add up to its time, none of them wrapped to 0; the frame after it shows
// at its own time.
TEST_F(WalkGif, AFrameLongerThanTheLongestDelayIsSplit) {
    const int32_t still = 32768; // 655.36 s: the shortest still the field cannot hold
    std::vector<uint8_t> grey(768), frame(size_t(PAGE_BYTES), 7);
    for (int k = 0; k < 256; k++) grey[3 * k] = grey[3 * k + 1] = grey[3 * k + 2] = uint8_t(k);
    ASSERT_EQ(walk_gif_open(path), 1) << walk_gif_error;
    for (int32_t n = 0; n < still; n++)
        ASSERT_EQ(walk_gif_frame(frame.data(), grey.data()), 1) << walk_gif_error;
    frame[0] = 9;
    ASSERT_EQ(walk_gif_frame(frame.data(), grey.data()), 1) << walk_gif_error;
    ASSERT_EQ(walk_gif_close(), 1) << walk_gif_error;

    int error = 0;
    GifFileType *gif = DGifOpenFileName(path.c_str(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    std::vector<int> delays;
    for (int i = 0; i < gif->ImageCount; i++) {
        GraphicsControlBlock gcb{};
        EXPECT_EQ(DGifSavedExtensionToGCB(gif, i, &gcb), GIF_OK);
        delays.push_back(gcb.DelayTime);
    }
    DGifCloseFile(gif, &error);
    ASSERT_GE(delays.size(), 3u) << "the still frame needs two images at least";
    int64_t before_last = 0;
    for (size_t i = 0; i + 1 < delays.size(); i++) {
        EXPECT_GT(delays[i], 0) << "image " << i;
        before_last += delays[i];
    }
    EXPECT_EQ(before_last, int64_t(still) * WALK_GIF_DELAY);
    EXPECT_EQ(delays.back(), WALK_GIF_DELAY);
}

TEST_F(WalkGif, AFileThatCannotBeWrittenIsAnError) {
    EXPECT_EQ(walk_gif_open("/nonexistent-folder/walk.gif"), 0);
    EXPECT_NE(walk_gif_error.find("/nonexistent-folder/walk.gif"), std::string::npos);
}

} // namespace
