// gdi.cpp -- the 16-bit GDI calls over the host's: device capabilities, stock objects, object
// selection and deletion, the palette calls, and the memory contexts, bitmaps, pens, brushes
// and drawing calls of the plain-GDI build
//
// The palette records have the same layout on both platforms and pass unchanged; points are
// widened from 16 bits on the way.
#include <climits>
#include <vector>

#include "platform/win31/host.h"

namespace win16 {

// Carries 16-bit GDI calls to the host: handles are looked up with host<>, numbers widened on the
// way in and results narrowed on the way out. Objects made here go through new_handle16 with the
// call that releases them, so a full handle table leaves no object behind. Calls that change
// palette state are bracketed by system_call, and a successful delete gives the handle's number
// back to the table.
INT GetDeviceCaps(HDC dc, INT index) {
    return INT(::GetDeviceCaps(host<::HDC>(dc), index));
}

// Uses handle16 and not new_handle16: a stock object belongs to the system, so there is nothing to
// release if the table is full.
HGDIOBJ GetStockObject(INT index) {
    return handle16(::GetStockObject(index));
}

// The object handed back is the one selected before; if the program has not met it yet, it gets
// its 16-bit handle here.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    return handle16(::SelectObject(host<::HDC>(dc), host<::HGDIOBJ>(object)));
}

// The number is given up only once the host has deleted the object. After a failed delete the
// object still exists, and its handle must go on naming it.
BOOL DeleteObject(HGDIOBJ object) {
    const ::BOOL done = ::DeleteObject(host<::HGDIOBJ>(object));
    if (done) forget_handle(object);
    return BOOL(done);
}

BOOL DeleteDC(HDC dc) {
    const ::BOOL done = ::DeleteDC(host<::HDC>(dc));
    if (done) forget_handle(dc);
    return BOOL(done);
}

HPALETTE CreatePalette(const LOGPALETTE *p) {
    return new_handle16(::CreatePalette(reinterpret_cast<const ::LOGPALETTE *>(p)), ::DeleteObject);
}

// A Throw made by the window procedure during this call waits until system_call has the result, so
// the jump does not cut through the host's own frames.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background) {
    return handle16(system_call(
        [&] { return ::SelectPalette(host<::HDC>(dc), host<::HPALETTE>(palette), background); }));
}

// The host reports failure as 0xFFFFFFFF, which becomes 0xFFFF; any other result is the number of
// entries changed.
UINT RealizePalette(HDC dc) {
    const ::UINT changed = system_call([&] { return ::RealizePalette(host<::HDC>(dc)); });
    return changed == UINT_MAX ? UINT(0xFFFF) : UINT(changed);
}

void AnimatePalette(HPALETTE palette, UINT first, UINT count, const PALETTEENTRY *entries) {
    system_call([&] {
        ::AnimatePalette(host<::HPALETTE>(palette), first, count,
                         reinterpret_cast<const ::PALETTEENTRY *>(entries));
    });
}

BOOL UnrealizeObject(HGDIOBJ object) {
    return BOOL(::UnrealizeObject(host<::HGDIOBJ>(object)));
}

UINT GetPaletteEntries(HPALETTE palette, UINT first, UINT count, PALETTEENTRY *entries) {
    return UINT(::GetPaletteEntries(host<::HPALETTE>(palette), first, count,
                                    reinterpret_cast<::PALETTEENTRY *>(entries)));
}

UINT GetSystemPaletteEntries(HDC dc, UINT first, UINT count, PALETTEENTRY *entries) {
    return UINT(::GetSystemPaletteEntries(host<::HDC>(dc), first, count,
                                          reinterpret_cast<::PALETTEENTRY *>(entries)));
}

UINT GetSystemPaletteUse(HDC dc) {
    return UINT(::GetSystemPaletteUse(host<::HDC>(dc)));
}

UINT SetSystemPaletteUse(HDC dc, UINT use) {
    return UINT(system_call([&] { return ::SetSystemPaletteUse(host<::HDC>(dc), use); }));
}

// A memory context is released with DeleteDC, unlike the bitmaps, pens and brushes below, which
// take DeleteObject.
HDC CreateCompatibleDC(HDC dc) {
    return new_handle16(::CreateCompatibleDC(host<::HDC>(dc)), ::DeleteDC);
}

HBITMAP CreateCompatibleBitmap(HDC dc, INT w, INT h) {
    return new_handle16(::CreateCompatibleBitmap(host<::HDC>(dc), w, h), ::DeleteObject);
}

HBITMAP CreateBitmap(INT w, INT h, UINT planes, UINT bits, const void *data) {
    return new_handle16(::CreateBitmap(w, h, planes, bits, data), ::DeleteObject);
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void *data) {
    return ::SetBitmapBits(host<::HBITMAP>(bitmap), count, data);
}

HPEN CreatePen(INT style, INT width, COLORREF colour) {
    return new_handle16(::CreatePen(style, width, colour), ::DeleteObject);
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    return new_handle16(::CreateSolidBrush(colour), ::DeleteObject);
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    return ::SetTextColor(host<::HDC>(dc), colour);
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    return ::SetBkColor(host<::HDC>(dc), colour);
}

BOOL Rectangle(HDC dc, INT left, INT top, INT right, INT bottom) {
    return BOOL(::Rectangle(host<::HDC>(dc), left, top, right, bottom));
}

BOOL Ellipse(HDC dc, INT left, INT top, INT right, INT bottom) {
    return BOOL(::Ellipse(host<::HDC>(dc), left, top, right, bottom));
}

// The host has only the form that hands back the previous position through a record.
DWORD MoveTo(HDC dc, INT x, INT y) {
    ::POINT previous = {0, 0};
    // Failure gives 0, which a caller cannot tell from a previous position of (0, 0).
    if (!::MoveToEx(host<::HDC>(dc), x, y, &previous)) return 0;
    // x goes in the low word and y in the high one: (3, 5) gives 0x00050003. The uint16_t casts
    // keep a negative x from spreading its sign into y's half.
    return DWORD(uint16_t(previous.x)) | DWORD(uint16_t(previous.y)) << 16;
}

BOOL LineTo(HDC dc, INT x, INT y) {
    return BOOL(::LineTo(host<::HDC>(dc), x, y));
}

BOOL Polygon(HDC dc, const POINT *points, INT count) {
    // Tested before the cast to size_t, where a negative count would turn into an enormous vector
    // size.
    if (count <= 0) return FALSE;
    std::vector<::POINT> wide(static_cast<size_t>(count));
    for (INT i = 0; i < count; i++) wide[size_t(i)] = {points[i].x, points[i].y};
    return BOOL(::Polygon(host<::HDC>(dc), wide.data(), count));
}

BOOL BitBlt(HDC to, INT x, INT y, INT w, INT h, HDC from, INT sx, INT sy, DWORD rop) {
    return BOOL(::BitBlt(host<::HDC>(to), x, y, w, h, host<::HDC>(from), sx, sy, rop));
}

BOOL StretchBlt(HDC to, INT x, INT y, INT w, INT h, HDC from, INT sx, INT sy, INT sw, INT sh,
                DWORD rop) {
    return BOOL(::StretchBlt(host<::HDC>(to), x, y, w, h, host<::HDC>(from), sx, sy, sw, sh, rop));
}

} // namespace win16
