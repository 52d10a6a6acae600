// events_test.cpp -- SDL events as window messages, keys as PC virtual-key codes, window layout
#include <gtest/gtest.h>

#include "kernel/sdl/sdl.h"

namespace {

// One key as SDL reports it and the virtual-key code it must give. The scancode is the physical
// position and the keycode is what the active layout types there; several cases make the two
// disagree to pin down which one decides.
struct KeyCase {
    const char *what;
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    uint16_t modifiers;
    // 0 means the key has no code; the event translation then makes no message for it.
    uint32_t vk;
};

TEST(SdlKeys, VirtualKeyCodesOfAPcKeyboard) {
    // A Latin letter in the keycode wins over the position: scancode Q with keycode 'a' gives 'A'.
    // Otherwise a letter key falls back to its position, as M typing ',' gives 'M'. The digit row
    // and the punctuation keys go by position, so the French ';' on the US comma key gives 188,
    // not 186. Num Lock switches the keypad digits and point between their own codes and the
    // navigation codes (keypad 1 is 97 or 35), but leaves Enter at 13. Left and right Shift share
    // one code.
    const KeyCase cases[] = {
        {"letter a (US)", SDL_SCANCODE_A, 'a', KMOD_NONE, 'A'},
        {"letter z with Shift: still VK_Z", SDL_SCANCODE_Z, 'z', KMOD_LSHIFT, 'Z'},
        {"AZERTY a sits where US has q", SDL_SCANCODE_Q, 'a', KMOD_NONE, 'A'},
        {"letter key typing punctuation: by position", SDL_SCANCODE_M, ',', KMOD_NONE, 'M'},
        {"letter key on a non-Latin layout: by position", SDL_SCANCODE_F, 0x430, KMOD_NONE, 'F'},
        {"digit row 1", SDL_SCANCODE_1, '1', KMOD_NONE, '1'},
        {"digit row 9", SDL_SCANCODE_9, '9', KMOD_NONE, '9'},
        {"digit row 0", SDL_SCANCODE_0, '0', KMOD_NONE, '0'},
        {"AZERTY digit row types & unshifted", SDL_SCANCODE_1, '&', KMOD_NONE, '1'},
        {"keypad 1, Num Lock on", SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NUM, 97},
        {"keypad 9, Num Lock on", SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_NUM, 105},
        {"keypad 0, Num Lock on", SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM, 96},
        {"keypad point, Num Lock on", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, 110},
        {"keypad 1, Num Lock off: End", SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NONE, 35},
        {"keypad 2, Num Lock off: Down", SDL_SCANCODE_KP_2, SDLK_KP_2, KMOD_NONE, 40},
        {"keypad 5, Num Lock off: Clear", SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NONE, 12},
        {"keypad 8, Num Lock off: Up", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, 38},
        {"keypad 9, Num Lock off: Page Up", SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_NONE, 33},
        {"keypad 0, Num Lock off: Insert", SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NONE, 45},
        {"keypad point, Num Lock off: Delete", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, 46},
        {"keypad *", SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, KMOD_NONE, 106},
        {"keypad +", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NONE, 107},
        {"keypad -", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, KMOD_NONE, 109},
        {"keypad /", SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, KMOD_NONE, 111},
        {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, 13},
        {"left arrow", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, 37},
        {"up arrow", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, 38},
        {"right arrow", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, 39},
        {"down arrow", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, 40},
        {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, 13},
        {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, 27},
        {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, 8},
        {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, 9},
        {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, 32},
        {"; key", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, KMOD_NONE, 186},
        {"= key", SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_NONE, 187},
        {", key", SDL_SCANCODE_COMMA, SDLK_COMMA, KMOD_NONE, 188},
        {"- key", SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_NONE, 189},
        {". key", SDL_SCANCODE_PERIOD, SDLK_PERIOD, KMOD_NONE, 190},
        {"/ key", SDL_SCANCODE_SLASH, SDLK_SLASH, KMOD_NONE, 191},
        {"` key", SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, KMOD_NONE, 192},
        {"[ key", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, KMOD_NONE, 219},
        {"\\ key", SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, KMOD_NONE, 220},
        {"ISO key left of Enter", SDL_SCANCODE_NONUSHASH, SDLK_HASH, KMOD_NONE, 220},
        {"] key", SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, KMOD_NONE, 221},
        {"' key", SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, KMOD_NONE, 222},
        {"ISO key beside left Shift", SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, KMOD_NONE, 226},
        {"French ; key (US comma position)", SDL_SCANCODE_COMMA, SDLK_SEMICOLON, 0, 188},
        {"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, 112},
        {"F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, 123},
        {"F13", SDL_SCANCODE_F13, SDLK_F13, KMOD_NONE, 124},
        {"Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, 36},
        {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, 46},
        {"Page Down", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, 34},
        {"left Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_NONE, 16},
        {"right Shift", SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_NONE, 16},
        {"right Ctrl", SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_NONE, 17},
        {"left Alt", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE, 18},
        {"Caps Lock", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_NONE, 20},
        {"Num Lock", SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, KMOD_NUM, 144},
        {"a media key has no code", SDL_SCANCODE_MUTE, SDLK_MUTE, KMOD_NONE, 0},
        {"nor an unknown key", SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, KMOD_NONE, 0},
    };
    for (const KeyCase &c : cases)
        EXPECT_EQ(sdl_key_to_vk(c.scancode, c.keycode, c.modifiers), c.vk) << c.what;
}

// What the kernel makes of the codes: the map-scale digits from either digit key set, the
// arrows and the control keys, all through the kernel's own table.
TEST(SdlKeys, TheKernelTranslatesTheCodes) {
    // Here the expected value is what comes out of both steps. Different codes may meet in one
    // result: the digit row gives '3' from its own code, while keypad 7 passes through 103 and
    // still ends as '7'. Shift alone ends as 0, although its virtual-key code is 16.
    const struct {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        uint16_t modifiers;
        nint key;
    } cases[] = {
        {SDL_SCANCODE_3, '3', KMOD_NONE, '3'},
        {SDL_SCANCODE_1, '&', KMOD_NONE, '1'}, // AZERTY
        {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, '7'},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM, '0'},
        {SDL_SCANCODE_A, 'a', KMOD_SHIFT, 'a'},
        {SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, '^'},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, 'v'},
        {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NUM, '+'},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, 13},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, 27},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, 8},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, ' '},
        {SDL_SCANCODE_PERIOD, SDLK_PERIOD, KMOD_NONE, ';'},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_NONE, 0},
    };
    for (const auto &c : cases) {
        // The output of the first table is fed unchanged into the second, so a code changed in
        // sdl_key_to_vk alone can break this test as well as the one above.
        uint32_t vk = sdl_key_to_vk(c.scancode, c.keycode, c.modifiers);
        EXPECT_EQ(translate_key(nint(vk)), c.key) << SDL_GetScancodeName(c.scancode);
    }
}

