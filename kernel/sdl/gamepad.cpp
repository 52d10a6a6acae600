// gamepad.cpp -- steering keys and a game controller in the window, through the shared
// steering (kernel/display/steer.h)
#include "kernel/display/steer.h"
#include "kernel/sdl/sdl.h"

// The one controller that steers; another plugged in meanwhile waits until this one goes.
static SDL_GameController *pad;
static SDL_JoystickID pad_id = -1;

static void open_pad(int device) {
    if (pad || !SDL_IsGameController(device)) return;
    pad = SDL_GameControllerOpen(device);
    if (pad) pad_id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
}

static void close_pad() {
    if (pad) SDL_GameControllerClose(pad);
    pad = nullptr;
    pad_id = -1;
}

void sdl_gamepad_start() {
    steer_reset();
    // Without the subsystem the window still runs, steered by the mouse and the keys. The
    // controllers already attached arrive as added events, as later ones do.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void sdl_gamepad_stop() {
    close_pad();
}

// The whole state of the controller, read at each of its events.
static int pad_state(uint32_t time) {
    const auto button = [](SDL_GameControllerButton b, uint32_t flag) {
        return SDL_GameControllerGetButton(pad, b) ? flag : 0;
    };
    const uint32_t buttons = button(SDL_CONTROLLER_BUTTON_A, STEER_PAD_SOUTH) |
                             button(SDL_CONTROLLER_BUTTON_START, STEER_PAD_START) |
                             button(SDL_CONTROLLER_BUTTON_BACK, STEER_PAD_BACK);
    return steer_pad(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
                     SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY), buttons, time);
}

int sdl_steer_event(const SDL_Event *e) {
    const uint32_t time = e->common.timestamp;
    switch (e->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return steer_key(uint32_t(e->key.keysym.scancode), e->type == SDL_KEYDOWN, time)
                   ? SDL_STEER_TAKEN
                   : SDL_STEER_NONE;
    case SDL_CONTROLLERDEVICEADDED:
        open_pad(e->cdevice.which);
        return SDL_STEER_TAKEN;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (e->cdevice.which != pad_id) return SDL_STEER_TAKEN;
        // The stick and the buttons let go: the pointer back to the middle, the map released.
        close_pad();
        steer_pad(0, 0, 0, time);
        for (int i = 0; i < SDL_NumJoysticks() && !pad; i++) open_pad(i);
        if (pad) pad_state(time);
        return SDL_STEER_TAKEN;
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        // The events of one controller share the instance id at the same place.
        if (!pad || e->cbutton.which != pad_id) return SDL_STEER_TAKEN;
        return pad_state(time) ? SDL_STEER_CLOSE : SDL_STEER_TAKEN;
    case SDL_WINDOWEVENT:
        // Keys held when the window loses the keyboard are let go.
        if (e->window.event == SDL_WINDOWEVENT_FOCUS_LOST) steer_keys_up(time);
        return SDL_STEER_NONE;
    default:
        return SDL_STEER_NONE;
    }
}
