// window_test.cpp -- the layer over SDL's dummy video driver: start-up, drain, paint, shut-down
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/layer.h"
#include "kernel/page_memory.h"
#include "kernel/sdl/sdl.h"
#include "tests/sdl/open_window.h"

namespace {

class SdlWindow : public SdlOpenWindow {
protected:
    // One whole drain: every message the layer hands out until it says none is left.
    static std::vector<WindowMessage> drain() {
        std::vector<WindowMessage> got;
        WindowMessage m;
        while (layer_next_message(&m)) got.push_back(m);
        return got;
    }

    // Works from the window's present size, so the result also holds after a resize.
    static SdlLayout window_layout() {
        int w, h;
        SDL_GetWindowSize(sdl_window, &w, &h);
        return sdl_layout(w, h);
    }

    static SDL_Event motion(int32_t x, int32_t y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }

    // The window's pixels as the last paint left them, as 0xRRGGBB.
    static std::vector<uint32_t> read_window(int *w, int *h) {
        SDL_GetRendererOutputSize(sdl_renderer, w, h);
        std::vector<uint32_t> pixels(size_t(*w) * *h);
        EXPECT_EQ(SDL_RenderReadPixels(sdl_renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(),
                                       *w * 4),
                  0)
            << SDL_GetError();
        // This SDL format leaves the top byte of each 32-bit pixel unused, so it is masked off
        // before colours are compared.
        for (uint32_t &p : pixels) p &= 0xFFFFFF;
        return pixels;
    }
};

TEST_F(SdlWindow, StartUpMakesTheWindowAndThePages) {
    EXPECT_STREQ(SDL_GetWindowTitle(sdl_window), "Maze Walk");
    EXPECT_TRUE(SDL_GetWindowFlags(sdl_window) & SDL_WINDOW_RESIZABLE);
    // The expected zoom comes from the same display bounds, so the test does not depend on how
    // large the dummy display is.
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    int32_t z = sdl_initial_zoom(usable.w, usable.h);
    int w, h;
    SDL_GetWindowSize(sdl_window, &w, &h);
    EXPECT_EQ(w, z * SCREEN_W);
    EXPECT_EQ(h, z * SCREEN_H);

    ASSERT_NE(pages[0], nullptr);
    ASSERT_NE(pages[1], nullptr);
    EXPECT_NE(pages[0], pages[1]);
    for (int32_t p = 0; p < 2; p++) {
        // Counting first gives one failure per page instead of one per byte.
        int32_t non_zero = 0;
        for (int32_t i = 0; i < PAGE_BYTES; i++) non_zero += pages[p][i] != 0;
        EXPECT_EQ(non_zero, 0) << "page " << p << " starts black";
    }
    EXPECT_EQ(row_order, -1);
    EXPECT_EQ(palettized, 1);
    EXPECT_EQ(zoom, 1) << "the layer converts pointer positions itself";
    // The probe leaves the device closed: 1, or the error code when there is no device.
    EXPECT_NE(sound_state, 0);

    layer_hide_pointer();
    // SDL_QUERY reads the cursor's state without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

TEST_F(SdlWindow, ARepaintRequestEndsTheNextDrainWithAPaint) {
    drain(); // whatever the window's opening left pending
    EXPECT_TRUE(drain().empty()) << "no request, no paint";

    SdlLayout layout = window_layout();
    // The x is the last window column of virtual column 40, so the layer must round down: at zoom
    // 3 the offset is 122, and 122 / 3 gives 40 where rounding to nearest would give 41.
    push(motion(layout.x + layout.zoom * 40 + layout.zoom - 1, layout.y + layout.zoom * 30));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_5;
    key.key.keysym.sym = '5';
    push(key);
    layer_request_repaint();
    layer_request_repaint(); // one paint however many requests

    std::vector<WindowMessage> got = drain();
    // The move and the key keep the order they were pushed in, and the paint comes after both.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].number, MSG_MOUSEMOVE);
    EXPECT_EQ(got[0].lparam, pointer_lparam(40, 30)) << "virtual-screen coordinates";
    EXPECT_EQ(got[1].number, MSG_KEYDOWN);
    EXPECT_EQ(got[1].wparam, uint32_t('5'));
    EXPECT_EQ(got[2].number, MSG_PAINT);
    EXPECT_LE(got[2].time, SDL_GetTicks());
    EXPECT_TRUE(drain().empty());
}

TEST_F(SdlWindow, PaintShowsTheShowPageThroughTheDisplayPalette) {
    // The shadow holds three 16-bit values per entry, red, green, blue, at entry * 3 + channel.
    // The high byte is what shows: 0x80FF is expected on screen as 0x80.
    for (int32_t i = 0; i < 256 * 3; i++) palette_shadow[i] = 0;
    palette_shadow[1 * 3 + 0] = 0xFF00; // entry 1 red
    palette_shadow[2 * 3 + 2] = 0x80FF; // entry 2 half blue
    layer_send_palette(1, 2);

    uint8_t *show = pages[show_index];
    uint8_t *other = pages[1 - show_index];
    // The hidden page gets a different index, so painting the wrong page would show half blue
    // where red is expected.
    std::memset(show, 1, PAGE_BYTES);
    std::memset(other, 2, PAGE_BYTES);
    // The two opposite corners get their own indices, placed through row_offset so that the test
    // holds for either row order. A flipped or shifted picture would move them.
    show[row_offset(0) + 0] = 255;
    show[row_offset(SCREEN_H - 1) + SCREEN_W - 1] = 2;

    drain();
    layer_request_repaint();
    for (const WindowMessage &m : drain())
        if (m.number == MSG_PAINT) layer_pass_message(&m);

    int w, h;
    std::vector<uint32_t> got = read_window(&w, &h);
    SdlLayout l = sdl_layout(w, h);
    // Captures got and w by reference, so the same helper reads the new pixels after the second
    // paint refills them.
    auto at = [&](int32_t x, int32_t y) { return got[size_t(y) * w + x]; };
    int32_t z = l.zoom;
    EXPECT_EQ(at(l.x, l.y), 0xFFFFFFu) << "index 255 is white";
    EXPECT_EQ(at(l.x + z - 1, l.y + z - 1), 0xFFFFFFu) << "the whole zoomed pixel";
    EXPECT_EQ(at(l.x + z, l.y), 0xFF0000u) << "index 1 as sent";
    // The last window pixel of the picture belongs to the corner set to 2. One zoom step to the
    // left is the column before it, still index 1, which pins the zoomed pixel's width.
    EXPECT_EQ(at(l.x + z * SCREEN_W - 1, l.y + z * SCREEN_H - 1), 0x000080u);
    EXPECT_EQ(at(l.x + z * SCREEN_W - 1 - z, l.y + z * SCREEN_H - 1), 0xFF0000u);

    // A palette change shows at the next paint, with nothing redrawn in the page.
    palette_shadow[1 * 3 + 1] = 0xFF00;
    layer_send_palette(1, 1);
    layer_request_repaint();
    for (const WindowMessage &m : drain())
        if (m.number == MSG_PAINT) layer_pass_message(&m);
    got = read_window(&w, &h);
    // Entry 1 keeps its red and gains full green, so the same pixel turns yellow.
    EXPECT_EQ(at(l.x + z, l.y), 0xFFFF00u);
}

TEST_F(SdlWindow, AResizedWindowKeepsAWholeZoomWithBlackBorders) {
    drain();
    // The width has room for zoom 3 but the height only for 2, so the smaller one must win.
    SDL_SetWindowSize(sdl_window, 3 * SCREEN_W + 30, 2 * SCREEN_H + 11);
    std::memset(pages[show_index], 255, PAGE_BYTES);
    // The size change asks for a paint by itself, as an exposure does.
    for (const WindowMessage &m : drain())
        if (m.number == MSG_PAINT) layer_pass_message(&m);

    int w, h;
    std::vector<uint32_t> got = read_window(&w, &h);
    ASSERT_EQ(w, 3 * SCREEN_W + 30);
    ASSERT_EQ(h, 2 * SCREEN_H + 11);
    // Zoom 2, centred: (W + 30) / 2 columns of border on the left, 5 rows on top.
    const int32_t left = (SCREEN_W + 30) / 2, top = 5;
    int32_t wrong = 0;
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++) {
            // The ranges are half open, so a picture one pixel too far on any side is counted as
            // wrong.
            bool inside =
                x >= left && x < left + 2 * SCREEN_W && y >= top && y < top + 2 * SCREEN_H;
            wrong += got[size_t(y) * w + x] != (inside ? 0xFFFFFFu : 0u);
        }
    EXPECT_EQ(wrong, 0);

    // Pointer positions follow the new layout.
    push(motion(left + 2 * 7 + 1, top + 2 * 9));
    // The pointer was pushed 15 columns and 18 rows into the picture; divided by zoom 2 and
    // rounded down that is (7, 9).
    std::vector<WindowMessage> msgs = drain();
    ASSERT_FALSE(msgs.empty());
    EXPECT_EQ(msgs[0].number, MSG_MOUSEMOVE);
    EXPECT_EQ(msgs[0].lparam, pointer_lparam(7, 9));
}

TEST_F(SdlWindow, TheUsersCloseShutsDownAndReturnsToTheEntry) {
    // The sprites are made first so that the null checks after the close show the shut-down's work
    // and not merely a start without sprites.
    cursor_sprite = sprite_new(&cursor_sprite);
    cursor_save = sprite_new(&cursor_save);
    ASSERT_NE(cursor_sprite, nullptr);
    drain();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    WindowMessage m;
    ASSERT_EQ(layer_next_message(&m), 1);
    ASSERT_EQ(m.number, MSG_CLOSE);
    EXPECT_EQ(dispatch_input(&m), 0) << "the kernel leaves the close to the layer";
    // The throw is how control leaves the message loop. It comes after the shut-down's work, so
    // the checks below already see the closed state.
    EXPECT_THROW(layer_pass_message(&m), SdlShutDown);
    EXPECT_EQ(cursor_sprite, nullptr);
    EXPECT_EQ(cursor_save, nullptr);
    EXPECT_EQ(sdl_window, nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_NE(sound_state, 0) << "the device is closed again";
}

// Modifiers and the repeat flag travel in the event itself, because pushing a key event does not
// change SDL's own keyboard state.
SDL_Event key_event(uint32_t type, SDL_Scancode code, uint16_t mod = 0, uint8_t repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

// The window's keys act on the window and never become messages: pressed, repeated and let go
// around a key of the walk's, only the walk's key reaches the drain. F11 and Alt+Enter switch
// full screen on and off, F12 leaves a screenshot in the current folder.
TEST_F(SdlWindow, TheWindowsKeysNeverReachTheDemo) {
    drain();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mazewalk-keys-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    auto full = [] { return (SDL_GetWindowFlags(sdl_window) & SDL_WINDOW_FULLSCREEN) != 0; };

    push(key_event(SDL_KEYDOWN, SDL_SCANCODE_F11));
    push(key_event(SDL_KEYDOWN, SDL_SCANCODE_F11, 0, 1));
    push(key_event(SDL_KEYDOWN, SDL_SCANCODE_5));
    push(key_event(SDL_KEYUP, SDL_SCANCODE_F11));
    push(key_event(SDL_KEYDOWN, SDL_SCANCODE_F12));
    push(key_event(SDL_KEYUP, SDL_SCANCODE_F12));
    ::testing::internal::CaptureStderr();
    std::vector<WindowMessage> got = drain();
    const std::string said = ::testing::internal::GetCapturedStderr();
    std::vector<uint32_t> keys;
    for (const WindowMessage &m : got)
        if (m.number == MSG_KEYDOWN || m.number == MSG_KEYUP) keys.push_back(m.wparam);
    EXPECT_EQ(keys, std::vector<uint32_t>{'5'});
    EXPECT_TRUE(full()) << "F11 once, its repeat does nothing";
    std::vector<std::string> shots;
    for (const auto &e : std::filesystem::directory_iterator(folder))
        shots.push_back(e.path().filename().string());
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].rfind("mazewalk-", 0), 0u);
    EXPECT_EQ(said, "mazewalk: screenshot " + shots[0] + "\n");

    // Alt+Enter back to the window; the Enter let go after the Alt is the window's too.
    push(key_event(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT));
    push(key_event(SDL_KEYUP, SDL_SCANCODE_RETURN));
    push(key_event(SDL_KEYDOWN, SDL_SCANCODE_RETURN));
    got = drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].number, MSG_LBUTTONDOWN) << "a plain Enter is a click";
    EXPECT_EQ(got[1].number, MSG_LBUTTONUP);
    EXPECT_EQ(got[2].number, MSG_PAINT) << "the new size is painted";
    EXPECT_FALSE(full());

    // Escape is the close box.
    push(key_event(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    WindowMessage m;
    ASSERT_EQ(layer_next_message(&m), 1);
    EXPECT_EQ(m.number, MSG_CLOSE);
    std::filesystem::current_path(here);
    std::filesystem::remove_all(folder);
    EXPECT_THROW(layer_pass_message(&m), SdlShutDown);
}

// Each way of switching full screen acts once per press: pressed, let go and pressed again it
// switches twice, Alt+Enter with either Alt key, and none of it reaches the demo.
TEST_F(SdlWindow, EachPressOfAFullScreenKeyActs) {
    drain();
    auto full = [] { return (SDL_GetWindowFlags(sdl_window) & SDL_WINDOW_FULLSCREEN) != 0; };
    const struct {
        const char *name;
        SDL_Scancode code;
        uint16_t mod;
    } cases[] = {
        {"F11", SDL_SCANCODE_F11, 0},
        {"left Alt+Enter", SDL_SCANCODE_RETURN, KMOD_LALT},
        {"right Alt+Enter", SDL_SCANCODE_RETURN, KMOD_RALT},
        {"right Alt+keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_RALT},
    };
    for (const auto &c : cases) {
        ASSERT_FALSE(full()) << c.name;
        for (const bool after : {true, false}) {
            push(key_event(SDL_KEYDOWN, c.code, c.mod));
            push(key_event(SDL_KEYUP, c.code, c.mod));
            for (const WindowMessage &m : drain())
                EXPECT_NE(m.number, MSG_KEYDOWN) << c.name << " reached the demo";
            EXPECT_EQ(full(), after) << c.name;
        }
    }
}

// What a strict reader finds wrong with the PNG at `path`, or "": the signature, every chunk's
// CRC, IHDR first and IEND last, and the image data inflated by zlib (its Adler-32 checked) to
// exactly one filter byte and SCREEN_W indices a row.
std::string strict_png_fault(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return "no PNG signature";
    auto get32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; i++) v = v << 8 | uint8_t(data[at + i]);
        return v;
    };
    std::string idat, first, last;
    for (size_t at = 8; at < data.size();) {
        if (data.size() - at < 12) return "a chunk cut short";
        const uint32_t length = get32(at);
        if (length > data.size() - at - 12) return "a chunk longer than the file";
        const std::string type = data.substr(at + 4, 4);
        const uLong sum = crc32(0, reinterpret_cast<const Bytef *>(&data[at + 4]), length + 4);
        if (sum != get32(at + 8 + length)) return "the CRC of " + type;
        if (first.empty()) first = type;
        last = type;
        if (type == "IDAT") idat.append(data, at + 8, length);
        at += 12 + length;
    }
    if (first != "IHDR" || last != "IEND") return "IHDR first, IEND last";
    const size_t rows = size_t(SCREEN_H) * (1 + size_t(SCREEN_W));
    std::vector<Bytef> out(rows + 1);
    uLongf size = uLongf(out.size());
    const int z = uncompress(out.data(), &size, reinterpret_cast<const Bytef *>(idat.data()),
                             uLong(idat.size()));
    if (z != Z_OK) return "zlib: " + std::string(zError(z));
    if (size != rows) return "image data of " + std::to_string(size) + " bytes";
    return "";
}

