// open_pages_headless.cpp -- open_pages over the in-memory layer
#include "kernel/headless/headless.h"
#include "open_pages.h"

void open_pages(int32_t row_order) {
    HeadlessOptions options;
    options.row_order = row_order;
    headless_open(options);
}
