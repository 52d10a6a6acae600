// steer_test.cpp -- keys and a game controller as the pointer: the shared steering's offsets,
// buttons and clicks, then the window's drain over SDL's dummy driver, where a key walk must
// make the messages (and the recording) a mouse walk at the same offsets makes, and a virtual
// controller steers as its stick says
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/display/display.h"
#include "kernel/display/steer.h"
#include "kernel/keys.h"
#include "kernel/layer.h"
#include "kernel/sdl/sdl.h"
#include "tests/sdl/open_window.h"

namespace {

// The offsets of the 320x200 screen, in this build's pixels.
constexpr int32_t SX = SCREEN_W / 320, SY = SCREEN_H / 200;
constexpr int32_t CX = SCREEN_W / 2, CY = SCREEN_H / 2;
constexpr uint32_t KEY_W = KEYPOS_A + ('w' - 'a'), KEY_S = KEYPOS_A + ('s' - 'a'),
                   KEY_D = KEYPOS_A + ('d' - 'a');

std::vector<WindowMessage> made() {
    std::vector<WindowMessage> out;
    WindowMessage m;
    while (steer_next(&m)) out.push_back(m);
    return out;
}

// The pointer position of the last move made, or (-1, -1) when none was made.
std::pair<int32_t, int32_t> moved_to() {
    std::pair<int32_t, int32_t> at{-1, -1};
    for (const WindowMessage &m : made())
        if (m.number == MSG_MOUSEMOVE)
            at = {int32_t(lparam_x(m.lparam)), int32_t(lparam_y(m.lparam))};
    return at;
}

TEST(Steer, HeldKeysPutThePointerAtOffsetsFromTheMiddle) {
    struct Case {
        const char *what;
        std::vector<uint32_t> keys; // pressed in this order, held together
        int32_t dx, dy;             // in 320x200 pixels
    };
    const Case cases[] = {
        {"left arrow", {KEYPOS_LEFT}, -64, 0},
        {"right arrow", {KEYPOS_RIGHT}, 64, 0},
        {"up arrow walks forward", {KEYPOS_UP}, 0, -50},
        {"down arrow walks back", {KEYPOS_DOWN}, 0, 50},
        {"A, D, W, S as the arrows", {KEYPOS_A, KEY_W}, -64, -50},
        {"D and S", {KEY_D, KEY_S}, 64, 50},
        {"up and right combine", {KEYPOS_UP, KEYPOS_RIGHT}, 64, -50},
        {"left and right cancel", {KEYPOS_LEFT, KEYPOS_RIGHT}, 0, 0},
        {"arrow and its letter: one direction", {KEYPOS_LEFT, KEYPOS_A}, -64, 0},
        {"Shift doubles the turn", {KEYPOS_LSHIFT, KEYPOS_LEFT}, -128, 0},
        {"Shift: full speed", {KEYPOS_RSHIFT, KEYPOS_UP, KEYPOS_RIGHT}, 128, -99},
        {"Shift pressed after the arrow", {KEYPOS_DOWN, KEYPOS_LSHIFT}, 0, 99},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        steer_reset();
        for (uint32_t k : c.keys) steer_key(k, 1, 10);
        int32_t x = CX, y = CY;
        for (const WindowMessage &m : made()) {
            ASSERT_EQ(m.number, MSG_MOUSEMOVE);
            EXPECT_EQ(m.wparam, 0u);
            EXPECT_EQ(m.time, 10u);
            x = int32_t(lparam_x(m.lparam));
            y = int32_t(lparam_y(m.lparam));
        }
        EXPECT_EQ(x, CX + c.dx * SX);
        EXPECT_EQ(y, CY + c.dy * SY);
        // Every key let go, in any order: back to the middle, where the walk stands still.
        for (uint32_t k : c.keys) steer_key(k, 0, 11);
        const std::pair<int32_t, int32_t> back = moved_to();
        if (c.dx != 0 || c.dy != 0 || back.first != -1) EXPECT_EQ(back, std::make_pair(CX, CY));
    }
}

TEST(Steer, WhatIsTakenAndWhatGoesOnToTheWalk) {
    steer_reset();
    for (uint32_t k :
         {uint32_t(KEYPOS_LEFT), uint32_t(KEYPOS_RIGHT), uint32_t(KEYPOS_UP), uint32_t(KEYPOS_DOWN),
          uint32_t(KEYPOS_A), KEY_W, KEY_S, KEY_D, uint32_t(KEYPOS_SPACE), uint32_t(KEYPOS_RETURN),
          uint32_t(KEYPOS_KP_ENTER), uint32_t(KEYPOS_LSHIFT), uint32_t(KEYPOS_RSHIFT)}) {
        EXPECT_EQ(steer_key(k, 1, 0), 1) << k;
        EXPECT_EQ(steer_key(k, 0, 0), 1) << k;
    }
    made();
    // Digits, other letters and the window's own keys are not the steering's.
    for (uint32_t k : {uint32_t(KEYPOS_1), uint32_t(KEYPOS_0), uint32_t(KEYPOS_A + 1),
                       uint32_t(KEYPOS_ESCAPE)}) {
        EXPECT_EQ(steer_key(k, 1, 0), 0) << k;
        EXPECT_EQ(steer_key(k, 0, 0), 0) << k;
    }
    EXPECT_TRUE(made().empty());
    // Shift alone leaves the mouse's pointer where it is.
    steer_key(KEYPOS_LSHIFT, 1, 0);
    steer_key(KEYPOS_LSHIFT, 0, 0);
    EXPECT_TRUE(made().empty());
}

TEST(Steer, SpaceHoldsTheLeftButtonAndEnterClicksWhereThePointerIs) {
    steer_reset();
    WindowMessage mouse{MSG_MOUSEMOVE, 0, pointer_lparam(7, 9), 0};
    steer_mouse(&mouse);
    steer_key(KEYPOS_SPACE, 1, 1);
    steer_key(KEYPOS_SPACE, 1, 2); // an auto-repeat
    std::vector<WindowMessage> got = made();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].number, MSG_LBUTTONDOWN);
    EXPECT_EQ(got[0].wparam, uint32_t(BUTTON_LEFT));
    EXPECT_EQ(got[0].lparam, pointer_lparam(7, 9)) << "where the mouse left the pointer";

    // A mouse move while Space is held keeps the button in its message: the map stays.
    mouse = WindowMessage{MSG_MOUSEMOVE, 0, pointer_lparam(8, 9), 0};
    steer_mouse(&mouse);
    EXPECT_EQ(mouse.wparam, uint32_t(BUTTON_LEFT));
    // A turn while it is held moves with the button held.
    steer_key(KEYPOS_LEFT, 1, 3);
    got = made();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].number, MSG_MOUSEMOVE);
    EXPECT_EQ(got[0].wparam, uint32_t(BUTTON_LEFT));
    steer_key(KEYPOS_SPACE, 0, 4);
    got = made();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].number, MSG_LBUTTONUP);
    EXPECT_EQ(got[0].wparam, 0u);
    EXPECT_EQ(got[0].lparam, pointer_lparam(CX - 64 * SX, CY));
    steer_key(KEYPOS_LEFT, 0, 5);
    made();

    // Enter: press and release at once, as it goes down; its repeats and release do nothing.
    for (uint32_t enter : {uint32_t(KEYPOS_RETURN), uint32_t(KEYPOS_KP_ENTER)}) {
        steer_key(enter, 1, 6);
        steer_key(enter, 1, 7);
        steer_key(enter, 0, 8);
        got = made();
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].number, MSG_LBUTTONDOWN);
        EXPECT_EQ(got[0].wparam, uint32_t(BUTTON_LEFT));
        EXPECT_EQ(got[1].number, MSG_LBUTTONUP);
        EXPECT_EQ(got[1].wparam, 0u);
        EXPECT_EQ(got[1].lparam, pointer_lparam(CX, CY));
    }

    // With the mouse's own left button down, Space adds no press or release of its own.
    mouse = WindowMessage{MSG_LBUTTONDOWN, uint32_t(BUTTON_LEFT), pointer_lparam(CX, CY), 0};
    steer_mouse(&mouse);
    steer_key(KEYPOS_SPACE, 1, 9);
    steer_key(KEYPOS_SPACE, 0, 9);
    EXPECT_TRUE(made().empty());
}

