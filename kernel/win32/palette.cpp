// palette.cpp -- the identity palette, the static-colour take-over, palette realisation and
// the palette animation
//
// On a palette display page index i, colour-table entry i, logical palette entry i and system
// palette entry i are one colour, so a blit copies page bytes unchanged. Colours change by
// animating the reserved entries of the logical palette in place; the page colour tables are
// then read back from it.
#include "kernel/layer.h"
#include "kernel/windows/palette_display.h"

HPALETTE logical_palette;
COLORREF saved_system_colours[19];

// The display elements whose colours the take-over replaces, in the order of the saved colours.
const INT system_colour_elements[19] = {
    COLOR_ACTIVEBORDER,    COLOR_ACTIVECAPTION, COLOR_APPWORKSPACE,  COLOR_BACKGROUND,
    COLOR_BTNFACE,         COLOR_BTNSHADOW,     COLOR_BTNTEXT,       COLOR_CAPTIONTEXT,
    COLOR_GRAYTEXT,        COLOR_HIGHLIGHT,     COLOR_HIGHLIGHTTEXT, COLOR_INACTIVEBORDER,
    COLOR_INACTIVECAPTION, COLOR_MENU,          COLOR_MENUTEXT,      COLOR_SCROLLBAR,
    COLOR_WINDOW,          COLOR_WINDOWFRAME,   COLOR_WINDOWTEXT,
};
// With the static colours taken over only black (entry 0) and white (entry 255) are left.
static constexpr COLORREF BLACK = 0x000000, WHITE = 0xFFFFFF;
const COLORREF system_colour_replacements[19] = {
    BLACK, WHITE, WHITE, WHITE, WHITE, BLACK, BLACK, BLACK, BLACK, BLACK,
    WHITE, WHITE, WHITE, WHITE, BLACK, WHITE, WHITE, BLACK, BLACK,
};

// A LOGPALETTE with room for 256 entries.
struct Palette256 {
    WORD version;
    WORD count;
    PALETTEENTRY entries[256];
};

// The staging area AnimatePalette reads; an entry is rewritten only when set_palette covers it.
static PALETTEENTRY hardware_entries[256];

void flush_system_palette() {
    if (!palettized) return;
    Palette256 p = {};
    p.version = 0x300;
    p.count = 256;
    for (int i = 0; i < 256; i++) p.entries[i].peFlags = PC_NOCOLLAPSE;
    HPALETTE black = CreatePalette(reinterpret_cast<LOGPALETTE *>(&p));
    HDC screen = GetDC(nullptr);
    if (black && screen) {
        // 256 non-collapsing entries push every free system entry to black, so the identity
        // palette realised next is laid out index for index.
        HPALETTE previous = SelectPalette(screen, black, FALSE);
        RealizePalette(screen);
        SelectPalette(screen, previous, FALSE);
    }
    if (screen) ReleaseDC(nullptr, screen);
    if (black) DeleteObject(black);
}

HPALETTE create_identity_palette(const RGBQUAD *colours, int32_t n) {
    if (!palettized) return nullptr;
    if (n < 0) n = 0;
    if (n > 256) n = 256;
    Palette256 p = {};
    p.version = 0x300;
    p.count = 256;
    HDC screen = GetDC(nullptr);
    if (!screen) return nullptr;
    if (GetSystemPaletteUse(screen) == SYSPAL_NOSTATIC) {
        for (int32_t i = 0; i < n; i++) {
            p.entries[i] = {colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue,
                            PC_RESERVED};
        }
        for (int32_t i = n; i < 256; i++) p.entries[i].peFlags = PC_RESERVED;
        p.entries[0] = {0, 0, 0, 0};
        p.entries[255] = {255, 255, 255, 0};
    } else {
        const int32_t h = static_colour_count(GetDeviceCaps(screen, NUMCOLORS)) / 2;
        GetSystemPaletteEntries(screen, 0, 256, p.entries);
        for (int32_t i = 0; i < h; i++) p.entries[i].peFlags = 0;
        for (int32_t i = h; i < n - h; i++) {
            p.entries[i] = {colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue,
                            PC_RESERVED};
        }
        for (int32_t i = (h > n - h ? h : n - h); i <= 255 - h; i++)
            p.entries[i].peFlags = PC_RESERVED;
        for (int32_t i = 256 - h; i < 256; i++) p.entries[i].peFlags = 0;
    }
    ReleaseDC(nullptr, screen);
    return CreatePalette(reinterpret_cast<LOGPALETTE *>(&p));
}

void create_logical_palette() {
    if (!palettized) return;
    // A red ramp, only a starting content: the kernel animates the colours it wants.
    RGBQUAD ramp[256];
    for (int i = 0; i < 256; i++) ramp[i] = {0, 0, BYTE(i), 0};
    if (logical_palette) DeleteObject(logical_palette);
    logical_palette = create_identity_palette(ramp, 256);
}

