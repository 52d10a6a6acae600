// input.cpp -- the page's pointer and key events as window messages, queued for the drain
#include <cstring>

#include "kernel/sdl/keys.h"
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
    post(number, buttons & uint32_t(BUTTON_LEFT | BUTTON_RIGHT),
         pointer_lparam(clamp(x, SCREEN_W - 1), clamp(y, SCREEN_H - 1)), time);
}

void web_close(uint32_t time) {
    post(MSG_DESTROY, 0, 0, time);
}

// DOM key codes name a key by its place on a US keyboard, as SDL's scancodes do.
struct CodeName {
    const char *code;
    SDL_Scancode scancode;
};
static const CodeName code_names[] = {
    {"Digit0", SDL_SCANCODE_0},
    {"Enter", SDL_SCANCODE_RETURN},
    {"Escape", SDL_SCANCODE_ESCAPE},
    {"Backspace", SDL_SCANCODE_BACKSPACE},
    {"Tab", SDL_SCANCODE_TAB},
    {"Space", SDL_SCANCODE_SPACE},
    {"Minus", SDL_SCANCODE_MINUS},
    {"Equal", SDL_SCANCODE_EQUALS},
    {"BracketLeft", SDL_SCANCODE_LEFTBRACKET},
    {"BracketRight", SDL_SCANCODE_RIGHTBRACKET},
    {"Backslash", SDL_SCANCODE_BACKSLASH},
    {"Semicolon", SDL_SCANCODE_SEMICOLON},
    {"Quote", SDL_SCANCODE_APOSTROPHE},
    {"Backquote", SDL_SCANCODE_GRAVE},
    {"Comma", SDL_SCANCODE_COMMA},
    {"Period", SDL_SCANCODE_PERIOD},
    {"Slash", SDL_SCANCODE_SLASH},
    {"IntlBackslash", SDL_SCANCODE_NONUSBACKSLASH},
    {"CapsLock", SDL_SCANCODE_CAPSLOCK},
    {"PrintScreen", SDL_SCANCODE_PRINTSCREEN},
    {"ScrollLock", SDL_SCANCODE_SCROLLLOCK},
    {"Pause", SDL_SCANCODE_PAUSE},
    {"Insert", SDL_SCANCODE_INSERT},
    {"Home", SDL_SCANCODE_HOME},
    {"PageUp", SDL_SCANCODE_PAGEUP},
    {"Delete", SDL_SCANCODE_DELETE},
    {"End", SDL_SCANCODE_END},
    {"PageDown", SDL_SCANCODE_PAGEDOWN},
    {"ArrowRight", SDL_SCANCODE_RIGHT},
    {"ArrowLeft", SDL_SCANCODE_LEFT},
    {"ArrowDown", SDL_SCANCODE_DOWN},
    {"ArrowUp", SDL_SCANCODE_UP},
    {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR},
    {"NumpadDivide", SDL_SCANCODE_KP_DIVIDE},
    {"NumpadMultiply", SDL_SCANCODE_KP_MULTIPLY},
    {"NumpadSubtract", SDL_SCANCODE_KP_MINUS},
    {"NumpadAdd", SDL_SCANCODE_KP_PLUS},
    {"NumpadEnter", SDL_SCANCODE_KP_ENTER},
    {"Numpad0", SDL_SCANCODE_KP_0},
    {"NumpadDecimal", SDL_SCANCODE_KP_PERIOD},
    {"ContextMenu", SDL_SCANCODE_APPLICATION},
    {"ShiftLeft", SDL_SCANCODE_LSHIFT},
    {"ShiftRight", SDL_SCANCODE_RSHIFT},
    {"ControlLeft", SDL_SCANCODE_LCTRL},
    {"ControlRight", SDL_SCANCODE_RCTRL},
    {"AltLeft", SDL_SCANCODE_LALT},
    {"AltRight", SDL_SCANCODE_RALT},
    {"MetaLeft", SDL_SCANCODE_LGUI},
    {"MetaRight", SDL_SCANCODE_RGUI},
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

static SDL_Scancode scancode_of(const char *code) {
    int32_t i;
    if ((i = numbered(code, "Key", 'A', 'Z')) >= 0) return SDL_Scancode(SDL_SCANCODE_A + i);
    if ((i = numbered(code, "Digit", 1, 9)) >= 0) return SDL_Scancode(SDL_SCANCODE_1 + i);
    if ((i = numbered(code, "F", 1, 12)) >= 0) return SDL_Scancode(SDL_SCANCODE_F1 + i);
    if ((i = numbered(code, "F", 13, 24)) >= 0) return SDL_Scancode(SDL_SCANCODE_F13 + i);
    if ((i = numbered(code, "Numpad", 1, 9)) >= 0) return SDL_Scancode(SDL_SCANCODE_KP_1 + i);
    for (const CodeName &c : code_names)
        if (std::strcmp(code, c.code) == 0) return c.scancode;
    return SDL_SCANCODE_UNKNOWN;
}

void web_key(const char *code, int32_t letter, int32_t num_lock, int32_t down, int32_t repeat,
             uint32_t time) {
    SDL_Keycode keycode = letter >= 'a' && letter <= 'z' ? SDL_Keycode(letter) : SDL_Keycode(0);
    uint32_t vk = sdl_key_to_vk(scancode_of(code), keycode, num_lock ? KMOD_NUM : 0);
    if (vk == 0) return;
    // Repeat count 1 in the low word, as every key message of the desktop layers carries.
    if (down)
        post(MSG_KEYDOWN, vk, 1 | (repeat ? KEY_PREVIOUS_DOWN : 0), time);
    else
        post(MSG_KEYUP, vk, 1 | KEY_PREVIOUS_DOWN | KEY_RELEASED, time);
}
