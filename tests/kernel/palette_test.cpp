// palette_test.cpp -- the shadow palette, what reaches the display, the forms and clipping
#include <climits>

#include "tests/kernel/kernel_test.h"

// Checks the palette calls against two tables: palette_shadow, which holds three wide components
// for each of 256 entries, and display_palette, which holds the bytes that reached the display.
// Fixture tests begin with a newly opened window and screen_init, write through the palette calls
// or straight into the shadow, then compare whole tables or single entries. A shared table of clip
// cases drives both the write and the read test. The last tests count painted frames, and one runs
// outside the fixture because it needs a window opened with palettized set to 0.
class Palette : public ::testing::Test {
protected:
    void SetUp() override { open(1); }
    void open(int32_t palettized_display) {
        HeadlessOptions options;
        options.palettized = palettized_display;
        open_window(options);
        // A fatal assertion returns only from this helper, but googletest then skips the test
        // body, so no test runs on a failed start.
        ASSERT_EQ(screen_init(), 1);
    }
    // Returns a copy, so a snapshot stays fixed while later calls change the global table.
    static std::vector<int32_t> shadow() {
        return std::vector<int32_t>(palette_shadow, palette_shadow + 768);
    }
    static std::vector<uint8_t> display() {
        return std::vector<uint8_t>(display_palette, display_palette + 768);
    }
    static void expect_display(int index, int r, int g, int b) {
        EXPECT_EQ(display_palette[index * 3 + 0], r) << "entry " << index;
        EXPECT_EQ(display_palette[index * 3 + 1], g) << "entry " << index;
        EXPECT_EQ(display_palette[index * 3 + 2], b) << "entry " << index;
    }
};

TEST_F(Palette, AllEntriesStoredOnly1To254Shown) {
    std::vector<int32_t> t(768);
    for (int i = 0; i < 256; i++) {
        // The low bytes 1, 2 and 255 must vanish on the display without rounding: entry 1 has blue
        // 7 * 256 + 255 = 2047, which shows as 7, not 8.
        t[i * 3 + 0] = i * 256 + 1;
        t[i * 3 + 1] = (255 - i) * 256 + 2;
        t[i * 3 + 2] = (i * 7 % 256) * 256 + 255;
    }
    set_palette(0, 256, t.data());
    EXPECT_EQ(shadow(), t);
    // If the end entries were sent, entry 0 would show (0, 255, 0) and entry 255 (255, 0, 249);
    // black and white prove they were held back.
    expect_display(0, 0, 0, 0);
    expect_display(255, 255, 255, 255);
    for (int i = 1; i < 255; i++) expect_display(i, i, 255 - i, i * 7 % 256);
}

TEST_F(Palette, EndEntriesAreStoredButNotSent) {
    const std::vector<uint8_t> before = display();
    // Red differs from both the black of entry 0 and the white of entry 255, so a leak to either
    // would change the snapshot.
    const int32_t red[3] = {65535, 0, 0};
    set_palette(0, 1, red);
    set_palette(255, 1, red);
    EXPECT_EQ(display(), before);
    int32_t r, g, b;
    get_palette_entry(0, &r, &g, &b);
    EXPECT_EQ(r, 65535);
    EXPECT_EQ(g, 0);
    get_palette_entry(255, &r, &g, &b);
    EXPECT_EQ(r, 65535);

    set_palette_entry(0, 1000, 2000, 3000);
    get_palette_entry(0, &r, &g, &b);
    EXPECT_EQ(r, 1000);
    EXPECT_EQ(g, 2000);
    EXPECT_EQ(b, 3000);
    expect_display(0, 0, 0, 0);
    set_palette_entry(40, 0x1234, 0x5678, 0x9ABC);
    expect_display(40, 0x12, 0x56, 0x9A);
}

TEST_F(Palette, Load768SpreadsBytesOver16Bits) {
    uint8_t bytes[768];
    for (int k = 0; k < 768; k++) bytes[k] = uint8_t(k * 5 + 1);
    // Components 30 to 32 belong to entry 10 and pin both ends of the byte range.
    bytes[30] = 255;
    bytes[31] = 1;
    bytes[32] = 0;
    load_palette768(bytes);
    // Multiplying by 257 repeats the byte in both halves, so 255 becomes 65535 and the high byte
    // gives back the original value.
    for (int k = 0; k < 768; k++) ASSERT_EQ(palette_shadow[k], bytes[k] * 257) << "component " << k;
    EXPECT_EQ(palette_shadow[30], 65535);
    EXPECT_EQ(palette_shadow[31], 257);
    // Components 3 to 764 are entries 1 to 254, the ones that reach the display.
    for (int k = 3; k < 765; k++) ASSERT_EQ(display_palette[k], bytes[k]) << "component " << k;
}

