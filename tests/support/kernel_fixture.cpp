// kernel_fixture.cpp -- a snapshot of the kernel's globals taken at load, put back on demand
#include "tests/support/kernel_fixture.h"

#include "kernel/page_memory.h"

#include <cstring>
#include <vector>

namespace {

// One global's bytes as they were before any test ran. The kernel's globals have constant
// initialisers, so they hold their load values before this file's dynamic initialisation.
struct Saved {
    void *address;
    std::vector<uint8_t> bytes;
};

template <typename T> Saved save(T &variable) {
    const uint8_t *p = reinterpret_cast<const uint8_t *>(&variable);
    return Saved{&variable, std::vector<uint8_t>(p, p + sizeof variable)};
}

const std::vector<Saved> &load_values() {
    static const std::vector<Saved> saved = {
        save(pages),
        save(page_size),
        save(draw_index),
        save(show_index),
        save(draw_page),
        save(show_page),
        save(page_mode),
        save(row_order),
        save(current_colour),
        save(last_colour_arg),
        save(frame_count),
        save(palette_shadow),
        save(default_palette16),
        save(palettized),
        save(span_table),
        save(console_x),
        save(console_y),
        save(cursor_visibility),
        save(key_queue),
        save(key_write),
        save(key_read),
        save(key_count),
        save(event_queue),
        save(event_write),
        save(event_read),
        save(event_count),
        save(mouse_x),
        save(mouse_y),
        save(mouse_buttons),
        save(cursor_x),
        save(cursor_y),
        save(key_down),
        save(event_kind),
        save(event_x),
        save(event_y),
        save(event_time),
        save(zoom),
        save(sound_state),
        save(headless_shut_down_count),
        save(headless_frame_sink),
    };
    return saved;
}

// Taken while the program starts, before main runs any test.
const bool snapshot_taken = !load_values().empty();

} // namespace

void reset_kernel() {
    (void)snapshot_taken;
    // What the kernel holds outside its plain values: the cursor sprites and open files.
    cursor_free();
    for (nint slot = 1; slot <= FILE_SLOTS; slot++) file_close(slot);
    for (const Saved &s : load_values()) std::memcpy(s.address, s.bytes.data(), s.bytes.size());
}

void open_window(const HeadlessOptions &options) {
    reset_kernel();
    headless_open(options);
}

nint start_kernel(const HeadlessOptions &options) {
    open_window(options);
    return screen_init();
}

nint start_kernel(int32_t row_order, int32_t zoom, int32_t palettized) {
    HeadlessOptions options;
    options.row_order = row_order;
    options.zoom = zoom;
    options.palettized = palettized;
    return start_kernel(options);
}
