// walk_gif.h -- the runner's frames as one animated GIF
//
// Every frame is shown for WALK_GIF_DELAY centiseconds through the display palette it was
// painted with, and the animation loops. Only what changed is stored: each frame after the
// first is the smallest rectangle around the pixels whose colour changed, drawn over the
// frame before (pixels inside it that kept their colour are transparent where an index is
// free for it); a frame that changes nothing lengthens the one before.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t WALK_GIF_DELAY = 2;

// 0 when the runner was built without giflib; walk_gif_open then fails saying so.
extern const int walk_gif_available;

// The most bytes the GIF may hold, 0 for no bound; set before walk_gif_open. A frame that
// would pass it fails, naming the bound, and sets walk_gif_limit_passed.
extern int64_t walk_gif_limit;
extern int walk_gif_limit_passed;

// Each returns 1, or 0 with the reason in walk_gif_error (the file is then unusable).
// walk_gif_frame takes a SCREEN_W x SCREEN_H frame of palette indices, top row first, and the
// 256 display colours as 8-bit RGB. The GIF is written beside `path` under a name made
// exclusively and renamed to `path` by a walk_gif_close that succeeds; a failed close removes
// it, so that no partial GIF is left under the name.
int walk_gif_open(const std::string &path);
int walk_gif_frame(const uint8_t *frame, const uint8_t *palette);
int walk_gif_close();
// Removes the GIF being written, if any, without completing it (a run that ends on a failure).
void walk_gif_discard();
extern std::string walk_gif_error;
