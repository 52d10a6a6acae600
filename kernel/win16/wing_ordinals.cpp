// wing_ordinals.cpp -- the six WinG operations as the program calls them, each bound by its
// ordinal through the export table of the WinG stand-in linked into the executable
//
// Each call looks its ordinal up once, then translates the 16-bit handles to the host's and
// back around the stand-in's entry.
#include "kernel/win16/host.h"
#include "kernel/win16/wing_library.h"
#undef WinGBitmapInfo
#undef WinGCreateDC
#undef WinGRecommendDIBFormat
#undef WinGCreateBitmap
#undef WinGSetDIBColorTable
#undef WinGStretchBlt
#undef WinGBitBlt

#include "kernel/win16/wing_ordinals.h"

namespace {

const WingExport wing_exports[] = {
    {1001, reinterpret_cast<void *>(&wing_export_1001)},
    {1002, reinterpret_cast<void *>(&wing_export_1002)},
    {1003, reinterpret_cast<void *>(&wing_export_1003)},
    {1006, reinterpret_cast<void *>(&wing_export_1006)},
    {1009, reinterpret_cast<void *>(&wing_export_1009)},
    {1010, reinterpret_cast<void *>(&wing_export_1010)},
};

template <typename F> F bound(uint16_t ordinal) {
    return reinterpret_cast<F>(wing_entry(ordinal));
}

} // namespace

void *wing_entry(uint16_t ordinal) {
    for (const WingExport &e : wing_exports) {
        if (e.ordinal == ordinal) return e.entry;
    }
    return nullptr;
}

// The program's bitmap description: the same bytes as the stand-in's (the header's layout is
// the same on both platforms).
struct WinGBitmapInfo;
static WinGLibraryBitmapInfo *library_info(const WinGBitmapInfo *info) {
    return reinterpret_cast<WinGLibraryBitmapInfo *>(const_cast<WinGBitmapInfo *>(info));
}

win16::BOOL WinGRecommendDIBFormat(WinGBitmapInfo *info) {
    static auto call = bound<decltype(&wing_export_1002)>(1002);
    return win16::BOOL(call(library_info(info)));
}

win16::HDC WinGCreateDC() {
    static auto call = bound<decltype(&wing_export_1001)>(1001);
    return handle16(call());
}

win16::HBITMAP WinGCreateBitmap(win16::HDC wing_dc, const WinGBitmapInfo *info, void **bits) {
    static auto call = bound<decltype(&wing_export_1003)>(1003);
    const ::HBITMAP bitmap = call(host<::HDC>(wing_dc), library_info(info), bits);
    const win16::HBITMAP h = handle16(bitmap);
    if (bitmap && !h) {
        ::DeleteObject(bitmap);
        *bits = nullptr;
    }
    return h;
}

win16::UINT WinGSetDIBColorTable(win16::HDC wing_dc, win16::UINT first, win16::UINT count,
                                 const win16::RGBQUAD *colours) {
    static auto call = bound<decltype(&wing_export_1006)>(1006);
    return win16::UINT(
        call(host<::HDC>(wing_dc), first, count, reinterpret_cast<const ::RGBQUAD *>(colours)));
}

win16::BOOL WinGStretchBlt(win16::HDC to, int x, int y, int w, int h, win16::HDC wing_dc, int sx,
                           int sy, int sw, int sh) {
    static auto call = bound<decltype(&wing_export_1009)>(1009);
    return win16::BOOL(call(host<::HDC>(to), x, y, w, h, host<::HDC>(wing_dc), sx, sy, sw, sh));
}

win16::BOOL WinGBitBlt(win16::HDC to, int x, int y, int w, int h, win16::HDC wing_dc, int sx,
                       int sy) {
    static auto call = bound<decltype(&wing_export_1010)>(1010);
    return win16::BOOL(call(host<::HDC>(to), x, y, w, h, host<::HDC>(wing_dc), sx, sy));
}
