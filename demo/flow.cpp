// flow.cpp -- the demo's run: picture choice and loading, the title screen, the play loop
#include <cstring>

#include "demo/demo.h"
#include "image/image.h"

// A GIF name is longer than three characters and ends in "gif" in any case ("gif" alone is
// a raw picture).
static bool is_gif_name(const char *name) {
    size_t n = std::strlen(name);
    if (n <= 3) return false;
    const char *e = name + n - 3;
    return (e[0] | 32) == 'g' && (e[1] | 32) == 'i' && (e[2] | 32) == 'f';
}

int demo_main(int argc, char **argv) {
    char picture_name[80];
    uint8_t picture_palette[768];

    if (screen_init() == 0) return 0;
    reset_world();
    mouse_hide();        // no cursor while loading
    set_single_buffer(); // loading messages show at once
    set_colour(255);

    bool named = true;
    if (argc == 2) {
        // The name buffer holds 79 characters; a longer word is no file we can open.
        if (std::strlen(argv[1]) < sizeof picture_name)
            std::strcpy(picture_name, argv[1]);
        else
            named = false;
    } else if (file_exists("image2.mur")) {
        std::strcpy(picture_name, "image2.mur");
    } else if (file_exists("image.mur")) {
        std::strcpy(picture_name, "image.mur");
    } else {
        std::strcpy(picture_name, "tuerk009.gif");
    }

    if (!named || file_exists(picture_name) == 0) {
        console_print("can't find file");
    } else {
        if (is_gif_name(picture_name))
            picture_pixels =
                gif_load(picture_name, picture_palette, &picture_width, &picture_height, 1);
        else
            picture_pixels =
                raw_load(picture_name, picture_palette, &picture_width, &picture_height);
        if (picture_pixels != nullptr) {
            // A block that was allocated has width * height bytes, so the product fits.
            picture_size = int32_t(int64_t(picture_width) * picture_height);
            load_palette768(picture_palette);
            set_double_buffer();
            mouse_show();
            play_loop();
            mem_free(&picture_pixels);
        }
    }
    refresh_page(); // shows the message, if any
    close_window();
}

void title_screen() {
    clear_page();
    set_colour(255);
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