// Sets colour-table entries first..first+count-1 of both page bitmaps, then selects the draw
// page's bitmap again.
static void set_both_colour_tables(UINT first, UINT count, const RGBQUAD *colours) {
    for (int i = 0; i < 2; i++) {
        SelectObject(wing_dc, page_bitmaps[i]);
        WinGSetDIBColorTable(wing_dc, first, count, colours);
    }
    SelectObject(wing_dc, page_bitmaps[draw_index]);
}

// Without a logical palette there is nothing defined to copy: the tables keep what they hold.
void sync_colour_tables() {
    if (!wing_dc || !page_bitmaps[0] || !page_bitmaps[1] || !logical_palette) return;
    // Each palette entry (red, green, blue, flags) becomes its colour-table entry (blue, green,
    // red, 0) in place: one 1 KB buffer, as the 16-bit program's stack has no room for two.
    static_assert(sizeof(PALETTEENTRY) == 4 && sizeof(RGBQUAD) == 4);
    BYTE entries[256 * 4];
    if (GetPaletteEntries(logical_palette, 0, 256, reinterpret_cast<PALETTEENTRY *>(entries)) !=
        256)
        return;
    for (int i = 0; i < 256 * 4; i += 4) {
        const BYTE red = entries[i];
        entries[i] = entries[i + 2];
        entries[i + 2] = red;
        entries[i + 3] = 0;
    }
    set_both_colour_tables(0, 256, reinterpret_cast<const RGBQUAD *>(entries));
}

void use_system_colours() {
    if (!wing_dc || !page_bitmaps[0] || !page_bitmaps[1]) return;
    PALETTEENTRY entries[16] = {};
    HDC dc = GetDC(window);
    if (!dc) return;
    const UINT got = GetSystemPaletteEntries(dc, 0, 16, entries);
    ReleaseDC(window, dc);
    // A display without a palette may have no system palette to read: the tables stay black.
    if (got != 16) return;
    RGBQUAD table[16];
    for (int i = 0; i < 16; i++)
        table[i] = {entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    set_both_colour_tables(0, 16, table);
}

void switch_static_colours(int active) {
    if (!palettized) return;
    HDC screen = GetDC(nullptr);
    if (!screen) return;
    if (active && GetSystemPaletteUse(screen) == SYSPAL_STATIC) {
        for (int i = 0; i < 19; i++)
            saved_system_colours[i] = GetSysColor(system_colour_elements[i]);
        SetSystemPaletteUse(screen, SYSPAL_NOSTATIC);
        SetSysColors(19, system_colour_elements, system_colour_replacements);
    } else if (!active) {
        SetSystemPaletteUse(screen, SYSPAL_STATIC);
        SetSysColors(19, system_colour_elements, saved_system_colours);
    }
    ReleaseDC(nullptr, screen);
}

LRESULT realise_palette(HWND hwnd) {
    HDC dc = GetDC(hwnd);
    if (!dc) return 0;
    if (logical_palette) SelectPalette(dc, logical_palette, FALSE);
    const UINT changed = RealizePalette(dc);
    ReleaseDC(hwnd, dc);
    if (changed != 0 && changed != GDI_ERROR) InvalidateRect(hwnd, nullptr, TRUE);
    return changed == GDI_ERROR ? 0 : LRESULT(changed);
}

LRESULT activate_palette(HWND hwnd, int active) {
    switch_static_colours(active);
    if (logical_palette) {
        HDC dc = GetDC(hwnd);
        if (dc) {
            UnrealizeObject(logical_palette);
            SelectPalette(dc, logical_palette, FALSE);
            RealizePalette(dc);
            ReleaseDC(hwnd, dc);
        }
    }
    return 0;
}

void animate_palette(int32_t first, int32_t count) {
    if (!logical_palette) return;
    for (int32_t i = first; i < first + count; i++) {
        // The display gets the high byte of each 16-bit component; AnimatePalette copies the
        // flags too, so PC_RESERVED stays set.
        hardware_entries[i] = {BYTE(palette_shadow[i * 3 + 0] >> 8),
                               BYTE(palette_shadow[i * 3 + 1] >> 8),
                               BYTE(palette_shadow[i * 3 + 2] >> 8), PC_RESERVED};
    }
    HDC dc = GetDC(window);
    if (!dc) return;
    SelectPalette(dc, logical_palette, FALSE);
    AnimatePalette(logical_palette, UINT(first), UINT(count), &hardware_entries[first]);
    // Some systems keep showing the old colours until the palette is realised anew; unrealising
    // it once here makes the next realisation (the repaint that follows) map it again.
    UnrealizeObject(logical_palette);
    ReleaseDC(window, dc);
}

void layer_use_system_colours() {
    use_system_colours();
}

void free_palette() {
    if (palettized && logical_palette) DeleteObject(logical_palette);
    logical_palette = nullptr;
}
