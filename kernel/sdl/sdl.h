// sdl.h -- the SDL2 presentation layer: a resizable window, paint through the display palette
//
// The layer's pure parts (event and key translation, window layout, palette conversion) are
// declared here so that they can be tested without a display; the rest is the window itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "kernel/kernel.h"

// The user asked to close the window (the system menu, the close box, the desktop quitting).
// dispatch_input does not take it; the drain passes it to layer_pass_message, which destroys
// the window.
constexpr uint32_t MSG_CLOSE = 16;

// Key message lParam: repeat count 1 in the low word, with the kernel's KEY_PREVIOUS_DOWN (an
// auto-repeat and every release) and KEY_RELEASED bits.
constexpr uint32_t KEY_REPEAT_COUNT = 1;

// ---------------------------------------------------------------------------------------------
// Window layout (layout.cpp)
// ---------------------------------------------------------------------------------------------

// Where the virtual screen sits in an area of window pixels: `zoom` window pixels per virtual
// pixel, the top-left corner at (x, y), black borders around it.
struct SdlLayout {
    int32_t zoom;
    int32_t x;
    int32_t y;
};

// The largest whole zoom that fits the area (at least 1), centred. An area smaller than the
// screen gets zoom 1 and a negative offset: the screen is cut off, never shrunk.
SdlLayout sdl_layout(int32_t width, int32_t height);
// The zoom a new window starts at: the largest whole one whose window stays within 85% of the
// usable display area in both directions, at least 1.
int32_t sdl_initial_zoom(int32_t usable_width, int32_t usable_height);
// The zoom asked for (--scale), or the largest whole one whose window fits the usable display
// area when the one asked for does not (at least 1).
int32_t sdl_fitting_zoom(int32_t asked, int32_t usable_width, int32_t usable_height);
// Window pixel (wx, wy) as a virtual-screen pixel: the border offset removed, divided by the
// zoom, clamped into 0..SCREEN_W-1 and 0..SCREEN_H-1. Pointer positions in the borders and,
// while a button is held, outside the window land on the nearest edge pixel.
void sdl_window_to_screen(const SdlLayout *layout, int32_t wx, int32_t wy, nint *x, nint *y);

// ---------------------------------------------------------------------------------------------
// Event translation (events.cpp)
// ---------------------------------------------------------------------------------------------

// The Windows virtual-key code the key has on a PC keyboard, or 0 for a key without one, from
// the kernel's key table (kernel/keys.h).
// Letter keys follow the layout (the keycode), like Windows; every other key is taken by its
// position (the scancode) as on a US PC keyboard. Keypad keys give VK_NUMPAD0..9 and
// VK_DECIMAL with Num Lock on, the navigation keys printed on them with it off.
uint32_t sdl_key_to_vk(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers);

// SDL's button mask as MK_LBUTTON | MK_RBUTTON; other buttons are dropped.
uint32_t sdl_button_flags(uint32_t sdl_mask);

// Forms the window message for one SDL event. `buttons` holds the MK_ flags of the buttons held
// and is updated by button and motion events, so that wParam carries the buttons held after the
// change. Returns 1 when the event makes a message, 0 when it makes none.
int sdl_event_to_message(const SDL_Event *event, const SdlLayout *layout, uint32_t *buttons,
                         WindowMessage *m);

// ---------------------------------------------------------------------------------------------
// The window's own keys (window_keys.cpp) and its screenshot (screenshot.cpp)
// ---------------------------------------------------------------------------------------------

// What a key event does when it is one of the window's keys; such events never become
// messages, so the demo (and a recording) never sees them.
enum {
    SDL_WINDOW_KEY_NONE,       // not the window's: it goes on to the demo
    SDL_WINDOW_KEY_TAKEN,      // the window's, nothing to do (a repeat, a release)
    SDL_WINDOW_KEY_CLOSE,      // Escape: closes the window as its close box does
    SDL_WINDOW_KEY_FULLSCREEN, // F11, Alt+Enter: full screen on or off
    SDL_WINDOW_KEY_SCREENSHOT, // F12: a PNG of the screen into the current folder
};
// Sorts a key event. `taken` (SDL_NUM_SCANCODES flags, zero at start) remembers the keys whose
// press was taken, so that their repeats and releases are taken too.
int sdl_window_key(const SDL_Event *event, uint8_t *taken);

// Writes a page (row order -1 or +1) in screen order, top row first, through the display
// palette (256 RGB triples) as an 8-bit palette PNG, into a file beside `path` that is renamed
// to it when complete. Returns "" or the reason it failed.
std::string sdl_write_png(const std::string &path, const uint8_t *page, int32_t order,
                          const uint8_t *display);
// F12: the shown page as mazewalk-YYYYMMDD-HHMMSS.png (a number added when that is taken) in
// the current folder, named on stderr; a failure is one line there and the walk goes on.
void sdl_screenshot();

// ---------------------------------------------------------------------------------------------
// Steering by keys and a game controller (gamepad.cpp)
// ---------------------------------------------------------------------------------------------

// What an event does to the steering (kernel/display/steer.h), which the drain asks after the
// window's own keys: the arrows, W A S D, Space and Enter, and the controller's events, are
// the steering's and never become key messages; their pointer messages come from steer_next.
enum {
    SDL_STEER_NONE,  // not the steering's: it goes on to the demo
    SDL_STEER_TAKEN, // the steering's
    SDL_STEER_CLOSE, // the controller's back button: closes the window as Escape does
};
int sdl_steer_event(const SDL_Event *event);
// Called by sdl_open: the steering at rest and the controller subsystem started.
void sdl_gamepad_start();
// Called by the shut-down: the controller closed.
void sdl_gamepad_stop();

