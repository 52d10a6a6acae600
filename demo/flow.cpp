// flow.cpp -- the title screen, the steering and the play loop every build of the demo shares
#include "demo/demo.h"
#include "image/image.h"

void title_screen() {
    clear_page();
    set_colour(demo_ink);
    draw_text(128, 30, "mazewalk");
    draw_text(152, 40, "by");
    draw_text(88, 50, "quorvendal tiskabe");
    draw_text(84, 80, "(created with vyre!)");
    draw_rect(130, 100, 30, 30, -1); // left button: "map"
    draw_rect(160, 100, 30, 30, -1); // right button: "end"
    draw_rect(130, 130, 60, 60, -1); // the mouse's body
    draw_text(133, 111, "map");
    draw_text(163, 111, "end");
    swap_pages();
    flush_input();
    wait_event();
}

void move_player(int32_t dx, int32_t dy) {
    // Probe each axis 256 fine units beyond the step, with the other coordinate unchanged,
    // halving (toward zero) until the probe is open or the step is gone.
    const int32_t margin_y = dy > 0 ? 256 : dy < 0 ? -256 : 0;
    while (dy != 0 && !map_open(player_x, player_y + dy + margin_y)) dy /= 2;
    const int32_t margin_x = dx > 0 ? 256 : dx < 0 ? -256 : 0;
    while (dx != 0 && !map_open(player_x + dx + margin_x, player_y)) dx /= 2;
    // Two open axis probes can still meet at a solid corner cell.
    if (map_open(player_x + dx, player_y + dy)) {
        player_x += dx;
        player_y += dy;
    }
}

void steer(nint pointer_x, nint pointer_y) {
    const nint t = (pointer_x - VIEW_CX) / 64; // turning band, truncating toward zero
    heading = uint8_t(heading - 2 * t);        // modulo 256
    const int32_t s = pointer_y - VIEW_CY;     // speed: above the horizon row is forward
    // The shift rounds toward minus infinity; negation and doubling come after it.
    const int32_t dx = -2 * ((sine_table[heading + 64] * s) >> 14);
    const int32_t dy = 2 * ((sine_table[heading] * s) >> 14);
    move_player(dx, dy);
}

nint play_loop() {
    title_screen();
    build_walls();
    set_double_buffer();
    clear_page();
    swap_pages();
    clear_page();
    for (;;) {
        steer(mouse_x, mouse_y);
        if (mouse_buttons & BUTTON_LEFT)
            draw_map();
        else
            draw_view();
        if (poll_keys() != 0) {
            // The key as a signed byte; every code sets the scale to its low three bits.
            const int32_t key = int8_t(uint8_t(get_key()));
            map_scale = (key - 48) & 7;
        }
        if (get_event() == EVENT_RIGHT_DOWN) return EVENT_RIGHT_DOWN;
    }
}

void demo_release() {
    picture_free();
    gif_free_buffers();
}
