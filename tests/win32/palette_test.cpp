// palette_test.cpp -- the identity palette, the colour tables and set_palette's animation on
// an 8-bit palette display
#include <gtest/gtest.h>

#include "kernel/layer.h"
#include "win32_fixture.h"

namespace {

PALETTEENTRY entry(HPALETTE p, int i) {
    PALETTEENTRY e = {};
    GetPaletteEntries(p, UINT(i), 1, &e);
    return e;
}

// The test's colours: distinct in every component.
RGBQUAD test_colour(int i) {
    return {BYTE(i / 2), BYTE(255 - i), BYTE(i), 0};
}

void expect_entry(const PALETTEENTRY &e, int r, int g, int b, int flags, int i) {
    EXPECT_EQ(e.peRed, r) << "entry " << i;
    EXPECT_EQ(e.peGreen, g) << "entry " << i;
    EXPECT_EQ(e.peBlue, b) << "entry " << i;
    EXPECT_EQ(e.peFlags, flags) << "entry " << i;
}

// One window for the suite: ending a window costs the system a good part of a second.
class Palette : public ::testing::Test {
protected:
    static void SetUpTestSuite() { started = backend_start(true); }
    static void TearDownTestSuite() { backend_end(); }
    void SetUp() override { ASSERT_TRUE(started); }
    void TearDown() override { use(SYSPAL_STATIC); }
    static inline int started = 0;
    // Sets the system palette use, as the static-colour take-over does.
    static UINT use(UINT how) {
        HDC screen = GetDC(nullptr);
        SetSystemPaletteUse(screen, how);
        const UINT now = GetSystemPaletteUse(screen);
        ReleaseDC(nullptr, screen);
        return now;
    }
};

} // namespace

// Static colours taken over: 0 black, 255 white, every other entry the caller's colour (or
// black past n), all animatable.
TEST_F(Palette, IdentityLayoutWithoutStaticColours) {
    if (use(SYSPAL_NOSTATIC) != SYSPAL_NOSTATIC) GTEST_SKIP() << "the display keeps its statics";
    RGBQUAD colours[256];
    for (int i = 0; i < 256; i++) colours[i] = test_colour(i);
    for (int n : {256, 100}) {
        HPALETTE p = create_identity_palette(colours, n);
        ASSERT_NE(p, nullptr);
        expect_entry(entry(p, 0), 0, 0, 0, 0, 0);
        expect_entry(entry(p, 255), 255, 255, 255, 0, 255);
        for (int i = 1; i < 255; i++) {
            const RGBQUAD c = i < n ? colours[i] : RGBQUAD{0, 0, 0, 0};
            expect_entry(entry(p, i), c.rgbRed, c.rgbGreen, c.rgbBlue, PC_RESERVED, i);
        }
        DeleteObject(p);
    }
}

// Static colours in use: h = half the static colours at each end keep the system's colours
// and cannot be animated; the caller's colours fill h..n-h-1; the rest up to 255-h keep the
// system palette's colour but are animatable.
TEST_F(Palette, IdentityLayoutWithStaticColours) {
    ASSERT_EQ(use(SYSPAL_STATIC), UINT(SYSPAL_STATIC));
    HDC screen = GetDC(nullptr);
    const int h = static_colour_count(GetDeviceCaps(screen, NUMCOLORS)) / 2;
    RGBQUAD colours[256];
    for (int i = 0; i < 256; i++) colours[i] = test_colour(i);
    for (int n : {256, 100}) {
        PALETTEENTRY system[256];
        GetSystemPaletteEntries(screen, 0, 256, system);
        HPALETTE p = create_identity_palette(colours, n);
        ASSERT_NE(p, nullptr);
        for (int i = 0; i < 256; i++) {
            const PALETTEENTRY e = entry(p, i);
            if (i < h || i >= 256 - h)
                expect_entry(e, system[i].peRed, system[i].peGreen, system[i].peBlue, 0, i);
            else if (i < n - h)
                expect_entry(e, colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue,
                             PC_RESERVED, i);
            else
                expect_entry(e, system[i].peRed, system[i].peGreen, system[i].peBlue, PC_RESERVED,
                             i);
        }
        DeleteObject(p);
    }
    ReleaseDC(nullptr, screen);
}

