// layer.cpp -- the headless presentation layer: pages in memory, scripted message batches,
// frames in screen order and a virtual tick
//
// Each drain advances the tick by 16 ms; presentation k (kernel/display/display.h) hands out
// batch k, then a paint, which gives the frame sink the show page in screen order and keeps a
// copy in headless_frame for the tests.
#include <climits>
#include <cstring>
#include <map>
#include <vector>

#include "kernel/display/display.h"
#include "kernel/headless/headless.h"
#include "kernel/headless/shut_down.h"
#include "kernel/page_memory.h"
#include "kernel/layer.h"

uint32_t headless_tick = 0;
uint8_t headless_frame[PAGE_BYTES];
int32_t headless_frames = 0;
void (*headless_frame_sink)(int32_t k, const uint8_t *frame) = nullptr;
void (*headless_batch_source)(int32_t k) = nullptr;

static uint8_t page_memory[2][PAGE_BYTES];
static bool keep_frame = true; // every paint is copied into headless_frame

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

// Where the drain under way stands in its batch, and whether it closes the window first.
static size_t drain_position = 0;
static bool closing = false;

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
    keep_frame = options.keep_frame != 0;
    headless_tick = 0;
    batches.clear();
    headless_batch_source = nullptr;
    presentation_limit = INT32_MAX;
    drain_reset();
    headless_end_drain();
    std::memset(headless_frame, 0, sizeof headless_frame);
    headless_frames = 0;
    display_reset();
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
    drain_end();
    drain_position = 0;
    closing = false;
}

static void make_message(WindowMessage *m, uint32_t number, uint32_t wparam, uint32_t lparam) {
    m->number = number;
    m->wparam = wparam;
    m->lparam = lparam;
    m->time = headless_tick;
}

int drain_begin() {
    headless_tick += 16;
    drain_position = 0;
    if (drain_presentation >= 0 && headless_batch_source != nullptr)
        headless_batch_source(drain_presentation);
    // The window closes before this presentation delivers anything.
    closing = drain_presentation >= presentation_limit;
    return 1;
}

int drain_next_event(WindowMessage *m) {
    if (closing) {
        closing = false;
        make_message(m, MSG_DESTROY, 0, 0);
        return 1;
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
    return 0;
}

// A batch goes once its presentation has passed.
void drain_finish() {
    if (drain_presentation >= 0) batches.erase(drain_presentation);
}

// The paint: the show page in screen order, top row first whatever the row order. A run that
// keeps no frame (the runner) hands the sink the show page itself where its rows are already
// in that order, instead of a copy of 64 KB per frame.
static void paint() {
    const uint8_t *frame = headless_frame;
    if (keep_frame)
        display_frame(headless_frame);
    else
        frame = display_frame_view(headless_frame);
    headless_frames += 1;
    if (headless_frame_sink != nullptr) headless_frame_sink(drain_presentation, frame);
}

void layer_pass_message(const WindowMessage *m) {
    if (m->number == MSG_DESTROY) headless_shut_down();
    if (m->number == MSG_PAINT) paint();
    // Anything else is window management the headless window does not have.
}

// There is no system pointer over a headless window.
void layer_hide_pointer() {}

uint32_t layer_ticks() {
    return headless_tick;
}
