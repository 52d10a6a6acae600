// flat_reference.cpp -- the flat-wall view over memory pages at the fixed poses, written as
// page bytes (one palette index per pixel, top row first) for the GDI comparison
//
// Usage: flat_reference OUTPUT
#include <cstdio>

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
        if (std::fwrite(draw_page, 1, PAGE_BYTES, out) != size_t(PAGE_BYTES)) return 1;
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