TEST_F(Palette, Default16Colours) {
    // Start-up installed the default table: 15 is (240, 240, 240), not white.
    expect_display(15, 240, 240, 240);
    expect_display(7, 192, 192, 192);
    expect_display(1, 0, 0, 128);
    expect_display(14, 240, 240, 0);
    // Each nibble is scaled by 4096: 15 gives 61440, whose high byte is the 240 seen above.
    EXPECT_EQ(palette_shadow[15 * 3], 61440);
    int32_t words[16];
    get_palette16(words);
    EXPECT_EQ(words[7], 0x5CCC);
    EXPECT_EQ(words[15], 0x8FFF);

    // The top nibble is read by nobody; the words become the new default.
    int32_t mine[16];
    // Red, green and blue nibbles differ within a word, so swapped channels show up: i = 9 gives
    // 0xF964, displayed as (144, 96, 64).
    for (int i = 0; i < 16; i++) mine[i] = 0xF000 | (i << 8) | ((15 - i) << 4) | (i / 2);
    set_palette16(mine);
    get_palette16(words);
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(words[i], mine[i]);
        EXPECT_EQ(default_palette16[i], mine[i]);
        EXPECT_EQ(palette_shadow[i * 3 + 0], i * 4096);
        EXPECT_EQ(palette_shadow[i * 3 + 1], (15 - i) * 4096);
        EXPECT_EQ(palette_shadow[i * 3 + 2], (i / 2) * 4096);
    }
    expect_display(9, 9 * 16, 6 * 16, 4 * 16);
    // Word 0 is 0xF0F0, so the shadow holds green 61440 while the display keeps entry 0 black.
    expect_display(0, 0, 0, 0);
}

// Ranges reaching outside the 256 entries: which entries stored_first.. take part, and where in
// the caller's triples (source_first) they begin.
struct ClipCase {
    const char *name;
    nint first, count;
    // For first -2 and count 4 the range is -2 to 1: entries 0 and 1 are stored, taken from the
    // caller's triples 2 and 3.
    int stored_first, stored_count, source_first;
};
// The NINT_MAX and NINT_MIN rows cover ranges whose end, first + count, may not fit the native
// integer.
static const ClipCase clip_cases[] = {
    {"starts below 0", -2, 4, 0, 2, 2},
    {"ends above 255", 254, 5, 254, 2, 0},
    {"huge count", 250, NINT_MAX, 250, 6, 0},
    {"past the end", 300, 3, 0, 0, 0},
    {"exactly past the end", 256, 1, 0, 0, 0},
    {"wholly below 0", -10, 5, 0, 0, 0},
    {"most negative first", NINT_MIN, NINT_MAX, 0, 0, 0},
    {"empty", 10, 0, 0, 0, 0},
    {"negative count", 10, -5, 0, 0, 0},
    {"inside", 100, 3, 100, 3, 0},
};

TEST_F(Palette, RangesOutside0To255AreClipped) {
    // Source triple s has components (s + 1) * 256, (s + 1) * 512, 7.
    std::vector<int32_t> source(16 * 3);
    // Sixteen triples are enough even for the huge count, because only triples of entries inside
    // the table may be read.
    for (int s = 0; s < 16; s++) {
        source[s * 3 + 0] = (s + 1) * 256;
        source[s * 3 + 1] = (s + 1) * 512;
        source[s * 3 + 2] = 7;
    }
    for (const ClipCase &c : clip_cases) {
        SCOPED_TRACE(c.name);
        // Refilling the shadow with 3 before each case keeps one case's stores from hiding a
        // missing or stray store in the next.
        std::vector<int32_t> want(768, 3);
        std::copy(want.begin(), want.end(), palette_shadow);
        for (int i = 0; i < c.stored_count; i++)
            for (int k = 0; k < 3; k++)
                want[(c.stored_first + i) * 3 + k] = source[(c.source_first + i) * 3 + k];
        // The refill bypasses the display, so the expectation starts from what earlier cases left
        // there.
        std::vector<uint8_t> shown = display();
        for (int i = 0; i < c.stored_count; i++) {
            const int e = c.stored_first + i;
            // In the first case entry 0 is stored only, while entry 1 takes triple 3, (1024, 2048,
            // 7), and shows (4, 8, 0).
            if (e >= 1 && e <= 254)
                for (int k = 0; k < 3; k++) shown[e * 3 + k] = uint8_t(want[e * 3 + k] >> 8);
        }
        set_palette(c.first, c.count, source.data());
        EXPECT_EQ(shadow(), want);
        EXPECT_EQ(display(), shown);
    }
}

