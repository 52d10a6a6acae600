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

// Binds the six ordinals the program calls from an export table of `count` entries, as a loader
// binds a program's imports before it starts. Returns 0 when every one is there; otherwise the
// first ordinal missing (or with a null entry), and nothing is bound.
uint16_t bind_wing_ordinals(const WingExport *exports, int count);
// The name of an ordinal the program calls ("WinGCreateDC"), or "" for another.
const char *wing_ordinal_name(uint16_t ordinal);

// Binds every import the program takes by ordinal, as the loader does before the program
// starts: 1 when all are there; 0 after a message box naming the first one missing. The host's
// entry calls it first; a build that imports nothing by ordinal has nothing to bind.
int bind_ordinal_imports();
