// window_test.cpp -- the window's names, size and place
#include <cstring>

#include "tests/gdi/gdi_fixture.h"

TEST_F(GdiPages, ClientAreaIsTheVirtualScreenAndTheWindowIsCentred) {
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right - client.left, SCREEN_W);
    EXPECT_EQ(client.bottom - client.top, SCREEN_H);
    // Centred, truncating toward zero: an odd spare width puts the extra pixel on the right.
    const WindowPlace p = window_place(1, WINDOW_STYLE | WS_CAPTION, 1025, 769);
    EXPECT_EQ(p.x, (1025 - p.w) / 2);
    EXPECT_EQ(p.y, (769 - p.h) / 2);
    EXPECT_GT(p.w, SCREEN_W);
    EXPECT_GT(p.h, SCREEN_H);
    EXPECT_EQ(zoom, 1);
    EXPECT_EQ(palettized, 0);
}

TEST(GdiWindow, ClassAndTitleAreTheBuildsOwn) {
    EXPECT_STREQ(window_class_name, "OutputWClass");
    EXPECT_EQ(std::strcmp(window_title, "Nom fen\xEAtre"), 0);
}
