// flat_reference.cpp -- the flat-wall view over memory pages at the fixed poses, written as
// page bytes (one palette index per pixel, top row first) for the GDI comparison
//
// Usage: flat_reference OUTPUT
#include <cstdio>
#include <vector>

#include "demo/demo.h"
#include "kernel/headless/headless.h"
#include "kernel/page_memory.h"
#include "tests/gdi/poses.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: flat_reference OUTPUT\n");
        return 2;
    }
    headless_open(HeadlessOptions{});
    screen_init();
    reset_world();
    build_walls();
    std::FILE *out = std::fopen(argv[1], "wb");
    if (out == nullptr) return 1;
    for (const Pose &p : VIEW_POSES) {
        player_x = p.x;
        player_y = p.y;
        heading = p.heading;
        clear_page();
        render_view();
        // Byte by byte: a page is one segment addressed by 16-bit offsets in a 16-bit build.
        std::vector<uint8_t> bytes(PAGE_BYTES);
        for (int32_t i = 0; i < PAGE_BYTES; i++) bytes[size_t(i)] = draw_page[uint16_t(i)];
        if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) return 1;
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
