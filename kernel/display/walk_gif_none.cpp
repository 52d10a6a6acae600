// walk_gif_none.cpp -- the GIF export of a runner built where giflib is not installed
#include "kernel/display/walk_gif.h"

const int walk_gif_available = 0;
int64_t walk_gif_limit = 0;
int walk_gif_limit_passed = 0;
std::string walk_gif_error;

int walk_gif_open(const std::string &) {
    walk_gif_error = "--gif: this runner was built without giflib (install libgif-dev and build "
                     "again)";
    return 0;
}

int walk_gif_frame(const uint8_t *, const uint8_t *) {
    return 0;
}

int walk_gif_close() {
    return 0;
}

void walk_gif_discard() {}