// The screenshot is the screen through the display palette, top row first whatever the row
// order, read back by an independent PNG reader; a valid PNG to a strict one.
TEST(SdlScreenshot, PngOfThePageThroughThePalette) {
    std::vector<uint8_t> page(static_cast<size_t>(PAGE_BYTES));
    for (size_t i = 0; i < page.size(); i++) page[i] = uint8_t(i * 7 / 3);
    uint8_t display[768];
    for (int i = 0; i < 768; i++) display[i] = uint8_t(255 - i % 251);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("mazewalk-shot-" + std::to_string(::getpid()) + ".png"))
                                 .string();
    for (const int32_t order : {-1, +1}) {
        ASSERT_EQ(sdl_write_png(path, page.data(), order, display), "");
        EXPECT_FALSE(std::filesystem::exists(path + ".part"));
        EXPECT_EQ(strict_png_fault(path), "");
        int w = 0, h = 0, n = 0;
        uint8_t *rgb = stbi_load(path.c_str(), &w, &h, &n, 3);
        ASSERT_NE(rgb, nullptr) << stbi_failure_reason();
        ASSERT_EQ(w, SCREEN_W);
        ASSERT_EQ(h, SCREEN_H);
        int wrong = 0;
        for (int y = 0; y < h; y++) {
            const int row = order == -1 ? y : SCREEN_H - 1 - y;
            for (int x = 0; x < w; x++) {
                const uint8_t index = page[size_t(row) * SCREEN_W + x];
                for (int c = 0; c < 3; c++)
                    wrong += rgb[(size_t(y) * w + x) * 3 + c] != display[index * 3 + c];
            }
        }
        EXPECT_EQ(wrong, 0) << "row order " << order;
        stbi_image_free(rgb);
    }
    std::filesystem::remove(path);
    EXPECT_NE(sdl_write_png("/nonexistent-folder/shot.png", page.data(), -1, display), "");
}

