// stand_in_test.cpp -- the stand-in Windows 3.1 as the 16-bit program meets it: WinG bound by
// ordinal, 16-bit handles, blocks of the global heap behind the kernel's memory services
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "kernel/page_memory.h"
#include "platform/win31/wing_ordinals.h"
#include "kernel/windows/palette_display.h"
#include "open_pages.h"

static_assert(sizeof(HWND) == 2 && sizeof(HDC) == 2 && sizeof(HPALETTE) == 2);
static_assert(sizeof(INT) == 2 && sizeof(UINT) == 2 && sizeof(WPARAM) == 2);
static_assert(sizeof(LPARAM) == 4 && sizeof(DWORD) == 4 && sizeof(LONG) == 4);
static_assert(sizeof(MSG) == 18, "handle, number, wParam, lParam, time, point");

namespace {

TEST(WinGOrdinals, TheSixOperationsAndNothingElse) {
    std::set<void *> entries;
    for (uint16_t ordinal : {1001, 1002, 1003, 1006, 1009, 1010}) {
        void *e = wing_entry(ordinal);
        EXPECT_NE(e, nullptr) << ordinal;
        entries.insert(e);
    }
    EXPECT_EQ(entries.size(), 6u);
    for (uint16_t ordinal : {0, 1000, 1004, 1005, 1007, 1008, 1011})
        EXPECT_EQ(wing_entry(ordinal), nullptr) << ordinal;
}

// The start-up binds the six ordinals as a loader would, and refuses a table that lacks any one
// of them, naming it, rather than calling a null entry later.
TEST(WinGOrdinals, AMissingOrdinalIsNamedAtStartUp) {
    const uint16_t six[] = {1001, 1002, 1003, 1006, 1009, 1010};
    WingExport table[6];
    for (int i = 0; i < 6; i++) table[i] = {six[i], wing_entry(six[i])};
    EXPECT_EQ(bind_wing_ordinals(table, 6), 0);
    for (int gone = 0; gone < 6; gone++) {
        WingExport partial[6];
        int n = 0;
        for (int i = 0; i < 6; i++)
            if (i != gone) partial[n++] = table[i];
        EXPECT_EQ(bind_wing_ordinals(partial, n), six[gone]);
        // An entry that is there but null is as good as missing.
        WingExport holed[6];
        for (int i = 0; i < 6; i++) holed[i] = i == gone ? WingExport{six[i], nullptr} : table[i];
        EXPECT_EQ(bind_wing_ordinals(holed, 6), six[gone]);
    }
    EXPECT_STREQ(wing_ordinal_name(1006), "WinGSetDIBColorTable");
    EXPECT_STREQ(wing_ordinal_name(1004), "");
    // A refused table binds nothing: the calls still reach the entries bound before.
    EXPECT_EQ(bind_wing_ordinals(table, 6), 0);
    open_pages(-1);
    EXPECT_NE(wing_dc, HDC());
}

// Through the ordinal calls: page bitmaps in both row orders, the kernel's row 0 where the
// bitmap keeps its top row (first in memory top-down, last bottom-up).
TEST(WinGOrdinals, PagesOfBothRowOrdersKeepTheBitmapsRows) {
    for (int32_t order : {-1, 1}) {
        open_pages(order);
        EXPECT_EQ(row_order, order);
        screen_init();
        plot(3, 0, 15);
        plot(SCREEN_W - 1, SCREEN_H - 1, 14);
        const uint8_t *bytes = host_address(draw_page);
        const int32_t top = order < 0 ? 0 : (SCREEN_H - 1) * SCREEN_W;
        const int32_t bottom = order < 0 ? (SCREEN_H - 1) * SCREEN_W : 0;
        EXPECT_EQ(bytes[top + 3], 15) << order;
        EXPECT_EQ(bytes[bottom + SCREEN_W - 1], 14) << order;
        EXPECT_EQ(bytes[top + 4], 0) << order;
    }
}

TEST(Handles, OneObjectOneSixteenBitHandle) {
    const HGDIOBJ a = GetStockObject(BLACK_BRUSH);
    const HGDIOBJ b = GetStockObject(BLACK_BRUSH);
    const HGDIOBJ c = GetStockObject(0); // the white brush
    EXPECT_TRUE(bool(a));
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
}

TEST(GlobalMemory, BlocksComeAndGoThroughTheKernel) {
    void *block = mem_alloc(200000); // more than three segments
    ASSERT_NE(block, nullptr);
    EXPECT_NE(GlobalHandle(block) & 0xFFFF, 0u);
    std::memset(block, 0x5A, 200000);
    mem_free(&block);
    EXPECT_EQ(block, nullptr);
    // A zeroed block is all 0, even where that block's bytes lay.
    auto *zeroed = static_cast<uint8_t *>(mem_alloc_zeroed(200000));
    ASSERT_NE(zeroed, nullptr);
    int32_t nonzero = 0;
    for (int32_t i = 0; i < 200000; i++) nonzero += zeroed[i] != 0;
    EXPECT_EQ(nonzero, 0);
    mem_free(&zeroed);
    // A size the heap cannot give is a null block, not a small one.
    EXPECT_EQ(mem_alloc(0x7FFFFFF0), nullptr);
}

} // namespace
