// layout.cpp -- where the virtual screen sits in the window, and pointer positions mapped back
#include "kernel/sdl/sdl.h"

SdlLayout sdl_layout(int32_t width, int32_t height) {
    int32_t zoom = width / SCREEN_W < height / SCREEN_H ? width / SCREEN_W : height / SCREEN_H;
    if (zoom < 1) zoom = 1;
    // Centred; the halving truncates toward zero, so an odd spare pixel goes to the right or
    // bottom border.
    return SdlLayout{zoom, (width - zoom * SCREEN_W) / 2, (height - zoom * SCREEN_H) / 2};
}

int32_t sdl_initial_zoom(int32_t usable_width, int32_t usable_height) {
    // 85% of the usable area, in 64-bit so that no display size can overflow the product.
    int64_t room_w = int64_t(usable_width) * 85 / 100;
    int64_t room_h = int64_t(usable_height) * 85 / 100;
    int64_t zoom_w = room_w / SCREEN_W;
    int64_t zoom_h = room_h / SCREEN_H;
    int64_t zoom = zoom_w < zoom_h ? zoom_w : zoom_h;
    return zoom < 1 ? 1 : int32_t(zoom);
}

int32_t sdl_fitting_zoom(int32_t asked, int32_t usable_width, int32_t usable_height) {
    const int32_t zoom_w = usable_width / SCREEN_W, zoom_h = usable_height / SCREEN_H;
    int32_t fits = zoom_w < zoom_h ? zoom_w : zoom_h;
    if (fits < 1) fits = 1;
    return asked < fits ? asked : fits;
}

static nint clamp(int32_t v, int32_t high) {
    return v < 0 ? 0 : v > high ? high : v;
}

void sdl_window_to_screen(const SdlLayout *layout, int32_t wx, int32_t wy, nint *x, nint *y) {
    // Truncation toward zero would map -1..-(zoom-1) to 0 as well; the clamp makes that moot.
    *x = clamp((wx - layout->x) / layout->zoom, SCREEN_W - 1);
    *y = clamp((wy - layout->y) / layout->zoom, SCREEN_H - 1);
}
