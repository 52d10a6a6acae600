// wing_ordinals.h -- the export table of the WinG stand-in: its entries by ordinal
#pragma once

#include <cstdint>

struct WingExport {
    uint16_t ordinal;
    void *entry;
};

// The entry of `ordinal` (1001 WinGCreateDC, 1002 WinGRecommendDIBFormat, 1003
// WinGCreateBitmap, 1006 WinGSetDIBColorTable, 1009 WinGStretchBlt, 1010 WinGBitBlt), or null
// for an ordinal the table does not hold.
void *wing_entry(uint16_t ordinal);
