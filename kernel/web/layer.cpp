// layer.cpp -- the web layer: pages, display palette, the drain, the paint, time, shut-down
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/layer.h"
#include "kernel/page_memory.h"
#include "kernel/web/library.h"
#include "kernel/web/web.h"
#include "tools/headless/script.h"
#include "tools/headless/walk_gif.h"

uint8_t web_display[256 * 3];
int32_t web_scripted = 0;
int32_t web_gif = 0;
const char *web_gif_path = nullptr;
static int32_t gif_frames = 0;
constexpr int32_t GIF_FRAMES_MAX = 36000; // ten minutes at 60 frames a second

static uint8_t page_memory[2][PAGE_BYTES];
static uint8_t frame[PAGE_BYTES];    // the show page in screen order, top row first
static uint8_t rgba[PAGE_BYTES * 4]; // the frame through the display palette, for the canvas

static bool repaint_requested = false;
static bool draining = false;
static bool paint_pending = false;
// Test mode: the presentation the current drain belongs to (-1: none), its place in the batch,
// and the virtual tick, 16 ms per drain from 0, as in the headless runner.
static int32_t presentations = 0;
static int32_t drain_presentation = -1;
static size_t drain_position = 0;
static uint32_t virtual_tick = 0;

// Test mode: the script's postings in batch order, and where each batch starts among them
// (batch_start[k + 1] - batch_start[k] postings in batch k).
static std::vector<Posting> postings;
static std::vector<size_t> batch_start;

int web_script_load(const char *path) {
    std::ifstream in(path, std::ios::binary);
    std::string error;
    if (!parse_script(in, path, &postings, &error)) {
        std::fprintf(stderr, "mazewalk: %s\n", error.c_str());
        web_script_refused(error.c_str());
        return 0;
    }
    // The parser hands the postings over in batch order, the window's closing last.
    const size_t batches = size_t(postings.back().batch) + 1;
    batch_start.assign(batches + 1, 0);
    for (const Posting &p : postings) batch_start[size_t(p.batch) + 1] += 1;
    for (size_t k = 0; k < batches; k++) batch_start[k + 1] += batch_start[k];
    return 1;
}

int web_script_message(int32_t k, size_t position, WindowMessage *m, int *close) {
    if (k < 0 || size_t(k) + 1 >= batch_start.size()) return 0;
    const size_t i = batch_start[size_t(k)] + position;
    if (i >= batch_start[size_t(k) + 1]) return 0;
    const Posting &p = postings[i];
    *m = WindowMessage{p.number, p.wparam, p.lparam, 0};
    *close = p.close;
    return 1;
}

void web_open() {
    pages[0] = far_map(page_memory[0], sizeof page_memory[0]);
    pages[1] = far_map(page_memory[1], sizeof page_memory[1]);
    row_order = -1; // the canvas is filled top row first
    palettized = 1; // every paint goes through the display palette
    zoom = 1;       // the page hands over virtual-screen coordinates
    std::memset(web_display, 0, sizeof web_display);
    std::memset(web_display + 255 * 3, 255, 3);
    // Test the sound device at full volume; a failure leaves its code in sound_state.
    sound_probe(0xFFFF);
}

void layer_send_palette(int32_t first, int32_t count) {
    // Entries 0 and 255 stay black and white whatever the caller passes.
    int32_t end = first + count;
    if (first < 1) first = 1;
    if (end > 255) end = 255;
    if (end > first) palette_to_display(first, end - first, web_display);
}

// Every paint converts the page through the display palette: nothing to copy.
void layer_sync_colour_tables() {}

// A canvas always has full colour, so the layer says it has a palette and this is not called;
// the 16 standard colours of a PC display are here for completeness.
void layer_use_system_colours() {
    static const uint8_t system_colours[16 * 3] = {
        0, 0,   0,   128, 0,   0,   0,   128, 0,   128, 128, 0,   0,   0,   128, 128,
        0, 128, 0,   128, 128, 192, 192, 192, 128, 128, 128, 255, 0,   0,   0,   255,
        0, 255, 255, 0,   0,   0,   255, 255, 0,   255, 0,   255, 255, 255, 255, 255,
    };
    std::memcpy(web_display, system_colours, sizeof system_colours);
}

