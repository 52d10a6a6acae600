// pacing_test.cpp -- the presentation rate on displays of several refresh rates, on a simulated
// clock: a renderer with vertical sync returns from a present at the display's next refresh
#include <gtest/gtest.h>

#include "kernel/sdl/sdl.h"

namespace {

constexpr uint64_t FREQUENCY = 1000000; // counter ticks a second: microseconds

// Presents as fast as the pacing lets the window, on a display of `refresh_hz` whose renderer
// does (or does not) wait for its refresh, and whose reported rate is `reported_hz`. Returns
// the presents a second over `seconds` of simulated time after the first (where the pacing may
// still be finding out that a renderer does not wait).
double presents_per_second(int32_t refresh_hz, int32_t reported_hz, bool waits, int seconds) {
    SdlPacing pacing;
    sdl_pacing_start(&pacing, reported_hz, FREQUENCY);
    const uint64_t refresh = FREQUENCY / uint64_t(refresh_hz);
    const uint64_t start = FREQUENCY, end = FREQUENCY * uint64_t(1 + seconds);
    uint64_t now = 0;
    int presents = 0;
    while (now < end) {
        now += 500; // drawing the frame
        if (waits) now = (now / refresh + 1) * refresh;
        if (now >= start && now < end) presents++;
        // The delay is whole milliseconds, as SDL_Delay's.
        now += sdl_pacing_after_present(&pacing, now) / 1000 * 1000;
    }
    return double(presents) / seconds;
}

TEST(SdlPacing, AtMostSixtyPresentsASecondOnEveryDisplay) {
    struct Case {
        int32_t refresh, reported;
        bool waits;
        double low, high;
    } const cases[] = {
        {60, 60, true, 59.5, 60.5}, // vertical sync alone
        {50, 50, true, 49.5, 50.5}, // a slower display keeps its own rate
        {144, 144, true, 59, 60.5}, // a fast monitor: the clock holds 60
        {240, 240, true, 59, 60.5},
        {63, 63, false, 59, 60.5}, // no vertical sync, a display a little over 60 Hz
        {144, 0, false, 59, 60.5}, // no rate reported
        {144, 60, true, 59, 60.5}, // reported as 60 but its sync does not wait that long
    };
    for (const Case &c : cases) {
        const double rate = presents_per_second(c.refresh, c.reported, c.waits, 10);
        EXPECT_GE(rate, c.low) << c.refresh << " Hz reported " << c.reported;
        EXPECT_LE(rate, c.high) << c.refresh << " Hz reported " << c.reported;
    }
}

} // namespace
