// page.cpp -- memory pages: the page pointers, the colour index, start-up and the cursor steps
// of the presentation
//
// Drawing goes to draw_page, the window shows show_page.
#include <algorithm>
#include <cstring>

#include "kernel/layer.h"
#include "kernel/page_memory.h"

FarPtr pages[2];
int32_t page_size = PAGE_BYTES;
FarPtr draw_page;
FarPtr show_page;
int32_t row_order = -1;
nint current_colour = 0;

// The cursor background is saved where the whole 16 x 16 square fits inside the page.
static constexpr nint CURSOR_SAVE_MAX_X = SCREEN_W - 16;
static constexpr nint CURSOR_SAVE_MAX_Y = SCREEN_H - 16;

void select_pages() {
    draw_page = pages[draw_index];
    show_page = pages[show_index];
}

void page_show() {
    show_page = pages[show_index];
}

// The cursor goes into the show page at (cx, cy), after saving what lies beneath. The sprite
// operations write through draw_page, so it is aimed at the show page meanwhile, and the layer
// is told which page is written.
void page_cursor_on(nint cx, nint cy) {
    layer_select_page(show_index);
    FarPtr aim = draw_page;
    draw_page = pages[show_index];
    sprite_grab(&cursor_save, std::min(cx, CURSOR_SAVE_MAX_X), std::min(cy, CURSOR_SAVE_MAX_Y), 16,
                16);
    sprite_put(&cursor_sprite, cx, cy);
    draw_page = aim;
}

void page_cursor_off(nint cx, nint cy) {
    layer_select_page(show_index);
    FarPtr aim = draw_page;
    draw_page = pages[show_index];
    sprite_put(&cursor_save, std::min(cx, CURSOR_SAVE_MAX_X), std::min(cy, CURSOR_SAVE_MAX_Y));
    draw_page = aim;
    layer_select_page(draw_index);
}

nint screen_init() {
    // The layer has supplied the pages; aim the pointers at them before the first clear.
    select_pages();
    if (!palettized) layer_use_system_colours();
    set_palette16(default_palette16);
    // Both pages black. The cursor sprites do not exist yet, so this presentation has no cursor.
    clear_page();
    swap_pages();
    clear_page();
    layer_hide_pointer();
    // 256 is index 255, the index a transparent put skips; 511 is index 0.
    build_cursor(200);
    clear_page();
    set_colour(15);
    return 1;
}

void set_colour(nint c) {
    if (c == last_colour_arg) return;
    last_colour_arg = c;
    if (c == 511)
        current_colour = 0;
    else if (c == 256)
        current_colour = 255;
    else
        current_colour = c;
}

void clear_page() {
    console_x = 0;
    console_y = 0;
    nint remembered = last_colour_arg;
    set_colour(0);
    std::memset(host_address(draw_page), uint8_t(current_colour), size_t(page_size));
    set_colour(remembered);
}

void copy_show_page() {
    if (page_mode == PAGE_DOUBLE)
        mem_copy(host_address(show_page), host_address(draw_page), page_size);
}
