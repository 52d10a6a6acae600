// shut_down.h -- what the headless layer's files share among themselves (not for tests)
#pragma once

// The window's destruction: stops the sound, frees the cursor sprites and returns to
// headless_enter. Never returns to its caller.
[[noreturn]] void headless_shut_down();
// Forgets a drain that the shut-down cut short.
void headless_end_drain();
