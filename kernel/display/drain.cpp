// drain.cpp -- the drain of a layer that paints in its own drains: the presentation count, the
// repaint request and the paint as each drain's last message
//
// The window is painted only inside a drain, so a paint asked for outside one (set_palette's
// immediate repaint) waits for the next drain, which is then a presentation too.
#include "kernel/display/display.h"
#include "kernel/layer.h"

int32_t presentation_count = 0;
int32_t drain_presentation = -1;

static bool repaint_requested = false; // the next drain is a presentation
static bool draining = false;          // a drain is under way: drain_begin ran
static bool paint_pending = false;     // the drain under way ends with a paint

void drain_reset() {
    presentation_count = 0;
    repaint_requested = false;
    drain_end();
}

void drain_end() {
    draining = false;
    drain_presentation = -1;
    paint_pending = false;
}

void drain_paint_later() {
    paint_pending = true;
}

void layer_request_repaint() {
    repaint_requested = true;
}

void layer_repaint_now() {
    repaint_requested = true;
}

int layer_next_message(WindowMessage *m) {
    if (!draining) {
        drain_presentation = repaint_requested ? presentation_count++ : -1;
        paint_pending = repaint_requested;
        repaint_requested = false;
        if (!drain_begin()) {
            drain_end();
            return 0;
        }
        draining = true;
    }
    if (drain_next_event(m)) return 1;
    // A requested repaint is the drain's last message.
    if (paint_pending) {
        paint_pending = false;
        *m = WindowMessage{MSG_PAINT, 0, 0, layer_ticks()};
        return 1;
    }
    drain_finish();
    drain_end();
    return 0;
}
