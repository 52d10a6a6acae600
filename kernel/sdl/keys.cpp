// keys.cpp -- SDL key positions as Windows virtual-key codes
//
// Keyed by SDL's scancodes (USB keyboard usage numbers), so any layer that can name a key's
// position in those terms shares this table.
#include "kernel/sdl/keys.h"

// Windows virtual-key codes that are not plain characters.
enum : uint32_t {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_CLEAR = 12,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18,
    VK_PAUSE = 19,
    VK_CAPITAL = 20,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_SNAPSHOT = 44,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_LWIN = 91,
    VK_RWIN = 92,
    VK_APPS = 93,
    VK_NUMPAD0 = 96,
    VK_MULTIPLY = 106,
    VK_ADD = 107,
    VK_SUBTRACT = 109,
    VK_DECIMAL = 110,
    VK_DIVIDE = 111,
    VK_F1 = 112,
    VK_F13 = 124,
    VK_NUMLOCK = 144,
    VK_SCROLL = 145,
    VK_OEM_1 = 186,      // ;:
    VK_OEM_PLUS = 187,   // =+
    VK_OEM_COMMA = 188,  // ,<
    VK_OEM_MINUS = 189,  // -_
    VK_OEM_PERIOD = 190, // .>
    VK_OEM_2 = 191,      // /?
    VK_OEM_3 = 192,      // `~
    VK_OEM_4 = 219,      // [{
    VK_OEM_5 = 220,      // \|
    VK_OEM_6 = 221,      // ]}
    VK_OEM_7 = 222,      // '"
    VK_OEM_102 = 226,    // the extra key beside left Shift on 102-key keyboards
};

// Keypad 1..9, 0 and the decimal point with Num Lock off: the keys printed on them.
static const uint32_t keypad_navigation[11] = {
    VK_END,  VK_DOWN, VK_NEXT,  VK_LEFT,   VK_CLEAR,  VK_RIGHT,
    VK_HOME, VK_UP,   VK_PRIOR, VK_INSERT, VK_DELETE,
};

uint32_t sdl_key_to_vk(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers) {
    // Letters as the layout names them: the key that types "a" is VK 'A' wherever it sits.
    if (keycode >= 'a' && keycode <= 'z') return uint32_t('A' + (keycode - 'a'));

    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return uint32_t('A' + (scancode - SDL_SCANCODE_A));
    // The digit row is 1..9 then 0, both in SDL and on the keyboard.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return uint32_t('1' + (scancode - SDL_SCANCODE_1));
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return VK_F1 + uint32_t(scancode - SDL_SCANCODE_F1);
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
        return VK_F13 + uint32_t(scancode - SDL_SCANCODE_F13);
    // SDL numbers the keypad 1..9, 0, period, like the digit row.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_PERIOD) {
        int32_t i = scancode - SDL_SCANCODE_KP_1;
        if (!(modifiers & KMOD_NUM)) return keypad_navigation[i];
        if (i < 9) return VK_NUMPAD0 + 1 + uint32_t(i);
        return i == 9 ? VK_NUMPAD0 : VK_DECIMAL;
    }

    switch (scancode) {
    case SDL_SCANCODE_0:
        return '0';
    case SDL_SCANCODE_RETURN:
        return VK_RETURN;
    case SDL_SCANCODE_KP_ENTER:
        return VK_RETURN;
    case SDL_SCANCODE_ESCAPE:
        return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE:
        return VK_BACK;
    case SDL_SCANCODE_TAB:
        return VK_TAB;
    case SDL_SCANCODE_SPACE:
        return VK_SPACE;
    case SDL_SCANCODE_MINUS:
        return VK_OEM_MINUS;
    case SDL_SCANCODE_EQUALS:
        return VK_OEM_PLUS;
    case SDL_SCANCODE_LEFTBRACKET:
        return VK_OEM_4;
    case SDL_SCANCODE_RIGHTBRACKET:
        return VK_OEM_6;
    // The key above Enter (US) and the one left of it (ISO) share one PC scan code.
    case SDL_SCANCODE_BACKSLASH:
        return VK_OEM_5;
    case SDL_SCANCODE_NONUSHASH:
        return VK_OEM_5;
    case SDL_SCANCODE_SEMICOLON:
        return VK_OEM_1;
    case SDL_SCANCODE_APOSTROPHE:
        return VK_OEM_7;
    case SDL_SCANCODE_GRAVE:
        return VK_OEM_3;
    case SDL_SCANCODE_COMMA:
        return VK_OEM_COMMA;
    case SDL_SCANCODE_PERIOD:
        return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH:
        return VK_OEM_2;
    case SDL_SCANCODE_NONUSBACKSLASH:
        return VK_OEM_102;
    case SDL_SCANCODE_CAPSLOCK:
        return VK_CAPITAL;
    case SDL_SCANCODE_PRINTSCREEN:
        return VK_SNAPSHOT;
    case SDL_SCANCODE_SCROLLLOCK:
        return VK_SCROLL;
    case SDL_SCANCODE_PAUSE:
        return VK_PAUSE;
    case SDL_SCANCODE_INSERT:
        return VK_INSERT;
    case SDL_SCANCODE_HOME:
        return VK_HOME;
    case SDL_SCANCODE_PAGEUP:
        return VK_PRIOR;
    case SDL_SCANCODE_DELETE:
        return VK_DELETE;
    case SDL_SCANCODE_END:
        return VK_END;
    case SDL_SCANCODE_PAGEDOWN:
        return VK_NEXT;
    case SDL_SCANCODE_RIGHT:
        return VK_RIGHT;
    case SDL_SCANCODE_LEFT:
        return VK_LEFT;
    case SDL_SCANCODE_DOWN:
        return VK_DOWN;
    case SDL_SCANCODE_UP:
        return VK_UP;
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return VK_NUMLOCK;
    case SDL_SCANCODE_KP_DIVIDE:
        return VK_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS:
        return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS:
        return VK_ADD;
    case SDL_SCANCODE_APPLICATION:
        return VK_APPS;
    // Windows reports either Shift, Ctrl or Alt key by one code in WM_KEYDOWN.
    case SDL_SCANCODE_LSHIFT:
        return VK_SHIFT;
    case SDL_SCANCODE_RSHIFT:
        return VK_SHIFT;
    case SDL_SCANCODE_LCTRL:
        return VK_CONTROL;
    case SDL_SCANCODE_RCTRL:
        return VK_CONTROL;
    case SDL_SCANCODE_LALT:
        return VK_MENU;
    case SDL_SCANCODE_RALT:
        return VK_MENU;
    case SDL_SCANCODE_LGUI:
        return VK_LWIN;
    case SDL_SCANCODE_RGUI:
        return VK_RWIN;
    default:
        return 0;
    }
}
