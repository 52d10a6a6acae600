// flat_walls.cpp -- the flat-wall build's run: no picture, every wall a black quad with a white
// outline
//
// The build that draws through the window system's own primitives has no picture to texture
// with: it reads no file and ignores its command line, and draws in colour 15, which the
// default 16-colour palette makes white, wherever the textured build uses 255.
#include "demo/demo.h"

// Flat quads are drawn far to near in list order, each over the ones before it.
const bool walls_front_to_back = false;

const nint demo_ink = 15;

int demo_main(int, char **) {
    if (screen_init() == 0) return 0;
    reset_world();
    mouse_hide();
    set_single_buffer();
    set_colour(demo_ink);
    set_double_buffer();
    mouse_show();
    play_loop();
    close_window();
}

// The first end on the right, the second on the left, after the near-plane cut; the removed
// end is not needed by a flat quad.
void wall_span(nint x1, nint z1, nint x2, nint z2, nint, nint) {
    draw_flat_wall(x1, z1, x2, z2);
}
