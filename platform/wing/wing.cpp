// wing.cpp -- the WinG-style surfaces over device-independent bitmap sections
//
// A page bitmap is a DIB section: its pixels are ordinary memory the kernel writes, and GDI
// reads them at each blit through the section's own colour table. With an identity palette
// realised in the window, that copy translates nothing.
#include "platform/wing/wing.h"

int wing_recommended_order = -1;

BOOL WinGRecommendDIBFormat(WinGBitmapInfo *info) {
    if (!info) return FALSE;
    *info = WinGBitmapInfo{};
    info->header.biSize = sizeof(BITMAPINFOHEADER);
    info->header.biWidth = 1;
    info->header.biHeight = wing_recommended_order;
    info->header.biPlanes = 1;
    info->header.biBitCount = 8;
    info->header.biCompression = BI_RGB;
    return TRUE;
}

HDC WinGCreateDC() {
    return CreateCompatibleDC(nullptr);
}

HBITMAP WinGCreateBitmap(HDC wing_dc, const WinGBitmapInfo *info, void **bits) {
    *bits = nullptr;
    if (!wing_dc || !info || info->header.biBitCount != 8) return nullptr;
    HBITMAP bitmap = CreateDIBSection(wing_dc, reinterpret_cast<const BITMAPINFO *>(info),
                                      DIB_RGB_COLORS, bits, nullptr, 0);
    if (!bitmap) *bits = nullptr;
    return bitmap;
}

UINT WinGSetDIBColorTable(HDC wing_dc, UINT first, UINT count, const RGBQUAD *colours) {
    return SetDIBColorTable(wing_dc, first, count, colours);
}

// GDI may batch drawing calls; the kernel writes page memory right after a blit returns, so
// each blit is finished before it does.
BOOL WinGBitBlt(HDC to, int x, int y, int w, int h, HDC wing_dc, int sx, int sy) {
    const BOOL done = BitBlt(to, x, y, w, h, wing_dc, sx, sy, SRCCOPY);
    GdiFlush();
    return done;
}

BOOL WinGStretchBlt(HDC to, int x, int y, int w, int h, HDC wing_dc, int sx, int sy, int sw,
                    int sh) {
    // Pixels are repeated, never blended: an index picture has no in-between colours.
    const int previous = SetStretchBltMode(to, COLORONCOLOR);
    const BOOL done = StretchBlt(to, x, y, w, h, wing_dc, sx, sy, sw, sh, SRCCOPY);
    GdiFlush();
    if (previous) SetStretchBltMode(to, previous);
    return done;
}