// Both page bitmaps' colour tables hold the logical palette, entry for entry, after every
// set_palette: page index i always means logical entry i.
TEST_F(Palette, ColourTablesFollowTheLogicalPalette) {
    ASSERT_NE(logical_palette, nullptr);
    int32_t triples[256 * 3];
    for (int i = 0; i < 256 * 3; i++) triples[i] = (i * 97 % 256) * 257;
    set_palette(0, 256, triples);
    PALETTEENTRY logical[256];
    ASSERT_EQ(GetPaletteEntries(logical_palette, 0, 256, logical), 256u);
    for (int page = 0; page < 2; page++) {
        SelectObject(wing_dc, page_bitmaps[page]);
        RGBQUAD table[256];
        ASSERT_EQ(GetDIBColorTable(wing_dc, 0, 256, table), 256u);
        for (int i = 0; i < 256; i++) {
            EXPECT_EQ(table[i].rgbRed, logical[i].peRed) << page << ":" << i;
            EXPECT_EQ(table[i].rgbGreen, logical[i].peGreen) << page << ":" << i;
            EXPECT_EQ(table[i].rgbBlue, logical[i].peBlue) << page << ":" << i;
        }
    }
    SelectObject(wing_dc, page_bitmaps[draw_index]);
}

// What set_palette sends: entries 0 and 255 never, the rest of the range as the high byte of
// each component; entries outside the range keep their colours.
TEST_F(Palette, SetPaletteAnimatesOnlyTheEntriesItMay) {
    if (use(SYSPAL_NOSTATIC) != SYSPAL_NOSTATIC) GTEST_SKIP() << "the display keeps its statics";
    create_logical_palette();
    ASSERT_NE(logical_palette, nullptr);
    struct Case {
        int first, count, lowest, highest; // entries expected to change: lowest..highest
    };
    const Case cases[] = {
        {0, 256, 1, 254}, {0, 1, 1, 0}, {255, 1, 1, 0}, {10, 5, 10, 14}, {250, 6, 250, 254}};
    int round = 0;
    for (const Case &c : cases) {
        round += 1;
        PALETTEENTRY before[256];
        GetPaletteEntries(logical_palette, 0, 256, before);
        int32_t triples[256 * 3];
        for (int i = 0; i < c.count * 3; i++) triples[i] = ((i + round * 11) % 256) * 256 + 0x7F;
        set_palette(c.first, c.count, triples);
        for (int i = 0; i < c.count * 3; i++)
            EXPECT_EQ(palette_shadow[c.first * 3 + i], triples[i]); // stored, 0 and 255 too
        for (int i = 0; i < 256; i++) {
            const PALETTEENTRY e = entry(logical_palette, i);
            if (i >= c.lowest && i <= c.highest) {
                const int k = (i - c.first) * 3;
                expect_entry(e, triples[k] >> 8, triples[k + 1] >> 8, triples[k + 2] >> 8,
                             PC_RESERVED, i);
            } else {
                expect_entry(e, before[i].peRed, before[i].peGreen, before[i].peBlue,
                             before[i].peFlags, i);
            }
        }
    }
}

// Losing the activation gives the 19 display colours back; regaining it saves them again and
// puts black and white in their place. The window's own palette change is not answered.
TEST_F(Palette, ActivationTakesTheStaticColoursAndGivesThemBack) {
    SendMessageA(window, WM_ACTIVATEAPP, FALSE, 0);
    COLORREF own[19];
    for (int i = 0; i < 19; i++) own[i] = GetSysColor(system_colour_elements[i]);
    SendMessageA(window, WM_ACTIVATEAPP, TRUE, 0);
    for (int i = 0; i < 19; i++) {
        EXPECT_EQ(saved_system_colours[i], own[i]) << i;
        EXPECT_EQ(GetSysColor(system_colour_elements[i]), system_colour_replacements[i]) << i;
    }
    SendMessageA(window, WM_ACTIVATEAPP, FALSE, 0);
    for (int i = 0; i < 19; i++) EXPECT_EQ(GetSysColor(system_colour_elements[i]), own[i]) << i;
    EXPECT_EQ(SendMessageA(window, WM_PALETTECHANGED, WPARAM(window), 0), 0);
}

