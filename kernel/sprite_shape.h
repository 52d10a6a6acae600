// sprite_shape.h -- the size and mode accessors, for a page model whose Sprite holds width, height
// and mode fields
//
// The shared sprite operations (sprite.cpp) see a Sprite only through these, the model's struct
// being its own. Each page model's sprite.cpp includes this once, after its Sprite is defined.
#pragma once

#include "kernel/kernel.h"

nint sprite_width(const Sprite *s) {
    return s->width;
}
nint sprite_height(const Sprite *s) {
    return s->height;
}
nint sprite_mode(const Sprite *s) {
    return s->mode;
}
