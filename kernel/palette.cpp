// palette.cpp -- the portable palette: the shadow copy, the 16-colour default and its forms
//
// palette_shadow keeps every entry as given (16-bit components); the display only ever receives
// entries 1..254, because 0 stays black and 255 white for the window system.
#include "kernel/kernel.h"
#include "kernel/layer.h"

int32_t palette_shadow[256 * 3];
int32_t palettized;

// 0xLRGB: the top nibble is a number no operation reads.
int32_t default_palette16[16] = {
    0x0000, 0x1008, 0x3080, 0x5088, 0x2800, 0x3808, 0x4880, 0x5CCC,
    0x3888, 0x400F, 0x50F0, 0x60FF, 0x4F00, 0x5F0F, 0x7FF0, 0x8FFF,
};

// Clips entries first..first+count-1 to the 256 entries: the part inside the tables starts at
// *start and runs to *end; false when nothing is left. The bounds are computed in 64 bits so
// that a huge first or count cannot wrap around.
static bool clip_range(nint first, nint count, nint *start, nint *end) {
    int64_t lo = first;
    int64_t hi = int64_t(first) + count;
    if (lo < 0) lo = 0;
    if (hi > 256) hi = 256;
    if (hi <= lo) return false;
    *start = nint(lo);
    *end = nint(hi);
    return true;
}

void set_palette(nint first, nint count, const int32_t *triples) {
    // Only the part inside the tables is stored and sent.
    nint start, end;
    if (!clip_range(first, count, &start, &end)) return;
    triples += (int64_t(start) - first) * 3;
    first = start;
    count = nint(end - start);

    for (nint i = 0; i < count * 3; i++) palette_shadow[first * 3 + i] = triples[i];

    // Entries 0 and 255 are stored but never reach the display.
    if (first == 0) {
        first = 1;
        count -= 1;
    }
    if (first + count == 256) count -= 1;
    if (!palettized || count <= 0) return;
    layer_send_palette(first, count);
    // The new colours show at once, on the show page as it is now (no cursor: that is only
    // composited inside a presentation).
    layer_repaint_now();
}

void load_palette768(const uint8_t *bytes) {
    // b * 257 spreads an 8-bit component over 16 bits (255 -> 65535), and its high byte, which
    // is what the display receives, is b again. The entries are formed where set_palette keeps
    // them, not in a 3 KB array on the stack, which the 16-bit program's 5 KB stack cannot spare.
    for (nint k = 0; k < 256 * 3; k++) palette_shadow[k] = int32_t(bytes[k]) * 257;
    set_palette(0, 256, palette_shadow);
}

void set_palette16(const int32_t *words) {
    for (nint i = 0; i < 16; i++) default_palette16[i] = words[i];
    // A 4-bit component c becomes c << 12: 15 is 61440, which the display shows as 240.
    for (nint i = 0; i < 16; i++) {
        int32_t w = default_palette16[i];
        palette_shadow[i * 3 + 0] = ((w >> 8) & 15) * 4096;
        palette_shadow[i * 3 + 1] = ((w >> 4) & 15) * 4096;
        palette_shadow[i * 3 + 2] = (w & 15) * 4096;
    }
    if (palettized) set_palette(0, 16, palette_shadow);
}

void get_palette16(int32_t *words) {
    for (nint i = 0; i < 16; i++) words[i] = default_palette16[i];
}

void set_palette_entry(nint index, int32_t red, int32_t green, int32_t blue) {
    const int32_t triple[3] = {red, green, blue};
    set_palette(index, 1, triple);
}

void get_palette_entry(nint index, int32_t *red, int32_t *green, int32_t *blue) {
    if (index < 0 || index > 255) return;
    *red = palette_shadow[index * 3 + 0];
    *green = palette_shadow[index * 3 + 1];
    *blue = palette_shadow[index * 3 + 2];
}

void get_palette(nint first, nint count, int32_t *triples) {
    nint start, end;
    if (!clip_range(first, count, &start, &end)) return;
    triples += (int64_t(start) - first) * 3;
    for (nint i = 0; i < (end - start) * 3; i++) triples[i] = palette_shadow[start * 3 + i];
}

void palette_to_display(int32_t first, int32_t count, uint8_t *display) {
    for (int32_t i = first * 3; i < (first + count) * 3; i++)
        display[i] = uint8_t((uint32_t(palette_shadow[i]) >> 8) & 255);
}
