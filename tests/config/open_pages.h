// open_pages.h -- the two pages of the configuration's own layer, for the tests of the 16-bit
// rules that run both natively (headless) and under Wine (the 16-bit WinG build)
#pragma once

#include <cstdint>

// Makes both pages black with rows in `row_order` (-1 top-down, +1 bottom-up) as the layer's
// start-up does, ending a previous opening first. Call before screen_init.
void open_pages(int32_t row_order);
