// input.cpp -- the page's pointer and key events as window messages, queued for the drain
#include <cstring>

#include "kernel/display/steer.h"
#include "kernel/keys.h"
#include "kernel/web/web.h"

// Room for several frames of input at the fastest rate browsers report pointer moves.
constexpr int32_t QUEUE_SIZE = 256;
static WindowMessage queue[QUEUE_SIZE];
static int32_t queue_read, queue_write, queue_count;
static int32_t drain_left = -1; // messages the current drain may still take; -1 outside one

static void post(uint32_t number, uint32_t wparam, uint32_t lparam, uint32_t time) {
    if (web_scripted) return;
    // A full queue drops the newest message: the demo is not taking input fast enough anyway.
    if (queue_count == QUEUE_SIZE) return;
    queue[queue_write] = WindowMessage{number, wparam, lparam, time};
    queue_write = (queue_write + 1) % QUEUE_SIZE;
    queue_count += 1;
}

void web_queue_mark() {
    drain_left = queue_count;
}

int web_queued_message(WindowMessage *m) {
    if (drain_left <= 0) {
        drain_left = -1;
        return 0;
    }
    *m = queue[queue_read];
    queue_read = (queue_read + 1) % QUEUE_SIZE;
    queue_count -= 1;
    drain_left -= 1;
    return 1;
}

static int32_t clamp(int32_t v, int32_t high) {
    return v < 0 ? 0 : v > high ? high : v;
}

void web_pointer(uint32_t number, int32_t x, int32_t y, uint32_t buttons, uint32_t time) {
    if (number != MSG_MOUSEMOVE && number != MSG_LBUTTONDOWN && number != MSG_LBUTTONUP &&
        number != MSG_RBUTTONDOWN && number != MSG_RBUTTONUP)
        return;
    // While a button is held the page keeps the pointer, so positions outside the canvas come
    // too; they land on the nearest edge pixel, as in the desktop window.
    WindowMessage m{number, buttons & uint32_t(BUTTON_LEFT | BUTTON_RIGHT),
                    pointer_lparam(clamp(x, SCREEN_W - 1), clamp(y, SCREEN_H - 1)), time};
    steer_mouse(&m);
    post(m.number, m.wparam, m.lparam, m.time);
}

void web_close(uint32_t time) {
    post(MSG_DESTROY, 0, 0, time);
}

// DOM key codes name a key by its place on a US keyboard, as the key table's positions do.
struct CodeName {
    const char *code;
    uint32_t position;
};
static const CodeName code_names[] = {
    {"Digit0", KEYPOS_0},
    {"Enter", KEYPOS_RETURN},
    {"Escape", KEYPOS_ESCAPE},
    {"Backspace", KEYPOS_BACKSPACE},
    {"Tab", KEYPOS_TAB},
    {"Space", KEYPOS_SPACE},
    {"Minus", KEYPOS_MINUS},
    {"Equal", KEYPOS_EQUALS},
    {"BracketLeft", KEYPOS_LEFTBRACKET},
    {"BracketRight", KEYPOS_RIGHTBRACKET},
    {"Backslash", KEYPOS_BACKSLASH},
    {"Semicolon", KEYPOS_SEMICOLON},
    {"Quote", KEYPOS_APOSTROPHE},
    {"Backquote", KEYPOS_GRAVE},
    {"Comma", KEYPOS_COMMA},
    {"Period", KEYPOS_PERIOD},
    {"Slash", KEYPOS_SLASH},
    {"IntlBackslash", KEYPOS_NONUSBACKSLASH},
    {"CapsLock", KEYPOS_CAPSLOCK},
    {"PrintScreen", KEYPOS_PRINTSCREEN},
    {"ScrollLock", KEYPOS_SCROLLLOCK},
    {"Pause", KEYPOS_PAUSE},
    {"Insert", KEYPOS_INSERT},
    {"Home", KEYPOS_HOME},
    {"PageUp", KEYPOS_PAGEUP},
    {"Delete", KEYPOS_DELETE},
    {"End", KEYPOS_END},
    {"PageDown", KEYPOS_PAGEDOWN},
    {"ArrowRight", KEYPOS_RIGHT},
    {"ArrowLeft", KEYPOS_LEFT},
    {"ArrowDown", KEYPOS_DOWN},
    {"ArrowUp", KEYPOS_UP},
    {"NumLock", KEYPOS_NUMLOCKCLEAR},
    {"NumpadDivide", KEYPOS_KP_DIVIDE},
    {"NumpadMultiply", KEYPOS_KP_MULTIPLY},
    {"NumpadSubtract", KEYPOS_KP_MINUS},
    {"NumpadAdd", KEYPOS_KP_PLUS},
    {"NumpadEnter", KEYPOS_KP_ENTER},
    {"Numpad0", KEYPOS_KP_0},
    {"NumpadDecimal", KEYPOS_KP_PERIOD},
    {"ContextMenu", KEYPOS_APPLICATION},
    {"ShiftLeft", KEYPOS_LSHIFT},
    {"ShiftRight", KEYPOS_RSHIFT},
    {"ControlLeft", KEYPOS_LCTRL},
    {"ControlRight", KEYPOS_RCTRL},
    {"AltLeft", KEYPOS_LALT},
    {"AltRight", KEYPOS_RALT},
    {"MetaLeft", KEYPOS_LGUI},
    {"MetaRight", KEYPOS_RGUI},
};