// F12's names come from the clock, so that a neighbour can foresee them: links planted at
// the next seconds' names and their old temporary names are never written through, and the
// screenshot still lands under a name of its own.
TEST_F(SdlWindow, ScreenshotsNeverWriteThroughPlantedLinks) {
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("mazewalk-links-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "shots");
    std::ofstream(folder / "victim.txt") << "precious";
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now - 1; t <= now + 30; t++) {
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
        const std::string name = std::string("mazewalk-") + stamp + ".png";
        fs::create_symlink("../victim.txt", folder / "shots" / (name + ".part"));
        fs::create_symlink("../nowhere.txt", folder / "shots" / name); // a link that leads nowhere
    }
    const fs::path here = fs::current_path();
    fs::current_path(folder / "shots");
    ::testing::internal::CaptureStderr();
    sdl_screenshot();
    const std::string said = ::testing::internal::GetCapturedStderr();
    fs::current_path(here);
    std::ifstream victim(folder / "victim.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "precious");
    EXPECT_FALSE(fs::exists(folder / "nowhere.txt"));
    int shots = 0;
    for (const fs::directory_entry &e : fs::directory_iterator(folder / "shots")) {
        if (e.is_symlink()) continue;
        shots++;
        EXPECT_EQ(e.path().extension(), ".png") << e.path();
        int w = 0, h = 0, n = 0;
        uint8_t *rgb = stbi_load(e.path().c_str(), &w, &h, &n, 3);
        EXPECT_NE(rgb, nullptr) << e.path();
        stbi_image_free(rgb);
        EXPECT_NE(said.find(e.path().filename().string()), std::string::npos) << said;
    }
    EXPECT_EQ(shots, 1) << said;
    fs::remove_all(folder);
}

TEST_F(SdlWindow, CloseWindowShutsDownToo) {
    EXPECT_THROW(close_window(), SdlShutDown);
    EXPECT_EQ(sdl_window, nullptr);
    EXPECT_EQ(sdl_renderer, nullptr);
}

// --scale and --fullscreen: the window opens at the zoom asked for (the dummy display is
// 1024x768: 3 fits the 320x200 screen, the 640x400 one is lowered to 1, said on stderr), or
// full screen.
TEST(SdlStart, ScaleAndFullScreenFromTheCommandLine) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    char name[] = "mazewalk", scale[] = "--scale", three[] = "3", full[] = "--fullscreen";
    char *argv[] = {name, scale, three, nullptr};
    int first = 0;
    ASSERT_EQ(sdl_take_options(3, argv, &first), -1);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(sdl_open(), 1) << SDL_GetError();
    const std::string said = ::testing::internal::GetCapturedStderr();
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    const int32_t z = sdl_fitting_zoom(3, usable.w, usable.h);
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl_window, &w, &h);
    EXPECT_EQ(w, z * SCREEN_W);
    EXPECT_EQ(h, z * SCREEN_H);
    if (z == 3)
        EXPECT_EQ(said, "");
    else
        EXPECT_EQ(said, "mazewalk: --scale 3 does not fit the display's usable area (" +
                            std::to_string(usable.w) + "x" + std::to_string(usable.h) +
                            "); the window opens at zoom " + std::to_string(z) + "\n");
    EXPECT_EQ(SDL_GetWindowFlags(sdl_window) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_THROW(close_window(), SdlShutDown);

    char *argv_full[] = {name, full, nullptr};
    ASSERT_EQ(sdl_take_options(2, argv_full, &first), -1);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy"); // the shut-down's SDL_Quit cleared the hints
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_EQ(sdl_open(), 1) << SDL_GetError();
    EXPECT_NE(SDL_GetWindowFlags(sdl_window) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_THROW(close_window(), SdlShutDown);
    sdl_options = SdlOptions{};
}

// --scale takes a whole zoom of 1..64 and refuses anything outside it.
TEST(SdlStart, ScaleBounds) {
    const struct {
        const char *value;
        int status, scale;
    } cases[] = {{"1", -1, 1}, {"64", -1, 64}, {"0", 2, 0}, {"65", 2, 0}, {"640", 2, 0}};
    for (const auto &c : cases) {
        char name[] = "mazewalk", option[] = "--scale";
        std::string value = c.value;
        char *argv[] = {name, option, &value[0], nullptr};
        int first = 0;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(sdl_take_options(3, argv, &first), c.status) << c.value;
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (c.status == -1) {
            EXPECT_EQ(sdl_options.scale, c.scale) << c.value;
            EXPECT_EQ(first, 3);
            EXPECT_EQ(said, "");
        } else {
            EXPECT_EQ(said.rfind("mazewalk: --scale needs a whole number 1..64", 0), 0u) << said;
        }
    }
    sdl_options = SdlOptions{};
}

void expect_refused_start() {
    ::testing::internal::CaptureStderr();
    int opened = sdl_open();
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(opened, 0);
    // Only the start of the message is compared, as the reason after it may vary.
    EXPECT_EQ(said.rfind("mazewalk: cannot open a display", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(sdl_window, nullptr);
}

TEST(SdlStart, AVideoDriverThatCannotStart) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "no-such-driver");
    expect_refused_start();
}

// With no display server SDL would fall back to a driver that shows nothing, and the walk would
// run unseen for ever.
TEST(SdlStart, NoDisplayServer) {
    // Wayland can find a default socket through XDG_RUNTIME_DIR alone, so clearing the two display
    // variables is not enough. SDL_VIDEODRIVER goes as well, since it could name a driver that
    // needs no server.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("SDL_VIDEODRIVER");
    expect_refused_start();
}

} // namespace
