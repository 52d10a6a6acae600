// wing.h -- the WinG-style surfaces: 8-bit pages the program writes directly, copied into
// the window
//
// Six operations: the recommended page format, a drawing context that holds one page bitmap
// at a time, page bitmaps with directly addressable pixels and a colour table each, and a 1:1
// and a stretching copy of the selected bitmap into a window's drawing context. Built on
// device-independent bitmap sections; results are released with DeleteObject and DeleteDC.
#pragma once

#include "platform/windows_api.h"

// A bitmap description: the header and 256 colour-table entries.
struct WinGBitmapInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

// The row order WinGRecommendDIBFormat reports: -1 top-down (the fast form, the default), +1
// bottom-up. A setting for tests of the bottom-up form; the program never changes it.
extern int wing_recommended_order;

// Fills `info` with an 8-bit uncompressed format of width 1 and height +1 or -1 (the row
// order). Returns 0 when `info` is null.
BOOL WinGRecommendDIBFormat(WinGBitmapInfo *info);
// A drawing context for page bitmaps, or null.
HDC WinGCreateDC();
// A page bitmap of info's width and height (negative: rows top-down) with info's colour table;
// *bits receives the address of its width * |height| bytes. Null (and *bits null) on failure.
HBITMAP WinGCreateBitmap(HDC wing_dc, const WinGBitmapInfo *info, void **bits);
// Replaces colour-table entries first..first+count-1 of the bitmap selected in wing_dc.
// Returns the number of entries set.
UINT WinGSetDIBColorTable(HDC wing_dc, UINT first, UINT count, const RGBQUAD *colours);
// Copies the selected bitmap's rectangle at (sx, sy) to (x, y) of `to`, w x h, unchanged.
BOOL WinGBitBlt(HDC to, int x, int y, int w, int h, HDC wing_dc, int sx, int sy);
// Scales the selected bitmap's rectangle (sx, sy, sw, sh) to (x, y, w, h) of `to`, repeating
// pixels (no blending).
BOOL WinGStretchBlt(HDC to, int x, int y, int w, int h, HDC wing_dc, int sx, int sy, int sw,
                    int sh);