// A display without a hardware palette: the first 16 system colours go into both colour
// tables, and set_palette reaches neither the logical palette nor the tables.
TEST_F(Palette, WithoutAHardwarePaletteOnlyTheSystemColoursShow) {
    palettized = 0;
    use_system_colours();
    PALETTEENTRY system[16];
    HDC dc = GetDC(window);
    ASSERT_EQ(GetSystemPaletteEntries(dc, 0, 16, system), 16u);
    ReleaseDC(window, dc);
    PALETTEENTRY logical_before[256];
    GetPaletteEntries(logical_palette, 0, 256, logical_before);
    RGBQUAD tables_before[2][256];
    for (int page = 0; page < 2; page++) {
        SelectObject(wing_dc, page_bitmaps[page]);
        GetDIBColorTable(wing_dc, 0, 256, tables_before[page]);
        for (int i = 0; i < 16; i++) {
            EXPECT_EQ(tables_before[page][i].rgbRed, system[i].peRed) << i;
            EXPECT_EQ(tables_before[page][i].rgbGreen, system[i].peGreen) << i;
            EXPECT_EQ(tables_before[page][i].rgbBlue, system[i].peBlue) << i;
        }
    }
    int32_t triples[256 * 3];
    for (int i = 0; i < 256 * 3; i++) triples[i] = 0x8080;
    set_palette(0, 256, triples);
    EXPECT_EQ(palette_shadow[3 * 100], 0x8080);
    for (int i = 0; i < 256; i++) {
        const PALETTEENTRY e = entry(logical_palette, i);
        EXPECT_EQ(e.peRed, logical_before[i].peRed) << i;
        EXPECT_EQ(e.peBlue, logical_before[i].peBlue) << i;
    }
    for (int page = 0; page < 2; page++) {
        SelectObject(wing_dc, page_bitmaps[page]);
        RGBQUAD table[256];
        GetDIBColorTable(wing_dc, 0, 256, table);
        for (int i = 0; i < 256; i++)
            EXPECT_EQ(table[i].rgbRed, tables_before[page][i].rgbRed) << i;
    }
    SelectObject(wing_dc, page_bitmaps[draw_index]);
    palettized = 1;
}

// Without a logical palette (its creation failed) set_palette stores its colours and leaves
// the colour tables as they were: nothing undefined is copied into them.
TEST_F(Palette, WithoutALogicalPaletteTheTablesStay) {
    RGBQUAD before[256];
    SelectObject(wing_dc, page_bitmaps[0]);
    GetDIBColorTable(wing_dc, 0, 256, before);
    HPALETTE kept = logical_palette;
    logical_palette = nullptr;
    int32_t triples[256 * 3];
    for (int i = 0; i < 256 * 3; i++) triples[i] = 0x4000 + i;
    set_palette(0, 256, triples);
    logical_palette = kept;
    EXPECT_EQ(palette_shadow[3 * 7 + 1], 0x4000 + 3 * 7 + 1);
    RGBQUAD after[256];
    SelectObject(wing_dc, page_bitmaps[0]);
    GetDIBColorTable(wing_dc, 0, 256, after);
    SelectObject(wing_dc, page_bitmaps[draw_index]);
    for (int i = 0; i < 256; i++) {
        EXPECT_EQ(after[i].rgbRed, before[i].rgbRed) << i;
        EXPECT_EQ(after[i].rgbGreen, before[i].rgbGreen) << i;
        EXPECT_EQ(after[i].rgbBlue, before[i].rgbBlue) << i;
    }
}