// ---------------------------------------------------------------------------------------------
// Why the walk could not start (error_box.cpp)
// ---------------------------------------------------------------------------------------------

// The lines that follow the demo's own when the picture never loaded, for standard error and
// the box: with `none_found`, the default names and the folders looked in; else, for a GIF89a
// file at `path` (the picture's name is `picture`), that mazewalk-picture converts it.
std::vector<std::string> sdl_picture_hints(const std::string &picture, const std::string &path,
                                           bool none_found);
// Shows the lines in a message box and returns once it is dismissed (--error-box), for a start
// from the desktop's menu, where standard error reaches no one.
void sdl_error_box(const std::vector<std::string> &lines);

// ---------------------------------------------------------------------------------------------
// The paint's colours (display.cpp)
// ---------------------------------------------------------------------------------------------

// The display palette itself is display_palette (kernel/display/display.h).
// The 256 display colours as pixels of `format` (a 32-bit format).
void sdl_palette_to_pixels(const uint8_t *display, const SDL_PixelFormat *format, uint32_t *pixels);

// ---------------------------------------------------------------------------------------------
// Presentation rate (pacing.cpp)
// ---------------------------------------------------------------------------------------------

// The walk moves a step a frame, so the window presents at most this many frames a second,
// whatever the display's refresh: the walk's speed is the same on every monitor.
constexpr int32_t SDL_MAX_PRESENT_RATE = 60;

struct SdlPacing {
    uint64_t period; // counter ticks from one present to the next
    uint64_t next;   // the earliest counter value for the next present
};
// Chooses the pacing for a display of `refresh_hz` (0 when unknown); `frequency` is the
// counter's ticks a second.
void sdl_pacing_start(SdlPacing *p, int32_t refresh_hz, uint64_t frequency);
// Called after each present, at counter value `now`: the ticks to wait before going on.
uint64_t sdl_pacing_after_present(SdlPacing *p, uint64_t now);

// ---------------------------------------------------------------------------------------------
// Start-up and shut-down (window.cpp)
// ---------------------------------------------------------------------------------------------

// 0 when the window is on an X server where no window manager runs, which would carry out a
// request for full screen: the window then covers the display itself (x11.cpp); 1 elsewhere.
int sdl_window_manager();

// Opens the window, makes the pages and sets row_order, palettized and zoom, opens audio if it
// can and probes the sound device. Returns 1, or 0 after writing one line on stderr when SDL or
// the display cannot be started.
int sdl_open();

// The window and its renderer, null before sdl_open and after the shut-down.
extern SDL_Window *sdl_window;
extern SDL_Renderer *sdl_renderer;

// Thrown by the shut-down to return to the entry point; nothing but main catches it.
struct SdlShutDown {};

// ---------------------------------------------------------------------------------------------
// Sound (sound.cpp)
// ---------------------------------------------------------------------------------------------

// Silences the sound library's own start-up lines on stderr; called before audio starts.
void sdl_quiet_audio();

// The open audio device, 0 while none is open. Its queue holds the one sound playing.
extern SDL_AudioDeviceID sdl_audio_device;
// The volume layer_sound_volume set last (0xFFFF at start): samples are scaled by its low word
// (the one channel) toward silence (128) as they are queued.
extern uint32_t sdl_sound_volume;
// Unsigned 8-bit samples at a volume: out = 128 + (sample - 128) * (volume & 0xFFFF) / 65535.
void sdl_volume_samples(const uint8_t *samples, uint8_t *out, uint32_t length, uint32_t volume);

// ---------------------------------------------------------------------------------------------
// Recording (record.cpp) and the command line (options.cpp)
// ---------------------------------------------------------------------------------------------

// 1 while a recording is being written. The drain then delivers messages only in the drains of
// presentations (after a repaint request), as the headless runner does; what arrives during
// any other drain waits for the next presentation, so the recording replays exactly.
extern int sdl_recording;
// 1 once a write of the recording failed: the file then ends at the last complete line, the
// recording stops, the walk goes on and the program exits with status 1.
extern int sdl_record_failed;

// Creates the recording and writes its notes: the screen size, zoom 1, top-down rows and the
// picture's own name (without its folders), written escaped where the note could not carry it
// as it stands. Returns 1, or 0 after one line on stderr when the file cannot be written or is
// not a regular file (a FIFO, a device).
int sdl_record_open(const char *path, const char *picture);
// Called for every message the drain of presentation `presentation` hands out (presentations
// counted from 0, the one inside screen_init): writes its script line after the "frame" lines
// that bring the file to that batch.
void sdl_record_message(int32_t presentation, const WindowMessage *m);
// Called at the end of each presentation's drain, `now` in milliseconds: at least a second
// after the last flush, writes the batches finished so far and flushes the file.
void sdl_record_drain_end(int32_t next_presentation, uint32_t now);
// The window's destruction: writes the last batches and closes the file.
void sdl_record_finish(int32_t next_presentation);

// The command line's choices for the window and the recording.
struct SdlOptions {
    const char *record = nullptr; // --record FILE
    int32_t scale = 0;            // --scale N, 0 for the zoom that fits the display
    int fullscreen = 0;           // --fullscreen
    int error_box = 0;            // --error-box: a picture that never loaded in a message box too
};
extern SdlOptions sdl_options;

// Takes the program's options into sdl_options and leaves in *first the index of the first
// word of the demo's command line. Returns -1 to go on, or the exit status: 0 after the usage
// for --help, 2 after one line for an unknown option or a bad value.
int sdl_take_options(int argc, char **argv, int *first);
