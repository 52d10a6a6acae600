// layer.cpp -- the headless presentation layer: pages in memory, scripted message batches,
// frames in screen order, a virtual tick and an 8-bit display palette
//
// A drain is a run of layer_next_message calls up to the one that returns 0. Each drain
// advances the tick by 16 ms; a drain that follows a repaint request is presentation k: it
// hands out batch k, then a paint, which copies the show page into headless_frame.
#include <cassert>
#include <climits>
#include <cstring>
#include <map>
#include <vector>

#include "kernel/headless/headless.h"
#include "kernel/headless/shut_down.h"
#include "kernel/page_memory.h"
#include "kernel/layer.h"

int32_t headless_presentations = 0;
uint32_t headless_tick = 0;
uint8_t headless_frame[PAGE_BYTES];
int32_t headless_frames = 0;
void (*headless_frame_sink)(int32_t k, const uint8_t *frame) = nullptr;
void (*headless_batch_source)(int32_t k) = nullptr;
uint8_t headless_display[256 * 3];

static uint8_t page_memory[2][PAGE_BYTES];

// One scripted message; a close marks where the user closes the window.
struct Scripted {
    uint32_t number;
    uint32_t wparam;
    uint32_t lparam;
    bool close;
};
// Only batches that hold something are kept, and each goes once its presentation has passed.
static std::map<int32_t, std::vector<Scripted>> batches;
static int32_t presentation_limit = INT32_MAX;

static bool repaint_requested = false;
static bool in_drain = false;
// The presentation the current drain belongs to (-1: none), where it stands in its batch and
// whether its paint is still to come.
static int32_t drain_presentation = -1;
static size_t drain_position = 0;
static bool paint_pending = false;

void headless_open(const HeadlessOptions &options) {
    std::memset(page_memory, 0, sizeof page_memory);
    // Each page is one block of page memory; a reopened layer maps its pages afresh.
    for (int i = 0; i < 2; i++) {
        far_unmap(pages[i]);
        pages[i] = far_map(page_memory[i], sizeof page_memory[i]);
    }
    row_order = options.row_order;
    zoom = options.zoom;
    palettized = options.palettized;
    headless_tick = 0;
    headless_presentations = 0;
    batches.clear();
    headless_batch_source = nullptr;
    presentation_limit = INT32_MAX;
    repaint_requested = false;
    headless_end_drain();
    std::memset(headless_frame, 0, sizeof headless_frame);
    headless_frames = 0;
    std::memset(headless_display, 0, sizeof headless_display);
    std::memset(headless_display + 255 * 3, 255, 3);
    headless_sound = HeadlessSound{};
    sound_probe(0xFFFF);
}

static std::vector<Scripted> &batch(int32_t k) {
    return batches[k];
}

void headless_post(int32_t k, uint32_t number, uint32_t wparam, uint32_t lparam) {
    if (k < 0) return;
    batch(k).push_back(Scripted{number, wparam, lparam, false});
}

void headless_post_close(int32_t k) {
    if (k < 0) return;
    batch(k).push_back(Scripted{MSG_DESTROY, 0, 0, true});
}

void headless_set_presentation_limit(int32_t n) {
    presentation_limit = n;
}

void headless_end_drain() {
    if (drain_presentation >= 0) batches.erase(drain_presentation);
    in_drain = false;
    drain_presentation = -1;
    drain_position = 0;
    paint_pending = false;
}

static void make_message(WindowMessage *m, uint32_t number, uint32_t wparam, uint32_t lparam) {
    m->number = number;
    m->wparam = wparam;
    m->lparam = lparam;
    m->time = headless_tick;
}

int layer_next_message(WindowMessage *m) {
    if (!in_drain) {
        in_drain = true;
        headless_tick += 16;
        if (repaint_requested) {
            repaint_requested = false;
            drain_presentation = headless_presentations++;
            drain_position = 0;
            paint_pending = true;
            if (headless_batch_source != nullptr) headless_batch_source(drain_presentation);
            if (drain_presentation >= presentation_limit) {
                // The window closes before this presentation delivers anything.
                make_message(m, MSG_DESTROY, 0, 0);
                return 1;
            }
        }
    }
    const auto found = drain_presentation >= 0 ? batches.find(drain_presentation) : batches.end();
    if (found != batches.end()) {
        const std::vector<Scripted> &b = found->second;
        if (drain_position < b.size()) {
            const Scripted &s = b[drain_position++];
            make_message(m, s.number, s.wparam, s.lparam);
            return 1;
        }
    }
    if (paint_pending) {
        paint_pending = false;
        make_message(m, MSG_PAINT, 0, 0);
        return 1;
    }
    headless_end_drain();
    return 0;
}

// The paint: the show page in screen order, top row first whatever the row order. Rows stored
// top-down are already in that order: one copy of the whole page.
static void paint() {
    const FarPtr page = pages[show_index];
    if (row_order == -1)
        std::memcpy(headless_frame, host_address(page), size_t(PAGE_BYTES));
    else
        for (nint y = 0; y < SCREEN_H; y++)
            std::memcpy(headless_frame + int32_t(y) * SCREEN_W, host_address(page + row_offset(y)),
                        SCREEN_W);
    headless_frames += 1;
    if (headless_frame_sink != nullptr) headless_frame_sink(drain_presentation, headless_frame);
}

void layer_pass_message(const WindowMessage *m) {
    if (m->number == MSG_DESTROY) headless_shut_down();
    if (m->number == MSG_PAINT) paint();
    // Anything else is window management the headless window does not have.
}

void layer_request_repaint() {
    repaint_requested = true;
}

// A frame is the paint of a presentation, so the headless window paints at the next one.
void layer_repaint_now() {
    repaint_requested = true;
}

// The pages are plain memory: nothing to select.
void layer_select_page(int32_t) {}

// There is no system pointer over a headless window.
void layer_hide_pointer() {}

// set_palette sends only on a palettized display and only entries 1..254, so entries 0 and 255
// stay black and white and the system colours of a display without palette stay as they are.
void layer_send_palette(int32_t first, int32_t count) {
    assert(palettized);
    assert(first >= 1 && first + count <= 255);
    palette_to_display(first, count, headless_display);
}

// The display palette is the pages' colour table.
void layer_sync_colour_tables() {}

void layer_use_system_colours() {
    // The 16 VGA colours as 8-bit RGB.
    static const uint8_t vga[16][3] = {
        {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
        {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
        {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
        {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
    };
    std::memcpy(headless_display, vga, sizeof vga);
}

uint32_t layer_ticks() {
    return headless_tick;
}