// The numbered families: "KeyA".."KeyZ", "Digit1".."Digit9", "F1".."F24", "Numpad1".."9".
static int32_t numbered(const char *code, const char *prefix, int32_t low, int32_t high) {
    size_t n = std::strlen(prefix);
    if (std::strncmp(code, prefix, n) != 0) return -1;
    const char *rest = code + n;
    if (low == 'A') return rest[0] >= 'A' && rest[0] <= 'Z' && rest[1] == 0 ? rest[0] - 'A' : -1;
    int32_t v = 0;
    if (*rest == 0 || std::strlen(rest) > 2) return -1;
    for (; *rest; rest++) {
        if (*rest < '0' || *rest > '9') return -1;
        v = v * 10 + (*rest - '0');
    }
    return v >= low && v <= high ? v - low : -1;
}

// The key's position; 0 (no key) for a code the table does not know.
static uint32_t position_of(const char *code) {
    int32_t i;
    if ((i = numbered(code, "Key", 'A', 'Z')) >= 0) return KEYPOS_A + uint32_t(i);
    if ((i = numbered(code, "Digit", 1, 9)) >= 0) return KEYPOS_1 + uint32_t(i);
    if ((i = numbered(code, "F", 1, 12)) >= 0) return KEYPOS_F1 + uint32_t(i);
    if ((i = numbered(code, "F", 13, 24)) >= 0) return KEYPOS_F13 + uint32_t(i);
    if ((i = numbered(code, "Numpad", 1, 9)) >= 0) return KEYPOS_KP_1 + uint32_t(i);
    for (const CodeName &c : code_names)
        if (std::strcmp(code, c.code) == 0) return c.position;
    return 0;
}

void web_key(const char *code, int32_t letter, int32_t num_lock, int32_t down, int32_t repeat,
             uint32_t time) {
    uint32_t vk = key_to_vk(position_of(code),
                            letter >= 'a' && letter <= 'z' ? uint32_t(letter) : 0, num_lock);
    if (vk == 0) return;
    // Repeat count 1 in the low word, as every key message of the desktop layers carries.
    if (down)
        post(MSG_KEYDOWN, vk, 1 | (repeat ? KEY_PREVIOUS_DOWN : 0), time);
    else
        post(MSG_KEYUP, vk, 1 | KEY_PREVIOUS_DOWN | KEY_RELEASED, time);
}

// --- steering by keys and a gamepad (kernel/display/steer.h) ---

// The pointer and button messages the steering made, queued as the mouse's are.
static void post_steering() {
    WindowMessage m;
    while (steer_next(&m)) post(m.number, m.wparam, m.lparam, m.time);
}

int32_t web_steer_key(const char *code, int32_t down, uint32_t time) {
    if (!steer_key(position_of(code), down, time)) return 0;
    post_steering();
    return 1;
}

void web_steer_keys_up(uint32_t time) {
    steer_keys_up(time);
    post_steering();
}

void web_steer_pad(int32_t connected, int32_t x, int32_t y, uint32_t buttons, uint32_t time) {
    // A gamepad that is gone lets go of its stick and buttons.
    const int close = connected ? steer_pad(x, y, buttons, time) : steer_pad(0, 0, 0, time);
    post_steering();
    if (close) post(MSG_DESTROY, 0, 0, time);
}
