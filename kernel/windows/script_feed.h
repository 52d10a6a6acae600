// script_feed.h -- the scripted builds' input: a walk script posted into the real message queue
//
// Only the bench build and the frame tests compile it (MAZEWALK_SCRIPTED); the program has no
// such input. Their presentation hook calls it once per presentation, before the paint.
#pragma once

#include <cstdint>

// Posts the batch of presentation k (0 for the first) of the script file `name`, which is read
// at presentation 0, so it reaches the drain through the system's queue like real input. A
// script that cannot be parsed is shown in a message box and closes the window at once.
// Returns 1 while the script goes on and 0 once its closing has been posted (the window's
// WM_CLOSE); nothing is posted after that.
int post_script_batch(const char *name, int32_t k);
