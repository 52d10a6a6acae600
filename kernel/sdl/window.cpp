// window.cpp -- the SDL window: start-up, the platform half of the drain, paint, shut-down
#include <cstdio>
#include <cstring>

#include "kernel/display/display.h"
#include "kernel/display/steer.h"
#include "kernel/layer.h"
#include "kernel/page_memory.h"
#include "kernel/sdl/sdl.h"

SDL_Window *sdl_window;
SDL_Renderer *sdl_renderer;
static SDL_Texture *texture;
static SDL_PixelFormat *texture_format;
static uint32_t colour_pixels[256]; // the display palette in the texture's format

static SdlLayout input_layout; // the screen's place in window coordinates, for the pointer
static uint32_t buttons_held;  // MK_ flags, kept across events for the button messages
static uint8_t keys_taken[SDL_NUM_SCANCODES]; // the window's own keys held down

static SdlPacing pacing;

static void start_line(const char *what) {
    std::fprintf(stderr, "mazewalk: %s: %s\n", what, SDL_GetError());
}

// The pointer layout follows the window size; the paint uses the renderer's output size,
// which differs from it only on a display that scales windows.
static void update_input_layout() {
    int w, h;
    SDL_GetWindowSize(sdl_window, &w, &h);
    input_layout = sdl_layout(w, h);
}

static void start_pacing() {
    SDL_DisplayMode mode;
    int32_t rate = 0;
    if (SDL_GetWindowDisplayMode(sdl_window, &mode) == 0) rate = mode.refresh_rate;
    sdl_pacing_start(&pacing, rate, SDL_GetPerformanceFrequency());
}

static void present() {
    SDL_RenderPresent(sdl_renderer);
    const uint64_t wait = sdl_pacing_after_present(&pacing, SDL_GetPerformanceCounter());
    if (wait > 0) SDL_Delay(uint32_t(wait * 1000 / SDL_GetPerformanceFrequency()));
}

static void paint() {
    int w, h;
    if (SDL_GetRendererOutputSize(sdl_renderer, &w, &h) != 0) return;
    SdlLayout layout = sdl_layout(w, h);
    void *pixels;
    int pitch;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        // The palette is converted at every paint, so a palette change shows at this one.
        sdl_palette_to_pixels(display_palette, texture_format, colour_pixels);
        // The page the kernel shows now: during swap_pages the page pointers are recomputed
        // only after the drain, so show_index is the one to follow.
        display_page_to_pixels(host_address(pages[show_index]), row_order, colour_pixels,
                               static_cast<uint32_t *>(pixels), pitch);
        SDL_UnlockTexture(texture);
    }
    SDL_SetRenderDrawColor(sdl_renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl_renderer);
    SDL_Rect to{layout.x, layout.y, layout.zoom * SCREEN_W, layout.zoom * SCREEN_H};
    SDL_RenderCopy(sdl_renderer, texture, nullptr, &to);
    present();
}

// The texture is in the window's own format when that has 8 bits per channel (SDL maps
// colours into deeper formats inexactly); otherwise SDL converts from ARGB8888 at each copy.
static uint32_t texture_format_for_window() {
    uint32_t f = SDL_GetWindowPixelFormat(sdl_window);
    switch (f) {
    case SDL_PIXELFORMAT_ARGB8888:
    case SDL_PIXELFORMAT_RGB888:
    case SDL_PIXELFORMAT_ABGR8888:
    case SDL_PIXELFORMAT_BGR888:
    case SDL_PIXELFORMAT_RGBA8888:
    case SDL_PIXELFORMAT_BGRA8888:
    case SDL_PIXELFORMAT_RGBX8888:
    case SDL_PIXELFORMAT_BGRX8888:
        return f;
    default:
        return SDL_PIXELFORMAT_ARGB8888;
    }
}

// Full screen where no window manager runs: SDL's request would go unanswered while SDL took
// the window for the display's size, so the frame and the pointer would follow a size the
// window never got. The window itself is moved over the whole display instead, and back to
// where it was; without a manager the X server applies that at once.
static bool covering;         // the window covers the display
static SDL_Rect before_cover; // where it was before