// A synthesised SDL event with the fields the translation reads.
SDL_Event key_event(uint32_t type, SDL_Scancode sc, SDL_Keycode kc, int repeat, uint32_t time) {
    SDL_Event e{};
    e.type = type;
    e.key.timestamp = time;
    // The state is kept consistent with the type, as in a real event, so the cases do not depend
    // on which of the two the translation reads.
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = uint8_t(repeat);
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = kc;
    // Num Lock is on in all key events built here, which is why the keypad 7 case below expects
    // 103 rather than the code for Home.
    e.key.keysym.mod = KMOD_NUM;
    return e;
}

// Coordinates are window pixels, before zoom and borders are taken off. The state is SDL's mask of
// the buttons held during the move, not the flags of the window message.
SDL_Event motion_event(int32_t x, int32_t y, uint32_t state, uint32_t time) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.timestamp = time;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    return e;
}

// Unlike a move, a button event names only the button that changed. Which others are held must
// come from the flags kept between events.
SDL_Event button_event(uint32_t type, uint8_t button, int32_t x, int32_t y, uint32_t time) {
    SDL_Event e{};
    e.type = type;
    e.button.timestamp = time;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL reports all window changes under one type and tells them apart by this second code, so both
// have to be set.
SDL_Event window_event(uint8_t what, uint32_t time) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.timestamp = time;
    e.window.event = what;
    return e;
}

