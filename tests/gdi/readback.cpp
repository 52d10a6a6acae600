// readback.cpp -- GetDIBits on the host objects behind the 16-bit handles
#include "tests/gdi/readback.h"

#include "platform/win31/host.h"

int read_bitmap_rows(uint16_t dc, uint16_t bitmap, int w, int h, uint32_t *pixels) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return GetDIBits(host<::HDC>(win16::Handle16(dc)), host<::HBITMAP>(win16::Handle16(bitmap)), 0,
                     UINT(h), pixels, &info, DIB_RGB_COLORS);
}
