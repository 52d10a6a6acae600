// checked_test.cpp -- the checking native integer itself: which results it stops, which it lets by
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "config/config.h"

// The target's conversion rules as types: 16-bit with int and narrower operands, unsigned
// 16-bit with uint16_t, 32-bit with the target's unsigned long, wider with 64-bit operands.
static_assert(std::is_same_v<decltype(nint(1) * 2), Checked16>);
static_assert(std::is_same_v<decltype(nint(1) + uint8_t(2)), Checked16>);
static_assert(std::is_same_v<decltype(nint(1) + uint16_t(2)), uint16_t>);
static_assert(std::is_same_v<decltype(nint(1) * 2u), uint32_t>);
static_assert(std::is_same_v<decltype(nint(1) * int64_t(2)), int64_t>);
static_assert(std::is_same_v<decltype(int32_t(nint(1)) * 2), int32_t>);

namespace {

volatile int32_t sink;

// Every operation whose 16-bit result would wrap, and each one's neighbour that still fits.
TEST(Checked16, StopsEveryResultOutsideSixteenBits) {
    struct Case {
        const char *name;
        std::function<int32_t()> wraps, fits;
    };
    const nint big = 32767, small = -32768;
    const Case cases[] = {
        {"add", [=] { return big + nint(1); }, [=] { return big + nint(0); }},
        {"subtract", [=] { return small - 1; }, [=] { return small - 0; }},
        {"multiply", [=] { return nint(256) * 128; }, [=] { return nint(255) * 128; }},
        {"divide", [=] { return small / -1; }, [=] { return small / 1; }},
        {"negate", [=] { return -small; }, [=] { return -big; }},
        {"shift left", [=] { return nint(1) << 15; }, [=] { return nint(1) << 14; }},
        {"shift count", [=] { return nint(1) >> 16; }, [=] { return nint(1) >> 15; }},
        {"convert", [=] { return nint(int32_t(40000)); }, [=] { return nint(int32_t(-32768)); }},
        {"int operand", [=] { return nint(1) + 70000; }, [=] { return nint(1) + 30000; }},
        {"increment",
         [=] {
             nint v = big;
             return int32_t(++v);
         },
         [=] {
             nint v = small;
             return int32_t(++v);
         }},
        {"compound",
         [=] {
             nint v = 200;
             v *= 200;
             return int32_t(v);
         },
         [=] {
             nint v = 100;
             v *= 200;
             return int32_t(v);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(sink = c.wraps(), "16-bit overflow");
        sink = c.fits();
    }
}

// What a 32-bit intermediate needs: every operand widened. The unsigned 16-bit operations wrap
// as the target's unsigned int does.
TEST(Checked16, WidenedAndUnsignedOperationsDoNotStop) {
    const nint x = 300, z = -200;
    EXPECT_EQ(int32_t(x) * int32_t(z) / 100, -600);
    EXPECT_EQ(nint(-1) + uint16_t(1), 0u);
    EXPECT_EQ(nint(-320) + uint16_t(0), 65216u);
    EXPECT_EQ(nint_wrap(65535), -1);
    EXPECT_EQ(nint_wrap(0x12345), 0x2345);
}

} // namespace