static void cover_display(bool on) {
    if (on == covering) return;
    SDL_Rect display;
    if (on && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(sdl_window), &display) != 0) return;
    if (on) {
        SDL_GetWindowPosition(sdl_window, &before_cover.x, &before_cover.y);
        SDL_GetWindowSize(sdl_window, &before_cover.w, &before_cover.h);
    } else {
        display = before_cover;
    }
    SDL_SetWindowPosition(sdl_window, display.x, display.y);
    SDL_SetWindowSize(sdl_window, display.w, display.h);
    covering = on;
}

int sdl_open() {
    // Whole-number zoom only, so nearest-pixel scaling keeps every pixel square and sharp.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
#if !defined(__APPLE__) && !defined(_WIN32)
    // On X11 and Wayland desktops the display is named in the environment. Without one, say so
    // before SDL's probing makes the libraries print lines of their own.
    if (!SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        const char *x11 = SDL_getenv("DISPLAY");
        const char *wayland = SDL_getenv("WAYLAND_DISPLAY");
        bool has_x11 = x11 && *x11, has_wayland = wayland && *wayland;
        if (!has_x11 && !has_wayland) {
            std::fprintf(stderr, "mazewalk: cannot open a display: neither DISPLAY nor "
                                 "WAYLAND_DISPLAY is set\n");
            return 0;
        }
        if (!has_wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
#endif
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        const char *x11 = SDL_getenv("DISPLAY");
        if (x11 && *x11)
            std::fprintf(stderr, "mazewalk: cannot open a display (DISPLAY=%s): %s\n", x11,
                         SDL_GetError());
        else
            start_line("cannot open a display");
        return 0;
    }
    // Without a display server SDL falls back to drivers that show nothing; those only count
    // when asked for by name (SDL_VIDEODRIVER), as the tests do.
    const char *driver = SDL_GetCurrentVideoDriver();
    const char *asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
        !(asked && std::strstr(asked, driver))) {
        SDL_Quit();
        SDL_SetError("no display server answered (DISPLAY or WAYLAND_DISPLAY)");
        start_line("cannot open a display");
        return 0;
    }
    // Without audio the program still runs; the sound calls then report an error.
    sdl_quiet_audio();
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    sdl_gamepad_start();

    SDL_Rect usable;
    int32_t start_zoom = 1;
    const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
    if (sdl_options.scale > 0 && known) {
        // A window larger than the display would open off the screen, or not at all.
        start_zoom = sdl_fitting_zoom(sdl_options.scale, usable.w, usable.h);
        if (start_zoom < sdl_options.scale)
            std::fprintf(stderr,
                         "mazewalk: --scale %d does not fit the display's usable area (%dx%d); "
                         "the window opens at zoom %d\n",
                         int(sdl_options.scale), usable.w, usable.h, int(start_zoom));
    } else if (sdl_options.scale > 0) {
        start_zoom = sdl_options.scale;
    } else if (known) {
        start_zoom = sdl_initial_zoom(usable.w, usable.h);
    }
    sdl_window =
        SDL_CreateWindow("Maze Walk", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         start_zoom * SCREEN_W, start_zoom * SCREEN_H, SDL_WINDOW_RESIZABLE);
    if (!sdl_window) {
        start_line("cannot open a window");
        SDL_Quit();
        return 0;
    }
    SDL_SetWindowMinimumSize(sdl_window, SCREEN_W, SCREEN_H);
    std::memset(keys_taken, 0, sizeof keys_taken);
    sdl_renderer = SDL_CreateRenderer(sdl_window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!sdl_renderer) sdl_renderer = SDL_CreateRenderer(sdl_window, -1, SDL_RENDERER_SOFTWARE);
    if (sdl_renderer) {
        texture = SDL_CreateTexture(sdl_renderer, texture_format_for_window(),
                                    SDL_TEXTUREACCESS_STREAMING, SCREEN_W, SCREEN_H);
    }
    uint32_t format = 0;
    if (texture) SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    if (texture) texture_format = SDL_AllocFormat(format);
    if (!texture_format) {
        start_line("cannot draw into the window");
        SDL_Quit();
        return 0;
    }
    // The kernel's own cursor is drawn into the page; no text input is wanted.
    SDL_StopTextInput();
    // Full screen once the renderer is made: making it may make the window again, where it was
    // first placed.
    covering = false;
    if (sdl_options.fullscreen && !sdl_window_manager())
        cover_display(true);
    else if (sdl_options.fullscreen)
        SDL_SetWindowFullscreen(sdl_window, SDL_WINDOW_FULLSCREEN_DESKTOP);

    display_open();
    update_input_layout();
    start_pacing();

    SDL_SetRenderDrawColor(sdl_renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl_renderer);
    SDL_RenderPresent(sdl_renderer);

    // Test the sound device at full volume; a failure leaves its code in sound_state.
    sound_probe(0xFFFF);
    return 1;
}

