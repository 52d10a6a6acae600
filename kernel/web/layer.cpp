// layer.cpp -- the web layer: pages, display palette, the drain, the paint, time, shut-down
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/display/display.h"
#include "kernel/layer.h"
#include "kernel/page_memory.h"
#include "kernel/web/library.h"
#include "kernel/web/web.h"
#include "script/script.h"
#include "kernel/display/walk_gif.h"

int32_t web_scripted = 0;
int32_t web_gif = 0;
const char *web_gif_path = nullptr;
static int32_t gif_frames = 0;
constexpr int32_t GIF_FRAMES_MAX = 36000; // ten minutes at 60 frames a second

static uint8_t frame[PAGE_BYTES]; // the show page in screen order, top row first
static uint32_t rgba[PAGE_BYTES]; // the frame through the display palette, for the canvas

// Test mode: the virtual tick, 16 ms per drain from 0, as in the headless runner, and the
// script, read batch by batch as the presentations come.
static uint32_t virtual_tick = 0;
static std::ifstream script_file;
static ScriptReader script;

int web_script_load(const char *path) {
    // Every line is checked first, so that a bad one is refused before the walk starts.
    std::ifstream in(path, std::ios::binary);
    std::string error;
    if (!script_check(in, path, nullptr, &error)) {
        std::fprintf(stderr, "mazewalk: %s\n", error.c_str());
        web_script_refused(error.c_str());
        return 0;
    }
    script_file.open(path, std::ios::binary);
    script_reader_start(&script, script_file, path, nullptr);
    return 1;
}

int web_script_message(int32_t k, WindowMessage *m, int *close) {
    if (k < 0) return 0;
    Posting p;
    std::string error;
    if (script_batch_next(&script, k, &p, &error) != 1) return 0;
    *m = WindowMessage{p.number, p.wparam, p.lparam, 0};
    *close = p.close;
    return 1;
}

void web_open() {
    display_open();
    // Test the sound device at full volume; a failure leaves its code in sound_state.
    sound_probe(0xFFFF);
}

static void paint() {
    display_frame(frame);
    // The canvas takes red, green, blue and an opaque alpha byte by byte: in WebAssembly's
    // little-endian memory, a word with red in its low byte.
    uint32_t lookup[256];
    for (int32_t i = 0; i < 256; i++) {
        const uint8_t *c = display_palette + i * 3;
        lookup[i] = uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 | 0xFF000000u;
    }
    display_page_to_pixels(frame, -1, lookup, rgba, SCREEN_W * 4);
    web_put_image(reinterpret_cast<const uint8_t *>(rgba), frame, display_palette);
    // A GIF that cannot take the frame is given up, and so is the GIF of a walk longer than
    // ten minutes, which would hold hundreds of megabytes in the page's memory; the walk goes
    // on.
    if (web_gif) {
        const bool too_long = ++gif_frames > GIF_FRAMES_MAX;
        if (too_long || !walk_gif_frame(frame, display_palette)) {
            std::fprintf(stderr, "mazewalk: %s\n",
                         too_long ? "the walk is too long for a GIF" : walk_gif_error.c_str());
            walk_gif_close();
            std::remove(web_gif_path);
            web_gif = 0;
        }
    }
    const uint64_t h = frame_digest(frame, display_palette);
    web_frame_painted(drain_presentation, uint32_t(h >> 32), uint32_t(h));
    // Back to the browser until its next frame: the canvas shows, input arrives.
    web_wait_frame();
}

void layer_hide_pointer() {
    web_hide_pointer();
}

static void poll_gamepad() {
    int32_t state[3] = {0, 0, 0};
    const int32_t connected = web_gamepad_read(state);
    web_steer_pad(connected, state[0], state[1], uint32_t(state[2]), web_now());
}

int drain_begin() {
    // A drain that presents takes what is queued now; events arriving meanwhile wait for the
    // next one. Input waits for a drain that presents, as a script's batches do in the runner,
    // so that the walk's recording replays exactly as it went.
    virtual_tick += 16;
    if (drain_presentation >= 0) {
        // A gamepad has no events of its own: its state is read at each presentation.
        if (!web_scripted) poll_gamepad();
        web_queue_mark();
    }
    return 1;
}

int drain_next_event(WindowMessage *m) {
    if (!web_scripted) {
        if (!web_queued_message(m)) return 0;
        web_record_message(drain_presentation, m);
        return 1;
    }
    int close = 0;
    if (!web_script_message(drain_presentation, m, &close)) return 0;
    m->time = virtual_tick;
    // The close stands for the user closing the window at this point of the batch.
    if (close) *m = WindowMessage{MSG_DESTROY, 0, 0, virtual_tick};
    return 1;
}

void drain_finish() {}

[[noreturn]] static void shut_down() {
    // The kernel's two steps, as every layer takes them: the sound device probed once more
    // and left silent, then the pointer's blocks.
    sound_shut_down();
    cursor_free();
    // The entry's own blocks, then the page is told and the instance left: nothing of the
    // demo or the kernel runs any more.
    web_release_program();
    if (web_gif && !walk_gif_close())
        std::fprintf(stderr, "mazewalk: %s\n", walk_gif_error.c_str());
    web_gif = 0;
    web_walk_ended();
}

void close_window() {
    shut_down();
}

void layer_pass_message(const WindowMessage *m) {
    if (m->number == MSG_PAINT) paint();
    if (m->number == MSG_DESTROY) shut_down();
}

const char *web_record_text() {
    return web_recording(presentation_count);
}

uint32_t layer_ticks() {
    return web_scripted ? virtual_tick : web_now();
}
