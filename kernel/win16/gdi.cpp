// gdi.cpp -- the 16-bit GDI calls over the host's: device capabilities, stock objects, object
// selection and deletion, and the palette calls
//
// The palette records have the same layout on both platforms and pass unchanged.
#include <climits>

#include "kernel/win16/host.h"

namespace win16 {

// Each wrapper turns the program's 16-bit handles into the host's, makes the host call of the same
// name and narrows the result, with handle16 numbering returned handles. The leading :: is
// essential, since inside win16 the plain name would find the wrapper itself. Deletions also take
// the handle out of the shared table.
INT GetDeviceCaps(HDC dc, INT index) {
    return INT(::GetDeviceCaps(host<::HDC>(dc), index));
}

HGDIOBJ GetStockObject(INT index) {
    // Repeated requests for one stock object give the same number, because handle16 looks up known
    // host handles first.
    return handle16(::GetStockObject(index));
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    // The previously selected object comes back under the number it already has, or a new one if
    // the program never saw it.
    return handle16(::SelectObject(host<::HDC>(dc), host<::HGDIOBJ>(object)));
}

BOOL DeleteObject(HGDIOBJ object) {
    const ::BOOL done = ::DeleteObject(host<::HGDIOBJ>(object));
    // Forgotten only on success: after a failed delete the object still exists and its number must
    // keep working.
    if (done) forget_handle(object);
    return BOOL(done);
}

BOOL DeleteDC(HDC dc) {
    const ::BOOL done = ::DeleteDC(host<::HDC>(dc));
    if (done) forget_handle(dc);
    return BOOL(done);
}

HPALETTE CreatePalette(const LOGPALETTE *p) {
    return handle16(::CreatePalette(reinterpret_cast<const ::LOGPALETTE *>(p)));
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background) {
    return handle16(system_call(
        [&] { return ::SelectPalette(host<::HDC>(dc), host<::HPALETTE>(palette), background); }));
}

UINT RealizePalette(HDC dc) {
    const ::UINT changed = system_call([&] { return ::RealizePalette(host<::HDC>(dc)); });
    // The host's 32-bit error value becomes the 16-bit 0xFFFF; other results are the count of
    // entries changed.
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

} // namespace win16