[[noreturn]] static void shut_down() {
    sdl_record_finish(presentation_count);
    sound_shut_down();
    sdl_gamepad_stop();

    SDL_FreeFormat(texture_format);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(sdl_renderer);
    SDL_DestroyWindow(sdl_window);
    texture_format = nullptr;
    texture = nullptr;
    sdl_renderer = nullptr;
    sdl_window = nullptr;
    SDL_Quit();

    cursor_free();
    // Back to main, leaving whatever drain or demo step was running.
    throw SdlShutDown{};
}

void close_window() {
    shut_down();
}

void layer_hide_pointer() {
    SDL_ShowCursor(SDL_DISABLE);
}

// Full screen on the desktop's own mode, or back to the window; the paint keeps the whole
// zoom and the black borders. Called inside a drain, which then ends with a paint.
static void toggle_fullscreen() {
    if (!sdl_window_manager()) {
        cover_display(!covering);
    } else {
        const bool full = SDL_GetWindowFlags(sdl_window) & SDL_WINDOW_FULLSCREEN;
        SDL_SetWindowFullscreen(sdl_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    update_input_layout();
    drain_paint_later();
}

int drain_begin() {
    // While recording, only a presentation's drain delivers, as in the headless runner.
    if (sdl_recording && drain_presentation < 0) return 0;
    // The drain takes what is pending now; events arriving meanwhile wait for the next one.
    SDL_PumpEvents();
    update_input_layout();
    return 1;
}

int drain_next_event(WindowMessage *m) {
    SDL_Event e;
    for (;;) {
        // What the steering made of the last event goes first, in its order.
        if (steer_next(m)) {
            sdl_record_message(drain_presentation, m);
            return 1;
        }
        if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) return 0;
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
            update_input_layout();
            drain_paint_later();
            continue;
        }
        switch (sdl_window_key(&e, keys_taken)) {
        case SDL_WINDOW_KEY_NONE:
            break;
        case SDL_WINDOW_KEY_CLOSE: // as the close box
            *m = WindowMessage{MSG_CLOSE, 0, 0, e.common.timestamp};
            sdl_record_message(drain_presentation, m);
            return 1;
        case SDL_WINDOW_KEY_FULLSCREEN:
            toggle_fullscreen();
            continue;
        case SDL_WINDOW_KEY_SCREENSHOT:
            sdl_screenshot();
            continue;
        default:
            continue;
        }
        switch (sdl_steer_event(&e)) {
        case SDL_STEER_NONE:
            break;
        case SDL_STEER_CLOSE:
            *m = WindowMessage{MSG_CLOSE, 0, 0, e.common.timestamp};
            sdl_record_message(drain_presentation, m);
            return 1;
        default:
            continue;
        }
        if (sdl_event_to_message(&e, &input_layout, &buttons_held, m)) {
            if (m->number >= MSG_MOUSEMOVE && m->number <= MSG_RBUTTONUP) steer_mouse(m);
            sdl_record_message(drain_presentation, m);
            return 1;
        }
    }
}

void drain_finish() {
    if (drain_presentation >= 0) sdl_record_drain_end(presentation_count, SDL_GetTicks());
}

void layer_pass_message(const WindowMessage *m) {
    switch (m->number) {
    case MSG_PAINT:
        paint();
        break;
    case MSG_CLOSE: // the user's close destroys the window
    case MSG_DESTROY:
        shut_down();
    default:
        break;
    }
}

uint32_t layer_ticks() {
    return SDL_GetTicks();
}
