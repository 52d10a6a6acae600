// gdi_fixture.cpp -- the window and pages the GDI tests draw into
#include "tests/gdi/gdi_fixture.h"

#include "kernel/windows/exit_context.h"
#include "tests/gdi/readback.h"

// The tests never end the window: the shut-down's Throw has nowhere to go here.
CATCHBUF exit_context;

int PagePixels::lit() const {
    int n = 0;
    for (uint32_t p : rgb) n += p != BLACK;
    return n;
}

PagePixels read_page(int index) {
    PagePixels page;
    page.rgb.resize(size_t(SCREEN_W) * SCREEN_H);
    // A bitmap is read while it is selected into no context.
    SelectObject(draw_dc, initial_draw_bitmap);
    const int rows = read_bitmap_rows(draw_dc.value, page_bitmap[index].value, SCREEN_W, SCREEN_H,
                                      page.rgb.data());
    SelectObject(draw_dc, page_bitmap[draw_index]);
    EXPECT_EQ(rows, SCREEN_H);
    // The bitmap's pixels are 0x00RRGGBB; colours are compared as RGB values of the kind
    // colour_to_rgb gives (red in the low byte).
    for (uint32_t &p : page.rgb) p = (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
    return page;
}

// The program's own start-up steps, up to the demo.
void GdiPages::SetUpTestSuite() {
    if (draw_dc) return;
    program_instance = GetModuleHandle(nullptr);
    load_cursors(program_instance);
    ASSERT_NE(register_class(program_instance, window_procedure), 0);
    ASSERT_EQ(display_init(program_instance, SW_SHOWNORMAL), 1);
    ASSERT_EQ(create_pages(), 1);
    ASSERT_EQ(screen_init(), 1);
}

void GdiPages::SetUp() {
    ASSERT_TRUE(draw_dc);
    set_double_buffer();
    set_palette16(default_palette16);
    cursor_visibility = 1;
    set_colour(0);
    for (int i = 0; i < 2; i++) {
        SelectObject(draw_dc, page_bitmap[i]);
        fill_rect(0, 0, SCREEN_W, SCREEN_H, 0);
    }
    select_pages();
    set_colour(15);
}
