// palette_layer.cpp -- set_palette's step on the WinG builds' display: the entries animated in
// the logical palette, then the page colour tables read back from it
#include "kernel/layer.h"
#include "kernel/windows/palette_display.h"

void layer_send_palette(int32_t first, int32_t count) {
    animate_palette(first, count);
    sync_colour_tables();
}