// 64-bit FNV-1a, continued from `h` over n bytes.
static uint64_t fnv1a(uint64_t h, const uint8_t *p, size_t n) {
    for (size_t i = 0; i < n; i++) h = (h ^ p[i]) * 0x100000001b3u;
    return h;
}

// The frame's digest as the runner's --digests lists it: the size (two bytes each, low byte
// first), the display palette and the indices.
static uint64_t frame_digest() {
    const uint8_t size[4] = {uint8_t(SCREEN_W & 255), uint8_t(SCREEN_W >> 8),
                             uint8_t(SCREEN_H & 255), uint8_t(SCREEN_H >> 8)};
    uint64_t h = fnv1a(0xcbf29ce484222325u, size, sizeof size);
    h = fnv1a(h, web_display, sizeof web_display);
    return fnv1a(h, frame, size_t(PAGE_BYTES));
}

static void paint() {
    // The page the kernel shows now: during swap_pages the page pointers are recomputed only
    // after the drain, so show_index is the one to follow.
    const FarPtr page = pages[show_index];
    for (nint y = 0; y < SCREEN_H; y++)
        std::memcpy(frame + y * SCREEN_W, host_address(page + row_offset(y)), SCREEN_W);
    for (int32_t i = 0; i < PAGE_BYTES; i++) {
        const uint8_t *c = web_display + frame[i] * 3;
        uint8_t *to = rgba + i * 4;
        to[0] = c[0];
        to[1] = c[1];
        to[2] = c[2];
        to[3] = 255;
    }
    web_put_image(rgba, frame, web_display);
    // A GIF that cannot take the frame is given up, and so is the GIF of a walk longer than
    // ten minutes, which would hold hundreds of megabytes in the page's memory; the walk goes
    // on.
    if (web_gif) {
        const bool too_long = ++gif_frames > GIF_FRAMES_MAX;
        if (too_long || !walk_gif_frame(frame, web_display)) {
            std::fprintf(stderr, "mazewalk: %s\n",
                         too_long ? "the walk is too long for a GIF" : walk_gif_error.c_str());
            walk_gif_close();
            std::remove(web_gif_path);
            web_gif = 0;
        }
    }
    const uint64_t h = frame_digest();
    web_frame_painted(drain_presentation, uint32_t(h >> 32), uint32_t(h));
    // Back to the browser until its next frame: the canvas shows, input arrives.
    web_wait_frame();
}

void layer_request_repaint() {
    repaint_requested = true;
}

// Painting happens inside the drain, where the browser gets its turn afterwards.
void layer_repaint_now() {
    repaint_requested = true;
}

// Pages are plain memory; nothing is selected anywhere.
void layer_select_page(int32_t) {}

void layer_hide_pointer() {
    web_hide_pointer();
}

int layer_next_message(WindowMessage *m) {
    if (!draining) {
        // A drain that presents takes what is queued now; events arriving meanwhile wait for
        // the next one. Input waits for a drain that presents, as a script's batches do in
        // the runner, so that the walk's recording replays exactly as it went.
        draining = true;
        virtual_tick += 16;
        if (repaint_requested) {
            repaint_requested = false;
            paint_pending = true;
            drain_presentation = presentations++;
            drain_position = 0;
            web_queue_mark();
        }
    }
    if (web_scripted) {
        int close = 0;
        if (web_script_message(drain_presentation, drain_position, m, &close)) {
            drain_position += 1;
            m->time = virtual_tick;
            // The close stands for the user closing the window at this point of the batch.
            if (close) *m = WindowMessage{MSG_DESTROY, 0, 0, virtual_tick};
            return 1;
        }
    } else if (web_queued_message(m)) {
        web_record_message(drain_presentation, m);
        return 1;
    }
    // A requested repaint is the drain's last message.
    if (paint_pending) {
        paint_pending = false;
        *m = WindowMessage{MSG_PAINT, 0, 0, layer_ticks()};
        return 1;
    }
    draining = false;
    drain_presentation = -1;
    web_queued_message(m); // ends the drain's share of the queue
    return 0;
}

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
    return web_recording(presentations);
}

uint32_t layer_ticks() {
    return web_scripted ? virtual_tick : web_now();
}
