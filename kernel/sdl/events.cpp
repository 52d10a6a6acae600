// events.cpp -- SDL events as window messages: key codes, button flags, lParam layout
#include "kernel/keys.h"
#include "kernel/sdl/sdl.h"

// SDL's scancodes are the USB usage numbers the kernel's key table is keyed by.
static_assert(SDL_SCANCODE_A == KEYPOS_A && SDL_SCANCODE_0 == KEYPOS_0 &&
                  SDL_SCANCODE_KP_1 == KEYPOS_KP_1 && SDL_SCANCODE_F13 == KEYPOS_F13 &&
                  SDL_SCANCODE_APPLICATION == KEYPOS_APPLICATION &&
                  SDL_SCANCODE_RGUI == KEYPOS_RGUI,
              "SDL scancodes are USB keyboard usages");

uint32_t sdl_key_to_vk(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers) {
    // A keycode in 'a'..'z' is the letter the layout types on the key.
    const uint32_t letter = keycode >= 'a' && keycode <= 'z' ? uint32_t(keycode) : 0;
    return key_to_vk(uint32_t(scancode), letter, (modifiers & KMOD_NUM) != 0);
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
