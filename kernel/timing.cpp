// timing.cpp -- the millisecond clock, the presenting wait and the pseudo-random numbers
#include <cstdlib>

#include "kernel/kernel.h"
#include "kernel/layer.h"

uint32_t now_ms() {
    return layer_ticks();
}

void wait_ms(nuint ms) {
    const uint32_t t0 = now_ms();
    // At least one presentation, even for 0 ms; the unsigned difference survives the wrap.
    do {
        refresh_page();
    } while (uint32_t(now_ms() - t0) < ms);
}

// The generator is never seeded, so every run gives the same sequence.
int32_t random15() {
    return int32_t(std::rand() & 0x7FFF);
}

int32_t random_below(int32_t n) {
    return random15() % n;
}
