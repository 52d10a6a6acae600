// records_test.cpp -- the kernel's records in their 16-bit form, and values that are 16 bits wide
#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>

#include "kernel/page_memory.h"
#include "open_pages.h"

// Four 16-bit fields; one 16-bit key code; three 16-bit fields and a selector:offset address.
static_assert(sizeof(nint) == 2);
static_assert(sizeof(InputEvent) == 8);
static_assert(sizeof(key_queue[0]) == 2);
static_assert(sizeof(Sprite) == 10);
static_assert(sizeof(FarPtr) == 4 && sizeof(HugePtr) == 4);

namespace {

WindowMessage message(uint32_t number, uint32_t wparam, uint32_t lparam, uint32_t time = 0) {
    return WindowMessage{number, wparam, lparam, time};
}

class Win16Input : public ::testing::Test {
protected:
    void SetUp() override {
        open_pages(-1);
        zoom = 1;
        flush_input();
    }
};

TEST(Win16Records, SizesAndFieldOrder) {
    // The same figures at run time, and the field order of InputEvent and Sprite.
    EXPECT_EQ(sizeof(InputEvent), 8u);
    EXPECT_EQ(sizeof(Sprite), 10u);
    EXPECT_EQ(offsetof(InputEvent, kind), 0u);
    EXPECT_EQ(offsetof(InputEvent, x), 2u);
    EXPECT_EQ(offsetof(InputEvent, y), 4u);
    EXPECT_EQ(offsetof(InputEvent, time), 6u);
    EXPECT_EQ(offsetof(Sprite, mode), 4u);
    EXPECT_EQ(offsetof(Sprite, pixels), 6u);
}

TEST_F(Win16Input, EventTimeIsTheSignedLow16BitsOfTheMessageTime) {
    const struct {
        uint32_t time;
        nint want;
    } cases[] = {{0, 0}, {32767, 32767}, {32768, -32768}, {65535, -1}, {70000, 4464}};
    for (const auto &c : cases) {
        flush_input();
        const WindowMessage m = message(MSG_LBUTTONDOWN, BUTTON_LEFT, 0, c.time);
        dispatch_input(&m);
        ASSERT_EQ(event_count, 1) << c.time;
        get_event();
        EXPECT_EQ(event_time, c.want) << c.time;
    }
}

TEST_F(Win16Input, PositionsPastThe16BitRangeAreRefusedNotNegative) {
    // Window coordinates are unsigned 16-bit in lParam; 32768 and above do not fit a 16-bit
    // native integer and must not come back as negative positions on the screen.
    const struct {
        uint32_t wx, wy;
        nint zoom;
        nint cursor_x, cursor_y, mouse_x, mouse_y;
    } cases[] = {
        {32767, 5, 1, 32767, 5, SCREEN_W - 1, 5},
        {32768, 5, 1, NINT_MAX, 5, SCREEN_W - 1, 5},
        {5, 40000, 1, 5, NINT_MAX, 5, SCREEN_H - 1},
        {65535, 65535, 1, NINT_MAX, NINT_MAX, SCREEN_W - 1, SCREEN_H - 1},
        {65535, 65535, 2, 32767, 32767, SCREEN_W - 1, SCREEN_H - 1}, // halved, it fits again
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.wx << "," << c.wy << " zoom " << c.zoom);
        zoom = c.zoom;
        flush_input();
        const WindowMessage move = message(MSG_MOUSEMOVE, 0, c.wx | (c.wy << 16));
        dispatch_input(&move);
        EXPECT_EQ(cursor_x, c.cursor_x);
        EXPECT_EQ(cursor_y, c.cursor_y);
        const WindowMessage press = message(MSG_LBUTTONDOWN, BUTTON_LEFT, c.wx | (c.wy << 16));
        dispatch_input(&press);
        EXPECT_EQ(event_count, 0); // off the screen: no event
        EXPECT_EQ(mouse_x, c.mouse_x);
        EXPECT_EQ(mouse_y, c.mouse_y);
    }
}

// The unsigned 16-bit page offsets: a bottom-up page's first screen row starts at byte 63680,
// one row down is the step 65216 (-320 wrapped), and the last byte of the page is 63999.
TEST(Win16Records, PageOffsetsAreUnsigned16Bit) {
    static_assert(std::is_same_v<decltype(row_offset(0)), uint16_t>);
    static_assert(std::is_same_v<decltype(row_step()), uint16_t>);
    open_pages(1);
    screen_init();
    EXPECT_EQ(row_offset(0), 63680u);
    EXPECT_EQ(row_step(), 65216u);
    EXPECT_EQ(uint16_t(row_offset(0) + 319), 63999u);
    EXPECT_EQ(uint16_t(row_offset(0) + row_step()), row_offset(1));
    plot(319, 0, 7);
    EXPECT_EQ(host_address(draw_page)[63999], 7);
}

} // namespace
