// digest.cpp -- the frame digest the runner lists, the web page reports and the Windows frame
// tests compare
#include "kernel/display/display.h"

// 64-bit FNV-1a, continued from `h` over n bytes.
static uint64_t fnv1a(uint64_t h, const uint8_t *p, size_t n) {
    for (size_t i = 0; i < n; i++) h = (h ^ p[i]) * 0x100000001b3u;
    return h;
}

uint64_t frame_digest(const uint8_t *frame, const uint8_t *display) {
    const uint8_t size[4] = {uint8_t(SCREEN_W & 255), uint8_t(SCREEN_W >> 8),
                             uint8_t(SCREEN_H & 255), uint8_t(SCREEN_H >> 8)};
    uint64_t h = fnv1a(0xcbf29ce484222325u, size, sizeof size);
    h = fnv1a(h, display, 256 * 3);
    return fnv1a(h, frame, size_t(PAGE_BYTES));
}
