// picture_walk.cpp -- the textured build's run: picture choice and loading, walls textured
// with the whole picture
#include <cstring>

#include "demo/demo.h"
#include "image/image.h"

// Over the picture's palette, entry 255 is the one the window system keeps white.
const nint demo_ink = 255;

int32_t wall_record[WALL_RECORD_SIZE];

nint demo_picture_state = PICTURE_UNTRIED;
static char picture_name[80];
const char *const demo_picture_name = picture_name;

int demo_main(int argc, char **argv) {
    uint8_t picture_palette[768];

    if (screen_init() == 0) return 0;
    reset_world();
    mouse_hide();        // no cursor while loading
    set_single_buffer(); // loading messages show at once
    set_colour(255);

    bool named = true;
    picture_name[0] = 0;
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

    demo_picture_state = PICTURE_LOADING;
    if (!named || file_exists(picture_name) == 0) {
        demo_picture_state = PICTURE_FAILED;
        console_print("can't find file");
    } else {
        picture_pixels =
            picture_load(picture_name, picture_palette, &picture_width, &picture_height, 1);
        demo_picture_state = picture_pixels != nullptr ? PICTURE_LOADED : PICTURE_FAILED;
        if (picture_pixels != nullptr) {
            // A block that was allocated has width * height bytes, so the product fits.
            picture_size = int32_t(int64_t(picture_width) * picture_height);
            load_palette768(picture_palette);
            set_double_buffer();
            mouse_show();
            play_loop();
            picture_free();
        }
    }
    refresh_page(); // shows the message, if any
    close_window();
}

void wall_span(nint x1, nint z1, nint x2, nint z2, nint x3, nint z3) {
    const int32_t d1 = -z1, d2 = -z2, d3 = -z3;
    int32_t *r = wall_record;
    r[WR_XR] = (int32_t(x1) * VIEW_F) / d1 + VIEW_CX;
    r[WR_BOTTOM1] = VIEW_CY + VIEW_WALL_HALF / d1;
    r[WR_XL] = (int32_t(x2) * VIEW_F) / d2 + VIEW_CX;
    r[WR_BOTTOM2] = VIEW_CY + VIEW_WALL_HALF / d2;
    r[WR_XL_AGAIN] = r[WR_XL];
    r[WR_TOP2] = VIEW_CY - VIEW_WALL_HALF / d2;
    r[WR_XR_AGAIN] = r[WR_XR];
    r[WR_TOP1] = VIEW_CY - VIEW_WALL_HALF / d1;
    r[WR_X1] = x1;
    r[WR_D1] = d1;
    r[WR_X2] = x2;
    r[WR_D2] = d2;
    r[WR_X3] = x3;
    r[WR_D3] = d3;
    draw_picture_wall(r);
}
