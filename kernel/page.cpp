// page.cpp -- the page indices, the page mode and the presentation counters
//
// Which page is drawn and which is shown is the same for every page model; the model itself
// (select_pages) follows each change.
#include "kernel/kernel.h"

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
