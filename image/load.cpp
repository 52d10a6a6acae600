// load.cpp -- a picture loaded by name: the name picks the GIF decoder or the raw loader
#include <cstring>

#include "image/image.h"

bool picture_is_gif_name(const char *name) {
    const size_t n = std::strlen(name);
    if (n <= 3) return false;
    const char *e = name + n - 3;
    return (e[0] | 32) == 'g' && (e[1] | 32) == 'i' && (e[2] | 32) == 'f';
}

uint8_t *picture_load(const char *path, uint8_t *palette, picture_extent *width,
                      picture_extent *height, nint verbose) {
    if (picture_is_gif_name(path)) return gif_load(path, palette, width, height, verbose);
    return raw_load(path, palette, width, height);
}
