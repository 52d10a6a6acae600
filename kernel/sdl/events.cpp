// events.cpp -- SDL events as window messages: virtual-key codes, button flags, lParam layout
#include "kernel/sdl/sdl.h"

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

uint32_t sdl_button_flags(uint32_t sdl_mask) {
    uint32_t flags = 0;
    if (sdl_mask & SDL_BUTTON_LMASK) flags |= uint32_t(BUTTON_LEFT);
    if (sdl_mask & SDL_BUTTON_RMASK) flags |= uint32_t(BUTTON_RIGHT);
    return flags;
}

// lParam of a pointer message at window pixel (wx, wy), in virtual-screen pixels.
static uint32_t screen_lparam(const SdlLayout *layout, int32_t wx, int32_t wy) {
    nint x, y;
    sdl_window_to_screen(layout, wx, wy, &x, &y);
    return pointer_lparam(x, y);
}

int sdl_event_to_message(const SDL_Event *event, const SdlLayout *layout, uint32_t *buttons,
                         WindowMessage *m) {
    m->time = event->common.timestamp;
    switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_KeyboardEvent &k = event->key;
        uint32_t vk = sdl_key_to_vk(k.keysym.scancode, k.keysym.sym, k.keysym.mod);
        if (vk == 0) return 0;
        m->wparam = vk;
        if (event->type == SDL_KEYDOWN) {
            m->number = MSG_KEYDOWN;
            m->lparam = KEY_REPEAT_COUNT | (k.repeat ? KEY_PREVIOUS_DOWN : 0);
        } else {
            m->number = MSG_KEYUP;
            m->lparam = KEY_REPEAT_COUNT | KEY_PREVIOUS_DOWN | KEY_RELEASED;
        }
        return 1;
    }
    case SDL_MOUSEMOTION:
        // The motion event carries the whole button state; it is the authority.
        *buttons = sdl_button_flags(event->motion.state);
        m->number = MSG_MOUSEMOVE;
        m->wparam = *buttons;
        m->lparam = screen_lparam(layout, event->motion.x, event->motion.y);
        return 1;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent &b = event->button;
        bool down = event->type == SDL_MOUSEBUTTONDOWN;
        uint32_t flag;
        if (b.button == SDL_BUTTON_LEFT) {
            flag = uint32_t(BUTTON_LEFT);
            m->number = down ? MSG_LBUTTONDOWN : MSG_LBUTTONUP;
        } else if (b.button == SDL_BUTTON_RIGHT) {
            flag = uint32_t(BUTTON_RIGHT);
            m->number = down ? MSG_RBUTTONDOWN : MSG_RBUTTONUP;
        } else {
            return 0;
        }
        *buttons = down ? *buttons | flag : *buttons & ~flag;
        m->wparam = *buttons;
        m->lparam = screen_lparam(layout, b.x, b.y);
        return 1;
    }
    case SDL_QUIT:
        m->number = MSG_CLOSE;
        m->wparam = m->lparam = 0;
        return 1;
    case SDL_WINDOWEVENT:
        if (event->window.event != SDL_WINDOWEVENT_CLOSE) return 0;
        m->number = MSG_CLOSE;
        m->wparam = m->lparam = 0;
        return 1;
    default:
        return 0;
    }
}
