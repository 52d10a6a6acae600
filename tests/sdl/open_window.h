// open_window.h -- a fixture whose tests start with the window open on SDL's dummy drivers
#pragma once

#include <gtest/gtest.h>

#include "kernel/layer.h"
#include "kernel/sdl/sdl.h"

// Opens the window in SetUp (a fixture that sets more hints sets them first) and closes it in
// TearDown unless the test has; the shut-down's exception is the test's own concern only.
class SdlOpenWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_EQ(sdl_open(), 1) << SDL_GetError();
    }
    void TearDown() override {
        if (sdl_window) {
            try {
                close_window();
            } catch (const SdlShutDown &) {
            }
        }
    }

    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
};