TEST(Steer, TheStickInProportionPastItsDeadZone) {
    struct Case {
        int32_t x, y; // the stick
        int32_t dx, dy;
    };
    const int32_t span = 32767 - STEER_DEAD_ZONE;
    const Case cases[] = {
        {STEER_DEAD_ZONE, -STEER_DEAD_ZONE, 0, 0}, // at rest within 15%
        {32767, 0, 128 * SX, 0},
        {-32768, 32767, -128 * SX, 99 * SY}, // the axis's extra negative step is full too
        {STEER_DEAD_ZONE + span / 2, 0, 64 * SX, 0},
        {0, -(STEER_DEAD_ZONE + span / 2), 0, -(99 * SY * (span / 2) / span)},
        {STEER_DEAD_ZONE + 1, 0, 0, 0}, // just past the dead zone: less than a pixel
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        steer_reset();
        EXPECT_EQ(steer_pad(c.x, c.y, 0, 0), 0);
        std::pair<int32_t, int32_t> at = moved_to();
        if (c.dx == 0 && c.dy == 0)
            EXPECT_EQ(at.first, -1) << "a stick at rest sends nothing";
        else
            EXPECT_EQ(at, std::make_pair(CX + c.dx, CY + c.dy));
    }
    // Keys and the stick add up, to the fast offsets at most.
    steer_reset();
    steer_key(KEYPOS_RIGHT, 1, 0);
    steer_pad(32767, 0, 0, 0);
    EXPECT_EQ(moved_to(), std::make_pair(CX + 128 * SX, CY));
}

