// page.cpp -- plain GDI: the page bitmaps and their objects, the colour brush, start-up of the
// kernel and the cursor steps of the presentation
//
// The window shows the show page 1:1 when it is painted.
#include "kernel/gdi/gdi.h"
#include "kernel/layer.h"

HDC draw_dc = nullptr;
HDC scratch_dc = nullptr;
HBITMAP page_bitmap[2] = {nullptr, nullptr};
HBITMAP glyph_bitmap = nullptr;
HPEN null_pen = nullptr;
HBRUSH current_brush = nullptr;
uint32_t current_rgb = 0xFFFFFF;
HGDIOBJ initial_draw_bitmap = nullptr, initial_scratch_bitmap = nullptr;
HGDIOBJ initial_pen = nullptr, initial_brush = nullptr;

// Both pages black: a rectangle one larger than the page, because with a null pen Rectangle
// leaves out its right column and bottom row.
static void blacken_selected_page() {
    Rectangle(draw_dc, 0, 0, SCREEN_W + 1, SCREEN_H + 1);
}

// Without a context or a bitmap the program has nothing to draw into: 0, and the start-up closes
// the window again.
int create_pages() {
    HDC screen = GetDC(window);
    if (screen == nullptr) return 0;
    draw_dc = CreateCompatibleDC(screen);
    scratch_dc = CreateCompatibleDC(screen);
    // The first 16 bytes of the font: any glyph does, every character reloads it.
    glyph_bitmap = CreateBitmap(8, 8, 1, 1, font8x8);
    page_bitmap[0] = CreateCompatibleBitmap(screen, SCREEN_W, SCREEN_H);
    page_bitmap[1] = CreateCompatibleBitmap(screen, SCREEN_W, SCREEN_H);
    ReleaseDC(window, screen);
    if (draw_dc == nullptr || scratch_dc == nullptr || glyph_bitmap == nullptr ||
        page_bitmap[0] == nullptr || page_bitmap[1] == nullptr)
        return 0;

    initial_draw_bitmap = SelectObject(draw_dc, page_bitmap[show_index]);
    initial_scratch_bitmap = SelectObject(scratch_dc, glyph_bitmap);
    HPEN pen = CreatePen(PS_NULL, 1, 0);
    HBRUSH black = CreateSolidBrush(0);
    initial_pen = SelectObject(draw_dc, pen);
    initial_brush = SelectObject(draw_dc, black);
    blacken_selected_page();
    SelectObject(draw_dc, page_bitmap[draw_index]);
    blacken_selected_page();
    SelectObject(draw_dc, initial_brush);
    SelectObject(draw_dc, initial_pen);
    DeleteObject(black);
    DeleteObject(pen);

    null_pen = CreatePen(PS_NULL, 1, 0);
    SelectObject(draw_dc, null_pen);
    current_brush = CreateSolidBrush(current_rgb);
    SelectObject(draw_dc, current_brush);
    // A monochrome source's 0 bits become the text colour: black (see draw_char).
    SetTextColor(draw_dc, 0);
    sound_probe(0xFFFF);
    return 1;
}

// Puts the initial objects back and deletes every object create_pages made; safe when it made
// only some of them.
void free_pages() {
    if (draw_dc != nullptr) {
        SelectObject(draw_dc, initial_brush);
        SelectObject(draw_dc, initial_pen);
        SelectObject(draw_dc, initial_draw_bitmap);
    }
    if (scratch_dc != nullptr) SelectObject(scratch_dc, initial_scratch_bitmap);
    HGDIOBJ objects[] = {current_brush, null_pen, glyph_bitmap, page_bitmap[0], page_bitmap[1]};
    for (HGDIOBJ o : objects)
        if (o != nullptr) DeleteObject(o);
    if (draw_dc != nullptr) DeleteDC(draw_dc);
    if (scratch_dc != nullptr) DeleteDC(scratch_dc);
    current_brush = nullptr;
    null_pen = nullptr;
    glyph_bitmap = nullptr;
    page_bitmap[0] = page_bitmap[1] = nullptr;
    draw_dc = scratch_dc = nullptr;
}

void select_pages() {
    SelectObject(draw_dc, page_bitmap[draw_index]);
}

uint32_t colour_to_rgb(nint c) {
    if (c == 256) return 0;
    if (c == 511) return 0xFFFFFF;
    // Colours are 0..255; the index keeps the low 8 bits like an 8-bit page would.
    const int32_t *entry = palette_shadow + (c & 255) * 3;
    uint32_t rgb = 0;
    for (int k = 0; k < 3; k++) {
        // The high byte of the 16-bit component; a 4-bit 15 (61440 -> 240) counts as full.
        uint32_t byte = uint32_t(entry[k] >> 8) & 255;
        if (byte >= 240) byte = 255;
        rgb |= byte << (8 * k);
    }
    return rgb;
}

// The brush is only ever replaced while the initial one holds its place in draw_dc, so the
// brush deleted is never selected.
static void replace_brush() {
    SelectObject(draw_dc, initial_brush);
    if (current_brush != nullptr) DeleteObject(current_brush);
    current_brush = CreateSolidBrush(current_rgb);
    SelectObject(draw_dc, current_brush);
}

void set_colour(nint c) {
    // A palette change does not reach a colour already made into the brush.
    if (c == last_colour_arg) return;
    current_rgb = colour_to_rgb(c);
    last_colour_arg = c;
    replace_brush();
}

void set_rgb(nint r, nint g, nint b) {
    current_rgb = uint32_t(r & 255) | uint32_t(g & 255) << 8 | uint32_t(b & 255) << 16;
    last_colour_arg = -1;
    replace_brush();
}

nint screen_init() {
    set_palette16(default_palette16);
    layer_hide_pointer();
    // Colour 15 inside a black outline on black; the silhouette white on black, whose inverse
    // becomes the mask.
    build_cursor(15);
    clear_page();
    set_colour(15);
    return 1;
}

void clear_page() {
    console_x = 0;
    console_y = 0;
    const nint remembered = last_colour_arg;
    fill_rect(0, 0, SCREEN_W, SCREEN_H, 0);
    set_colour(remembered);
}

void copy_show_page() {
    if (page_mode != PAGE_DOUBLE) return;
    SelectObject(scratch_dc, page_bitmap[show_index]);
    BitBlt(draw_dc, 0, 0, SCREEN_W, SCREEN_H, scratch_dc, 0, 0, SRCCOPY);
    SelectObject(scratch_dc, glyph_bitmap);
}

// The bitmap the window shows is chosen at each paint.
void page_show() {}

// The cursor goes into the shown page at the pointer's last position, unclamped (a square that
// does not fit is refused by sprite_put_part, and so is the background put back at the same
// place).
void page_cursor_on(nint cx, nint cy) {
    SelectObject(draw_dc, page_bitmap[show_index]);
    sprite_grab(&cursor_save, cx, cy, 16, 16);
    sprite_put(&cursor_sprite, cx, cy);
}

void page_cursor_off(nint cx, nint cy) {
    SelectObject(draw_dc, page_bitmap[show_index]);
    sprite_put(&cursor_save, cx, cy);
}