// For events where the type alone decides. The type and timestamp head the layout of every SDL
// event, so writing through the common member is valid for each of them.
SDL_Event plain_event(uint32_t type, uint32_t time) {
    SDL_Event e{};
    e.type = type;
    e.common.timestamp = time;
    return e;
}

uint32_t lparam(int32_t x, int32_t y) {
    return pointer_lparam(x, y);
}

// One event, the button flags kept before it, and the message and flags expected after it. When
// made is 0 the number, wparam and lparam are not compared, and the zeros in those cases are only
// fillers; held_after is still checked.
struct EventCase {
    const char *what;
    SDL_Event event;
    uint32_t held_before; // MK_ flags
    int made;             // 1 when a message is expected
    uint32_t number, wparam, lparam;
    uint32_t held_after;
};

// Zoom 3 with a border of 7 columns on the left and 5 rows at the top.
constexpr SdlLayout zoom3{3, 7, 5};
// Gives the first window column of virtual column vx. X3(10) is 37, and columns 37 to 39 all
// belong to virtual column 10. X3(W) is the first column of the right border.
constexpr int32_t X3(int32_t vx) {
    return 7 + 3 * vx;
}
// The same for rows, with the top border of 5: Y3(20) is 65, and rows 65 to 67 are virtual row 20.
constexpr int32_t Y3(int32_t vy) {
    return 5 + 3 * vy;
}
// These are unsigned but are used in braces to fill int32_t fields. That compiles only because
// they are constants whose values fit; a run-time unsigned value there would be a narrowing error.
constexpr uint32_t W = SCREEN_W, H = SCREEN_H;
constexpr uint32_t L = 1, R = 2; // MK_LBUTTON, MK_RBUTTON

