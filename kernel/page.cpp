// page.cpp -- the page indices, the page mode, the presentation counters and the presentation
// cycle
//
// Which page is drawn and which is shown is the same for every page model; the model itself
// (select_pages) follows each change. Every presentation puts the software cursor into the show
// page, asks for a repaint, drains the window messages (the paint happens inside the drain) and
// takes the cursor out again, so the pages never keep it; the page model does the cursor steps.
#include "kernel/kernel.h"
#include "kernel/layer.h"

int32_t draw_index = 0;
int32_t show_index = 1;
int32_t page_mode = PAGE_DOUBLE;
nint last_colour_arg = 15;
int32_t frame_count = 0;

void set_single_buffer() {
    if (page_mode == PAGE_DOUBLE) {
        draw_index = show_index;
        page_mode = PAGE_SINGLE;
    }
    select_pages();
}

void set_double_buffer() {
    if (page_mode == PAGE_SINGLE) {
        draw_index = 1 - show_index;
        page_mode = PAGE_DOUBLE;
    }
    select_pages();
}

// The presentation shared by refresh_page and swap_pages. The position is read once: the drain
// may move the pointer, but the background goes back where it was taken.
static void present() {
    const nint cx = cursor_x;
    const nint cy = cursor_y;
    if (cursor_visibility > 0) page_cursor_on(cx, cy);
    layer_request_repaint();
    poll_events();
    if (cursor_visibility > 0) page_cursor_off(cx, cy);
    select_pages();
}

void refresh_page() {
    frame_count += 1;
    present();
}

void swap_pages() {
    frame_count += 1;
    if (page_mode == PAGE_DOUBLE) {
        // Drawing stays on the page just finished (now the show page) until the end; only the
        // page model's show side follows at once, so that the paint inside the drain finds the
        // new frame.
        draw_index = 1 - draw_index;
        show_index = 1 - show_index;
        page_show();
    }
    present();
}
