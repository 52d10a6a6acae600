// timing_test.cpp -- the 16-bit count of wait_ms, on the headless layer's virtual clock
#include <gtest/gtest.h>

#include <type_traits>

#include "kernel/headless/headless.h"
#include "kernel/page_memory.h"

static_assert(std::is_same_v<decltype(&wait_ms), void (*)(uint16_t)>,
              "wait_ms takes an unsigned 16-bit count");

namespace {

// The longest wait a 16-bit count can ask for is 65535 ms: 4096 presentations of the headless
// layer's 16 ms, also when the 32-bit clock wraps during the wait; even so short a wait as
// 0 ms presents once.
TEST(Win16Timing, WaitMsTakesUpTo65535Milliseconds) {
    struct Case {
        uint32_t start;
        nuint ms;
        int32_t presentations;
    };
    const Case cases[] = {{0, 65535, 4096}, {0xFFFF8000u, 65535, 4096}, {0, 0, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        HeadlessOptions options;
        headless_open(options);
        screen_init();
        headless_tick = c.start;
        const int32_t before = presentation_count;
        const uint32_t t0 = now_ms();
        wait_ms(c.ms);
        const uint32_t waited = now_ms() - t0;
        EXPECT_EQ(presentation_count - before, c.presentations);
        EXPECT_GE(waited, uint32_t(c.ms));
        EXPECT_LT(waited, uint32_t(c.ms) + 32);
        cursor_free(); // what screen_init made, as the layer's shut-down frees it
    }
}

} // namespace