TEST(SdlEvents, EventsBecomeWindowMessages) {
    // A release carries the previous-down flag too, since the key was down until then. The cases
    // add 1, the repeat count in the low bits of lparam.
    const uint32_t rep = KEY_PREVIOUS_DOWN, up = KEY_PREVIOUS_DOWN | KEY_RELEASED;
    // The move at X3(10) + 2, Y3(20) + 1 is window pixel 39, 66, which maps back as (39 - 7) / 3 =
    // 10 and (66 - 5) / 3 = 20. Positions in the borders or outside the window clamp to 0 or to W
    // - 1 and H - 1, so a press there still lands on the edge. A move replaces the kept flags with
    // its own state, even when that drops both buttons; a press or release changes just its own
    // flag, so releasing left from L | R leaves R. The middle button counts in neither.
    const EventCase cases[] = {
        {"key press", key_event(SDL_KEYDOWN, SDL_SCANCODE_A, 'a', 0, 1000), 0, 1, 256, 'A', 1, 0},
        {"auto-repeat sets bit 30", key_event(SDL_KEYDOWN, SDL_SCANCODE_A, 'a', 1, 1001), 0, 1, 256,
         'A', 1 | rep, 0},
        {"release sets bits 30 and 31", key_event(SDL_KEYUP, SDL_SCANCODE_A, 'a', 0, 1002), 0, 1,
         257, 'A', 1 | up, 0},
        {"digit key", key_event(SDL_KEYDOWN, SDL_SCANCODE_3, '3', 0, 1003), 0, 1, 256, '3', 1, 0},
        {"keypad key", key_event(SDL_KEYUP, SDL_SCANCODE_KP_7, SDLK_KP_7, 0, 1004), 0, 1, 257, 103,
         1 | up, 0},
        {"key without a code makes no message",
         key_event(SDL_KEYDOWN, SDL_SCANCODE_MUTE, SDLK_MUTE, 0, 1005), 0, 0, 0, 0, 0, 0},
        {"pointer move: virtual coordinates", motion_event(X3(10) + 2, Y3(20) + 1, 0, 1006), 0, 1,
         512, 0, lparam(10, 20), 0},
        {"move with left held", motion_event(X3(0), Y3(0), SDL_BUTTON_LMASK, 1007), 0, 1, 512, L,
         lparam(0, 0), L},
        {"move with both held",
         motion_event(X3(5), Y3(6), SDL_BUTTON_LMASK | SDL_BUTTON_RMASK, 1008), 0, 1, 512, L | R,
         lparam(5, 6), L | R},
        {"move state replaces the kept flags", motion_event(X3(5), Y3(6), SDL_BUTTON_MMASK, 1009),
         L | R, 1, 512, 0, lparam(5, 6), 0},
        {"move in the top-left border clamps to 0", motion_event(2, 1, 0, 1010), 0, 1, 512, 0,
         lparam(0, 0), 0},
        {"move left of the window (button held)", motion_event(-40, -3, SDL_BUTTON_LMASK, 1011), 0,
         1, 512, L, lparam(0, 0), L},
        {"move in the bottom-right border clamps", motion_event(X3(W) + 1, Y3(H) + 2, 0, 1012), 0,
         1, 512, 0, lparam(W - 1, H - 1), 0},
        {"last whole pixel", motion_event(X3(W) - 1, Y3(H) - 1, 0, 1013), 0, 1, 512, 0,
         lparam(W - 1, H - 1), 0},
        {"left press", button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, X3(100), Y3(50), 1014), 0,
         1, 513, L, lparam(100, 50), L},
        {"right press while left held",
         button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, X3(1), Y3(2), 1015), L, 1, 516, L | R,
         lparam(1, 2), L | R},
        {"left release while both held",
         button_event(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, X3(3), Y3(4), 1016), L | R, 1, 514, R,
         lparam(3, 4), R},
        {"right release", button_event(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, X3(3), Y3(4), 1017), R,
         1, 517, 0, lparam(3, 4), 0},
        {"press in the border lands on the edge",
         button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, X3(W) + 5, 0, 1018), 0, 1, 513, L,
         lparam(W - 1, 0), L},
        {"middle button: no message, flags kept",
         button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, X3(3), Y3(4), 1019), L, 0, 0, 0, 0,
         L},
        {"the desktop quits: close", plain_event(SDL_QUIT, 1020), 0, 1, 16, 0, 0, 0},
        {"the close box: close", window_event(SDL_WINDOWEVENT_CLOSE, 1021), 0, 1, 16, 0, 0, 0},
        {"other window events make none", window_event(SDL_WINDOWEVENT_MOVED, 1022), 0, 0, 0, 0, 0,
         0},
        {"wheel makes none", plain_event(SDL_MOUSEWHEEL, 1023), 0, 0, 0, 0, 0, 0},
        {"text input makes none", plain_event(SDL_TEXTINPUT, 1024), 0, 0, 0, 0, 0, 0},
    };
    for (const EventCase &c : cases) {
        // The flags are passed by pointer, read and updated, so each case works on its own copy
        // and does not depend on the case before it.
        uint32_t held = c.held_before;
        // The filler values make a field that the translation forgets to write fail its comparison
        // instead of passing by chance as 0.
        WindowMessage m{0xdead, 0xdead, 0xdead, 0xdead};
        int made = sdl_event_to_message(&c.event, &zoom3, &held, &m);
        ASSERT_EQ(made, c.made) << c.what;
        EXPECT_EQ(held, c.held_after) << c.what;
        // Without a message there is nothing to compare, but the flags have already been checked
        // above.
        if (!made) continue;
        EXPECT_EQ(m.number, c.number) << c.what;
        EXPECT_EQ(m.wparam, c.wparam) << c.what;
        EXPECT_EQ(m.lparam, c.lparam) << c.what;
        // The message keeps the event's own timestamp. Each case has a different one, so a time
        // taken from elsewhere would not match.
        EXPECT_EQ(m.time, c.event.common.timestamp) << c.what;
    }
}

TEST(SdlEvents, ZoomTwoWindowPixelsMapToVirtualPixels) {
    // At zoom 2 without borders, window pixels 2v and 2v+1 are virtual pixel v.
    const SdlLayout zoom2{2, 0, 0};
    // Division rounds down: 401 gives 200 and 199 gives 99. Window pixel 2W would give W, one past
    // the last column, and is clamped to W - 1.
    const struct {
        int32_t wx, wy;
        nint x, y;
    } cases[] = {
        {0, 0, 0, 0},
        {1, 1, 0, 0},
        {2, 3, 1, 1},
        {2 * W - 2, 2 * H - 2, W - 1, H - 1},
        {2 * W - 1, 2 * H - 1, W - 1, H - 1},
        {2 * W, 2 * H, W - 1, H - 1},
        {401, 199, 200, 99},
    };
    for (const auto &c : cases) {
        // No valid result is negative, so -1 shows up a coordinate that was never written.
        nint x = -1, y = -1;
        sdl_window_to_screen(&zoom2, c.wx, c.wy, &x, &y);
        EXPECT_EQ(x, c.x) << "window " << c.wx << "," << c.wy;
        EXPECT_EQ(y, c.y) << "window " << c.wx << "," << c.wy;
    }
}

