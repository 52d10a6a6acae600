// pacing.cpp -- at most 60 presents a second: by the renderer's vertical sync where the display
// runs at 60 Hz or less, by the clock on a faster display or without vertical sync
#include "kernel/sdl/sdl.h"

void sdl_pacing_start(SdlPacing *p, int32_t refresh_hz, uint64_t frequency) {
    // The clock keeps a schedule of one present per period whatever the renderer does. Behind a
    // vertical sync of 60 Hz or less the presents are never ahead of it, so it never waits; a
    // faster sync (or none, or one that does not wait as the rate it reports says) is held to
    // the schedule.
    const int32_t rate =
        refresh_hz > 0 && refresh_hz < SDL_MAX_PRESENT_RATE ? refresh_hz : SDL_MAX_PRESENT_RATE;
    *p = SdlPacing{};
    p->period = frequency / uint64_t(rate);
}

uint64_t sdl_pacing_after_present(SdlPacing *p, uint64_t now) {
    if (now < p->next) {
        const uint64_t wait = p->next - now;
        p->next += p->period;
        return wait;
    }
    p->next = now + p->period; // late: the schedule starts again from now
    return 0;
}