TEST_F(Palette, GetPaletteCopiesTheShadow) {
    const int32_t t[6] = {1, 2, 3, 4, 5, 6};
    set_palette(20, 2, t);
    int32_t out[9] = {};
    get_palette(19, 3, out);
    EXPECT_EQ(out[0], palette_shadow[19 * 3]);
    for (int k = 0; k < 6; k++) EXPECT_EQ(out[3 + k], t[k]);
}

// The reads clip like set_palette: only the caller's triples for entries inside the tables are
// written, the others keep what they held.
TEST_F(Palette, ReadsOutside0To255AreClipped) {
    // Every component gets its own value, so a read from the wrong place cannot match by chance.
    for (int i = 0; i < 768; i++) palette_shadow[i] = 100000 + i;
    for (const ClipCase &c : clip_cases) {
        SCOPED_TRACE(c.name);
        // The -1 filler marks triples that the read must leave untouched.
        std::vector<int32_t> out(16 * 3, -1), want(16 * 3, -1);
        for (int i = 0; i < c.stored_count * 3; i++)
            want[size_t(c.source_first * 3 + i)] = palette_shadow[c.stored_first * 3 + i];
        get_palette(c.first, c.count, out.data());
        EXPECT_EQ(out, want);
    }
    for (nint index : {nint(-1), nint(256), NINT_MAX, NINT_MIN}) {
        int32_t r = -1, g = -1, b = -1;
        get_palette_entry(index, &r, &g, &b);
        // The sum stays -3 only if nothing was written, as any shadow value here is at least
        // 100000.
        EXPECT_EQ(r + g + b, -3) << index;
    }
    int32_t r, g, b;
    get_palette_entry(255, &r, &g, &b);
    EXPECT_EQ(b, 100000 + 767);
}

// A change that reaches the display repaints the window from the show page as it stands, before
// any presentation: the headless window paints at the very next drain, without the cursor.
TEST_F(Palette, ShownChangesRepaintAtOnce) {
    // Written straight into the page without a presentation, so the 7 can reach the window only
    // through the palette's repaint.
    show_page[0] = 7;
    const int32_t frames = headless_frames;
    set_palette_entry(0, 1, 2, 3); // stored, not shown: no repaint
    poll_events();
    EXPECT_EQ(headless_frames, frames);
    set_palette_entry(5, 0x1200, 0x3400, 0x5600);
    poll_events();
    ASSERT_EQ(headless_frames, frames + 1);
    EXPECT_EQ(headless_frame[0], 7);
    // A drawn cursor would leave its fill, 200, at this pixel; the 0 expected below shows the
    // repaint leaves it out.
    const nint cx = SCREEN_W / 2 - 8 + 1, cy = SCREEN_H / 2 - 8 + 1; // inside the arrow
    EXPECT_EQ(headless_frame[cy * SCREEN_W + cx], 0);
    poll_events(); // one paint per request
    EXPECT_EQ(headless_frames, frames + 1);
}

TEST(PaletteWithoutHardware, OnlyTheShadowChanges) {
    HeadlessOptions options;
    options.palettized = 0;
    open_window(options);
    ASSERT_EQ(screen_init(), 1);
    // Start-up still put the default table into the shadow.
    EXPECT_EQ(palette_shadow[15 * 3], 61440);
    const std::vector<uint8_t> before(display_palette, display_palette + 768);
    // If sent, 40000 would appear on the display as 156.
    std::vector<int32_t> t(768, 40000);
    const int32_t frames = headless_frames;
    set_palette(0, 256, t.data());
    EXPECT_EQ(palette_shadow[5 * 3], 40000);
    EXPECT_EQ(std::vector<uint8_t>(display_palette, display_palette + 768), before);
    poll_events(); // nothing changed on the screen, so nothing is repainted
    EXPECT_EQ(headless_frames, frames);
}