TEST(SdlLayout, WholeZoomCentredWithBlackBorders) {
    // The zoom is the smaller of the whole quotients w / W and h / H, but at least 1, and each
    // border is half of what is left. For 3H + 9 rows the spare 9 give a top border of 4. For 4W -
    // 1 by 2H the width would allow 3 but the height only 2, leaving 2W - 1 columns to halve. For
    // W - 10 the quotient is raised to 1, and the spare -10 gives an offset of -5, cutting both
    // sides equally.
    const struct {
        int32_t w, h;
        SdlLayout expected;
    } cases[] = {
        {W, H, {1, 0, 0}},
        {3 * W, 3 * H, {3, 0, 0}},
        {3 * W + 1, 3 * H + 9, {3, 0, 4}},           // the odd spare column goes right
        {4 * W - 1, 2 * H, {2, (2 * W - 1) / 2, 0}}, // the smaller direction decides
        {5 * W, 2 * H + 1, {2, (3 * W) / 2, 0}},
        {W - 10, H + 6, {1, -5, 3}}, // smaller than the screen: cut, never shrunk
    };
    for (const auto &c : cases) {
        SdlLayout got = sdl_layout(c.w, c.h);
        EXPECT_EQ(got.zoom, c.expected.zoom) << c.w << "x" << c.h;
        EXPECT_EQ(got.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(got.y, c.expected.y) << c.w << "x" << c.h;
    }
}

// The smallest usable extent whose 85% still holds k screens of `size` pixels.
int32_t room_for(int32_t k, int32_t size) {
    // Adding 84 before dividing by 85 rounds up. For one screen of 640 pixels this is 64084 / 85 =
    // 753, and 85% of 753 is just over 640, while 85% of 752 is only 639.2.
    return (k * size * 100 + 84) / 85;
}

TEST(SdlLayout, InitialZoomFitsWithinMostOfTheDisplay) {
    // Taking one pixel off either extent drops the zoom from 3 to 2, so both directions must fit
    // and the limit is exact. With room for 4 across and 2 down, the smaller wins.
    const struct {
        int32_t w, h, zoom;
    } cases[] = {
        {room_for(3, W), room_for(3, H), 3},
        {room_for(3, W) - 1, room_for(3, H), 2},
        {room_for(3, W), room_for(3, H) - 1, 2},
        {room_for(4, W), room_for(2, H), 2},
        {room_for(1, W), room_for(1, H), 1},
        {W, H, 1},    // a display no bigger than the screen still gets zoom 1
        {100, 50, 1}, // as does a tiny one
        {0, 0, 1},    // or one reporting nothing
    };
    for (const auto &c : cases) EXPECT_EQ(sdl_initial_zoom(c.w, c.h), c.zoom) << c.w << "x" << c.h;
}

// A zoom asked for stands while its window fits the whole usable area, else the largest that
// does: 1280x1024 holds 4 screens of 320x200 across and 5 down.
TEST(SdlLayout, AZoomAskedForIsLoweredToOneThatFits) {
    const struct {
        int32_t asked, w, h, zoom;
    } cases[] = {
        {3, 4 * W, 4 * H, 3},
        {4, 4 * W, 4 * H, 4}, // exactly the area
        {5, 4 * W, 5 * H, 4}, // the narrower direction decides
        {64, 4 * W - 1, 9 * H, 3},
        {2, W - 1, H - 1, 1}, // smaller than the screen: zoom 1 all the same
        {1, 0, 0, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sdl_fitting_zoom(c.asked, c.w, c.h), c.zoom)
            << c.asked << " in " << c.w << "x" << c.h;
}

} // namespace