TEST(Steer, TheGamepadsButtonsAndItsUnplugging) {
    steer_reset();
    steer_pad(0, 0, STEER_PAD_SOUTH, 1);
    std::vector<WindowMessage> got = made();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].number, MSG_LBUTTONDOWN);
    steer_pad(32767, 0, STEER_PAD_SOUTH, 2);
    got = made();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wparam, uint32_t(BUTTON_LEFT)) << "the move keeps the map";
    // Unplugged: the stick and the button let go.
    steer_pad(0, 0, 0, 3);
    got = made();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].number, MSG_MOUSEMOVE);
    EXPECT_EQ(got[0].lparam, pointer_lparam(CX, CY));
    EXPECT_EQ(got[1].number, MSG_LBUTTONUP);

    // Start clicks once as it goes down; back asks for the close once.
    steer_pad(0, 0, STEER_PAD_START, 4);
    steer_pad(0, 0, STEER_PAD_START, 5);
    got = made();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].number, MSG_LBUTTONDOWN);
    EXPECT_EQ(got[1].number, MSG_LBUTTONUP);
    EXPECT_EQ(steer_pad(0, 0, STEER_PAD_BACK, 6), 1);
    EXPECT_EQ(steer_pad(0, 0, STEER_PAD_BACK, 7), 0);
    EXPECT_TRUE(made().empty());
}

// --- the window's drain --------------------------------------------------------------------

class SdlSteer : public SdlOpenWindow {
protected:
    void SetUp() override {
        // The dummy driver's window never has the keyboard focus, without which SDL drops a
        // controller's events.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SdlOpenWindow::SetUp();
        if (HasFatalFailure()) return;
        drain();
    }
    static std::vector<WindowMessage> drain() {
        std::vector<WindowMessage> got;
        WindowMessage m;
        while (layer_next_message(&m))
            if (m.number != MSG_PAINT) got.push_back(m);
        return got;
    }
    static SDL_Event key(bool down, SDL_Scancode code, uint8_t repeat = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        e.key.repeat = repeat;
        return e;
    }
    // The mouse on the middle of virtual pixel (x, y) of the window's layout.
    static SDL_Event motion(int32_t x, int32_t y, uint32_t state) {
        int w, h;
        SDL_GetWindowSize(sdl_window, &w, &h);
        const SdlLayout l = sdl_layout(w, h);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = l.x + x * l.zoom + l.zoom / 2;
        e.motion.y = l.y + y * l.zoom + l.zoom / 2;
        e.motion.state = state;
        return e;
    }
    static SDL_Event button(bool down, int32_t x, int32_t y) {
        SDL_Event e = motion(x, y, 0);
        SDL_Event b{};
        b.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        b.button.button = SDL_BUTTON_LEFT;
        b.button.x = e.motion.x;
        b.button.y = e.motion.y;
        return b;
    }
};

// One step of a walk: what the keys do, and the same by the mouse.
struct Step {
    std::vector<SDL_Event> keys;
    std::vector<SDL_Event> mouse;
};

