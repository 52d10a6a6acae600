// colours.cpp -- the palette half of the layer in the true-colour variant: on a colour-table
// display the pages' colour tables are the palette, on any other the WinG build's machinery
#include "kernel/layer.h"
#include "kernel/truecolour/truecolour.h"

// Nothing goes to the display itself: the palette is copied into the pages' colour tables,
// and the repaint that set_palette asks for next shows it. Entries 0 and 255 never leave black
// and white, as on a palette display, where the window system keeps them; every other entry
// is the high byte of each of its 16-bit components. The whole table is rewritten, whatever
// range changed: 1 KB, once per palette change.
void layer_send_palette(int32_t first, int32_t count) {
    if (!colour_table_display) {
        animate_palette(first, count);
        sync_colour_tables();
        return;
    }
    if (!wing_dc || !page_bitmaps[0] || !page_bitmaps[1]) return;
    uint8_t rgb[256 * 3];
    palette_to_display(0, 256, rgb);
    RGBQUAD table[256];
    for (int i = 0; i < 256; i++) table[i] = {rgb[i * 3 + 2], rgb[i * 3 + 1], rgb[i * 3], 0};
    table[0] = {0, 0, 0, 0};
    table[255] = {255, 255, 255, 0};
    for (int i = 0; i < 2; i++) {
        SelectObject(wing_dc, page_bitmaps[i]);
        WinGSetDIBColorTable(wing_dc, 0, 256, table);
    }
    SelectObject(wing_dc, page_bitmaps[draw_index]);
}
