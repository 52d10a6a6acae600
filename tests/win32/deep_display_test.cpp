// deep_display_test.cpp -- the WinG build refusing a display of more than 8 bits per pixel
#include <gtest/gtest.h>

#include "win32_fixture.h"

// The colour-depth box is the only thing shown: no window is made and start-up ends.
TEST(TrueColour, TheDepthMessageEndsStartUp) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    load_cursors(instance);
    ASSERT_NE(register_class(instance, window_procedure), 0);
    int started = 1;
    std::string text;
    {
        BoxAnswerer answer("Incorrect Display Mode");
        started = display_init(instance, SW_SHOWNORMAL);
        text = answer.text();
    }
    EXPECT_EQ(started, 0);
    EXPECT_EQ(text, "Change to 16 or 256 colors.");
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(FindWindowA("MazeWalkWClass", nullptr), nullptr);
}
