// keys.cpp -- key positions (USB keyboard usage numbers) as Windows virtual-key codes
//
// Any layer that can name a key's position in those terms shares this table: the SDL layer's
// scancodes are those numbers, and the web layer maps the page's key codes onto them.
#include "kernel/keys.h"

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

uint32_t key_to_vk(uint32_t position, uint32_t letter, int32_t num_lock) {
    // Letters as the layout names them: the key that types "a" is VK 'A' wherever it sits.
    if (letter >= 'a' && letter <= 'z') return uint32_t('A' + (letter - 'a'));

    if (position >= KEYPOS_A && position <= KEYPOS_Z) return uint32_t('A' + (position - KEYPOS_A));
    // The digit row is 1..9 then 0, both in the usage numbers and on the keyboard.
    if (position >= KEYPOS_1 && position <= KEYPOS_9) return uint32_t('1' + (position - KEYPOS_1));
    if (position >= KEYPOS_F1 && position <= KEYPOS_F12)
        return VK_F1 + uint32_t(position - KEYPOS_F1);
    if (position >= KEYPOS_F13 && position <= KEYPOS_F24)
        return VK_F13 + uint32_t(position - KEYPOS_F13);
    // The keypad is numbered 1..9, 0, period, like the digit row.
    if (position >= KEYPOS_KP_1 && position <= KEYPOS_KP_PERIOD) {
        int32_t i = int32_t(position - KEYPOS_KP_1);
        if (!num_lock) return keypad_navigation[i];
        if (i < 9) return VK_NUMPAD0 + 1 + uint32_t(i);
        return i == 9 ? VK_NUMPAD0 : VK_DECIMAL;
    }

    switch (position) {
    case KEYPOS_0:
        return '0';
    case KEYPOS_RETURN:
        return VK_RETURN;
    case KEYPOS_KP_ENTER:
        return VK_RETURN;
    case KEYPOS_ESCAPE:
        return VK_ESCAPE;
    case KEYPOS_BACKSPACE:
        return VK_BACK;
    case KEYPOS_TAB:
        return VK_TAB;
    case KEYPOS_SPACE:
        return VK_SPACE;
    case KEYPOS_MINUS:
        return VK_OEM_MINUS;
    case KEYPOS_EQUALS:
        return VK_OEM_PLUS;
    case KEYPOS_LEFTBRACKET:
        return VK_OEM_4;
    case KEYPOS_RIGHTBRACKET:
        return VK_OEM_6;
    // The key above Enter (US) and the one left of it (ISO) share one PC scan code.
    case KEYPOS_BACKSLASH:
        return VK_OEM_5;
    case KEYPOS_NONUSHASH:
        return VK_OEM_5;
    case KEYPOS_SEMICOLON:
        return VK_OEM_1;
    case KEYPOS_APOSTROPHE:
        return VK_OEM_7;
    case KEYPOS_GRAVE:
        return VK_OEM_3;
    case KEYPOS_COMMA:
        return VK_OEM_COMMA;
    case KEYPOS_PERIOD:
        return VK_OEM_PERIOD;
    case KEYPOS_SLASH:
        return VK_OEM_2;
    case KEYPOS_NONUSBACKSLASH:
        return VK_OEM_102;
    case KEYPOS_CAPSLOCK:
        return VK_CAPITAL;
    case KEYPOS_PRINTSCREEN:
        return VK_SNAPSHOT;
    case KEYPOS_SCROLLLOCK:
        return VK_SCROLL;
    case KEYPOS_PAUSE:
        return VK_PAUSE;
    case KEYPOS_INSERT:
        return VK_INSERT;
    case KEYPOS_HOME:
        return VK_HOME;
    case KEYPOS_PAGEUP:
        return VK_PRIOR;
    case KEYPOS_DELETE:
        return VK_DELETE;
    case KEYPOS_END:
        return VK_END;
    case KEYPOS_PAGEDOWN:
        return VK_NEXT;
    case KEYPOS_RIGHT:
        return VK_RIGHT;
    case KEYPOS_LEFT:
        return VK_LEFT;
    case KEYPOS_DOWN:
        return VK_DOWN;
    case KEYPOS_UP:
        return VK_UP;
    case KEYPOS_NUMLOCKCLEAR:
        return VK_NUMLOCK;
    case KEYPOS_KP_DIVIDE:
        return VK_DIVIDE;
    case KEYPOS_KP_MULTIPLY:
        return VK_MULTIPLY;
    case KEYPOS_KP_MINUS:
        return VK_SUBTRACT;
    case KEYPOS_KP_PLUS:
        return VK_ADD;
    case KEYPOS_APPLICATION:
        return VK_APPS;
    // Windows reports either Shift, Ctrl or Alt key by one code in WM_KEYDOWN.
    case KEYPOS_LSHIFT:
        return VK_SHIFT;
    case KEYPOS_RSHIFT:
        return VK_SHIFT;
    case KEYPOS_LCTRL:
        return VK_CONTROL;
    case KEYPOS_RCTRL:
        return VK_CONTROL;
    case KEYPOS_LALT:
        return VK_MENU;
    case KEYPOS_RALT:
        return VK_MENU;
    case KEYPOS_LGUI:
        return VK_LWIN;
    case KEYPOS_RGUI:
        return VK_RWIN;
    default:
        return 0;
    }
}
