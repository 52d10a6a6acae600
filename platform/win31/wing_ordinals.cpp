// wing_ordinals.cpp -- the six WinG operations as the program calls them, each bound by its
// ordinal through the export table of the WinG stand-in linked into the executable
//
// The entries are bound once, at start-up (bind_ordinal_imports); each call translates the
// 16-bit handles to the host's and back around the stand-in's entry.
#include "platform/win31/host.h"
#include "platform/win31/wing_library.h"
#undef WinGBitmapInfo
#undef WinGCreateDC
#undef WinGRecommendDIBFormat
#undef WinGCreateBitmap
#undef WinGSetDIBColorTable
#undef WinGStretchBlt
#undef WinGBitBlt

#include "platform/win31/wing_ordinals.h"

namespace {

const WingExport wing_exports[] = {
    {1001, reinterpret_cast<void *>(&wing_export_1001)},
    {1002, reinterpret_cast<void *>(&wing_export_1002)},
    {1003, reinterpret_cast<void *>(&wing_export_1003)},
    {1006, reinterpret_cast<void *>(&wing_export_1006)},
    {1009, reinterpret_cast<void *>(&wing_export_1009)},
    {1010, reinterpret_cast<void *>(&wing_export_1010)},
};

// What the program imports, and where each import is bound.
struct Import {
    uint16_t ordinal;
    const char *name;
};
constexpr Import imports[] = {
    {1001, "WinGCreateDC"},         {1002, "WinGRecommendDIBFormat"}, {1003, "WinGCreateBitmap"},
    {1006, "WinGSetDIBColorTable"}, {1009, "WinGStretchBlt"},         {1010, "WinGBitBlt"},
};
constexpr int IMPORTS = int(sizeof imports / sizeof imports[0]);
// Parallel to imports: slot i holds the address for imports[i], so 1006, fourth in that list,
// lives in slot 3.
void *bound_entries[IMPORTS];

// F must be the exact function type of the export with this ordinal, since the cast is unchecked;
// the wrappers take it from decltype of that export. An unlisted or still unbound ordinal gives
// null.
template <typename F> F bound(uint16_t ordinal) {
    for (int i = 0; i < IMPORTS; i++) {
        if (imports[i].ordinal == ordinal) return reinterpret_cast<F>(bound_entries[i]);
    }
    return nullptr;
}

} // namespace

void *wing_entry(uint16_t ordinal) {
    for (const WingExport &e : wing_exports) {
        if (e.ordinal == ordinal) return e.entry;
    }
    return nullptr;
}

uint16_t bind_wing_ordinals(const WingExport *exports, int count) {
    // Addresses gather here first, so a missing ordinal returns with bound_entries untouched
    // rather than half replaced. The inner loop does not stop at a match: if a table lists an
    // ordinal twice, the later entry counts.
    void *found[IMPORTS] = {};
    for (int i = 0; i < IMPORTS; i++) {
        for (int k = 0; k < count; k++) {
            if (exports[k].ordinal == imports[i].ordinal) found[i] = exports[k].entry;
        }
        if (!found[i]) return imports[i].ordinal;
    }
    for (int i = 0; i < IMPORTS; i++) bound_entries[i] = found[i];
    return 0;
}

const char *wing_ordinal_name(uint16_t ordinal) {
    for (const Import &i : imports) {
        if (i.ordinal == ordinal) return i.name;
    }
    return "";
}

int bind_ordinal_imports() {
    const uint16_t missing =
        bind_wing_ordinals(wing_exports, int(sizeof wing_exports / sizeof wing_exports[0]));
    if (missing == 0) return 1;
    // The longest message, for 1002, takes 62 characters, so 96 leaves room.
    char text[96];
    std::snprintf(text, sizeof text, "The WinG library has no ordinal %u (%s).", unsigned(missing),
                  wing_ordinal_name(missing));
    ::MessageBoxA(nullptr, text, "Maze Walk", MB_OK);
    return 0;
}

// The program's bitmap description: the same bytes as the stand-in's (the header's layout is
// the same on both platforms).
struct WinGBitmapInfo;
// Nothing is copied: what an export writes through the result lands in the caller's own record.
// Dropping const lets one helper serve both the const and the non-const caller.
static WinGLibraryBitmapInfo *library_info(const WinGBitmapInfo *info) {
    return reinterpret_cast<WinGLibraryBitmapInfo *>(const_cast<WinGBitmapInfo *>(info));
}

win16::BOOL WinGRecommendDIBFormat(WinGBitmapInfo *info) {
    const auto call = bound<decltype(&wing_export_1002)>(1002);
    return win16::BOOL(call(library_info(info)));
}

win16::HDC WinGCreateDC() {
    const auto call = bound<decltype(&wing_export_1001)>(1001);
    return new_handle16(call(), ::DeleteDC);
}

win16::HBITMAP WinGCreateBitmap(win16::HDC wing_dc, const WinGBitmapInfo *info, void **bits) {
    const auto call = bound<decltype(&wing_export_1003)>(1003);
    const ::HBITMAP bitmap = call(host<::HDC>(wing_dc), library_info(info), bits);
    const win16::HBITMAP h = handle16(bitmap);
    // The host made a bitmap but no 16-bit handle came back for it. The program could never name
    // it to delete it, so it is deleted here, and the pixel pointer is cleared with it.
    if (bitmap && !h) {
        ::DeleteObject(bitmap);
        *bits = nullptr;
    }
    return h;
}

win16::UINT WinGSetDIBColorTable(win16::HDC wing_dc, win16::UINT first, win16::UINT count,
                                 const win16::RGBQUAD *colours) {
    const auto call = bound<decltype(&wing_export_1006)>(1006);
    return win16::UINT(
        call(host<::HDC>(wing_dc), first, count, reinterpret_cast<const ::RGBQUAD *>(colours)));
}

win16::BOOL WinGStretchBlt(win16::HDC to, int x, int y, int w, int h, win16::HDC wing_dc, int sx,
                           int sy, int sw, int sh) {
    const auto call = bound<decltype(&wing_export_1009)>(1009);
    // Only the two device contexts need translating; the coordinates are already host-sized ints.
    return win16::BOOL(call(host<::HDC>(to), x, y, w, h, host<::HDC>(wing_dc), sx, sy, sw, sh));
}

win16::BOOL WinGBitBlt(win16::HDC to, int x, int y, int w, int h, win16::HDC wing_dc, int sx,
                       int sy) {
    const auto call = bound<decltype(&wing_export_1010)>(1010);
    return win16::BOOL(call(host<::HDC>(to), x, y, w, h, host<::HDC>(wing_dc), sx, sy));
}
