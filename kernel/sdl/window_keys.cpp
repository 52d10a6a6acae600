// window_keys.cpp -- the keys that belong to the window rather than the walk: Escape,
// F11 and Alt+Enter, F12
#include "kernel/sdl/sdl.h"

int sdl_window_key(const SDL_Event *event, uint8_t *taken) {
    if (event->type != SDL_KEYDOWN && event->type != SDL_KEYUP) return SDL_WINDOW_KEY_NONE;
    const SDL_Keysym &key = event->key.keysym;
    const int code = key.scancode >= 0 && key.scancode < SDL_NUM_SCANCODES ? key.scancode : 0;
    if (event->type == SDL_KEYUP) {
        // The release of a key whose press the window took goes with it, whatever the
        // modifiers are by then.
        if (!taken[code]) return SDL_WINDOW_KEY_NONE;
        taken[code] = 0;
        return SDL_WINDOW_KEY_TAKEN;
    }
    int action = SDL_WINDOW_KEY_NONE;
    if (key.scancode == SDL_SCANCODE_ESCAPE)
        action = SDL_WINDOW_KEY_CLOSE;
    else if (key.scancode == SDL_SCANCODE_F11)
        action = SDL_WINDOW_KEY_FULLSCREEN;
    else if (key.scancode == SDL_SCANCODE_F12)
        action = SDL_WINDOW_KEY_SCREENSHOT;
    else if ((key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER) &&
             (key.mod & KMOD_ALT))
        action = SDL_WINDOW_KEY_FULLSCREEN;
    if (action == SDL_WINDOW_KEY_NONE) return action;
    // A held key's repeats are taken without acting again.
    const bool repeat = event->key.repeat != 0 || taken[code];
    taken[code] = 1;
    return repeat ? SDL_WINDOW_KEY_TAKEN : action;
}