std::string slurp(const std::string &path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A walk by keys and the walk by the mouse with the pointer at the same offsets, each
// recorded: presentation by presentation they deliver the same messages, none of them a key,
// and so their recordings (which the runner replays to frames) are the same file.
TEST_F(SdlSteer, AKeyWalkIsTheMouseWalkAtTheSameOffsets) {
    using E = std::vector<SDL_Event>;
    const int32_t L = CX - 64 * SX, R2 = CX + 128 * SX, F = CY - 50 * SY, F2 = CY - 99 * SY;
    const std::vector<Step> walk = {
        {E{key(1, SDL_SCANCODE_RETURN), key(0, SDL_SCANCODE_RETURN)},
         E{button(1, CX, CY), button(0, CX, CY)}}, // the click on the title screen
        {E{key(1, SDL_SCANCODE_UP)}, E{motion(CX, F, 0)}},
        {E{key(1, SDL_SCANCODE_UP, 1), key(1, SDL_SCANCODE_UP, 1)}, E{}}, // repeats
        {E{key(1, SDL_SCANCODE_A)}, E{motion(L, F, 0)}},
        {E{key(0, SDL_SCANCODE_UP), key(0, SDL_SCANCODE_A)},
         E{motion(L, CY, 0), motion(CX, CY, 0)}},
        {E{key(1, SDL_SCANCODE_LSHIFT), key(1, SDL_SCANCODE_RIGHT), key(1, SDL_SCANCODE_W)},
         E{motion(R2, CY, 0), motion(R2, F2, 0)}},
        {E{key(1, SDL_SCANCODE_SPACE)}, E{button(1, R2, F2)}},
        {E{key(0, SDL_SCANCODE_SPACE), key(0, SDL_SCANCODE_RIGHT)},
         E{button(0, R2, F2), motion(CX, F2, 0)}},
        {E{key(0, SDL_SCANCODE_W), key(0, SDL_SCANCODE_LSHIFT)}, E{motion(CX, CY, 0)}},
    };
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("mazewalk-steer-" + std::to_string(::getpid())))
            .string();
    std::filesystem::create_directories(folder);
    std::vector<std::vector<std::vector<WindowMessage>>> runs;
    for (int by_mouse = 0; by_mouse < 2; by_mouse++) {
        steer_reset();
        drain_reset();
        ASSERT_EQ(
            sdl_record_open((folder + "/walk" + std::to_string(by_mouse)).c_str(), "image.mur"), 1);
        std::vector<std::vector<WindowMessage>> run;
        for (const Step &s : walk) {
            for (const SDL_Event &e : by_mouse ? s.mouse : s.keys) push(e);
            layer_request_repaint(); // each step in a presentation, as the walk's frames are
            run.push_back(drain());
        }
        sdl_record_finish(presentation_count);
        runs.push_back(run);
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); i++) {
        SCOPED_TRACE("step " + std::to_string(i));
        ASSERT_EQ(runs[0][i].size(), runs[1][i].size());
        for (size_t j = 0; j < runs[0][i].size(); j++) {
            const WindowMessage &k = runs[0][i][j], &m = runs[1][i][j];
            EXPECT_EQ(k.number, m.number);
            EXPECT_EQ(k.wparam, m.wparam);
            EXPECT_EQ(k.lparam, m.lparam);
            EXPECT_NE(k.number, MSG_KEYDOWN) << "the steering keys never reach the walk";
        }
    }
    const std::string keys = slurp(folder + "/walk0"), mouse = slurp(folder + "/walk1");
    EXPECT_NE(keys.find("move"), std::string::npos);
    EXPECT_EQ(keys, mouse);
    std::filesystem::remove_all(folder);
}

// A controller plugged in while the window runs steers; unplugged, the pointer goes back to
// the middle. SDL's virtual joystick stands in for it.
TEST_F(SdlSteer, AVirtualControllerSteersUntilItIsUnplugged) {
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick *stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(device)) << "the virtual joystick has a controller mapping";
    drain(); // the controller is taken

    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 1000); // within the dead zone
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    std::vector<WindowMessage> got = drain();
    ASSERT_FALSE(got.empty());
    WindowMessage last = got.back();
    EXPECT_EQ(last.number, MSG_LBUTTONDOWN);
    EXPECT_EQ(last.lparam, pointer_lparam(CX - 128 * SX, CY));
    for (const WindowMessage &m : got) EXPECT_NE(m.number, MSG_KEYDOWN);

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
    got = drain();
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[got.size() - 3].number, MSG_LBUTTONUP);
    EXPECT_EQ(got[got.size() - 2].number, MSG_LBUTTONDOWN) << "start clicks";
    EXPECT_EQ(got[got.size() - 1].number, MSG_LBUTTONUP);

    SDL_JoystickClose(stick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    got = drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].number, MSG_MOUSEMOVE);
    EXPECT_EQ(got[0].lparam, pointer_lparam(CX, CY));
}

TEST_F(SdlSteer, TheControllersBackButtonClosesTheWindow) {
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick *stick = SDL_JoystickOpen(device);
    drain();
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_BACK, 1);
    WindowMessage m{};
    ASSERT_EQ(layer_next_message(&m), 1);
    EXPECT_EQ(m.number, MSG_CLOSE);
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
    EXPECT_THROW(layer_pass_message(&m), SdlShutDown);
}

} // namespace
