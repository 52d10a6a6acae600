// view_test.cpp -- the flat-wall view drawn through GDI against the same view over memory pages
//
// The reference (flat_reference, run before this test) is the flat-wall build's render_view
// over the memory page model at the same poses. GDI's lines and polygon edges are the display
// driver's, not the memory pages' 16.16 stepping, so a pixel may differ where an outline runs:
// a pixel white in one picture and black in the other is allowed when the other picture has an
// outline pixel (white) within one pixel of it, an edge moved by one pixel. Everywhere else the
// two must agree, and such pixels stay under a tenth of the outline (the poses below measured
// at most 5%): a missing fill or a doubled outline shows as far more.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "demo/demo.h"
#include "tests/gdi/gdi_fixture.h"
#include "tests/gdi/poses.h"

static bool white_near(const std::vector<bool> &white, int x, int y) {
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
            const int u = x + dx, v = y + dy;
            if (u >= 0 && v >= 0 && u < SCREEN_W && v < SCREEN_H && white[size_t(v) * SCREEN_W + u])
                return true;
        }
    return false;
}

TEST_F(GdiPages, FlatViewMatchesTheMemoryPagesUpToOutlineEdges) {
    const char *path = std::getenv("MAZEWALK_FLAT_REFERENCE");
    ASSERT_NE(path, nullptr) << "MAZEWALK_FLAT_REFERENCE names the reference frames";
    std::FILE *f = std::fopen(path, "rb");
    ASSERT_NE(f, nullptr) << path;
    std::vector<uint8_t> reference(size_t(VIEW_POSE_COUNT) * PAGE_BYTES);
    const size_t got = std::fread(reference.data(), 1, reference.size(), f);
    std::fclose(f);
    ASSERT_EQ(got, reference.size());

    reset_world();
    build_walls();
    for (int k = 0; k < VIEW_POSE_COUNT; k++) {
        SCOPED_TRACE(k);
        player_x = VIEW_POSES[k].x;
        player_y = VIEW_POSES[k].y;
        heading = VIEW_POSES[k].heading;
        clear_page();
        render_view();
        const PagePixels page = read_page(draw_index);
        const uint8_t *ref = reference.data() + size_t(k) * PAGE_BYTES;

        std::vector<bool> ref_white(PAGE_BYTES), gdi_white(PAGE_BYTES);
        int outline = 0;
        for (int i = 0; i < PAGE_BYTES; i++) {
            // The flat view holds only colours 0 and 15, which GDI draws black and white.
            ASSERT_TRUE(ref[i] == 0 || ref[i] == 15) << int(ref[i]);
            ASSERT_TRUE(page.rgb[i] == BLACK || page.rgb[i] == WHITE) << page.rgb[i];
            ref_white[i] = ref[i] == 15;
            gdi_white[i] = page.rgb[i] == WHITE;
            outline += ref_white[i];
        }
        int differing = 0, away = 0;
        for (int y = 0; y < SCREEN_H; y++)
            for (int x = 0; x < SCREEN_W; x++) {
                const size_t i = size_t(y) * SCREEN_W + x;
                if (ref_white[i] == gdi_white[i]) continue;
                differing++;
                // The picture where this pixel is black must have an outline beside it.
                if (!white_near(gdi_white[i] ? ref_white : gdi_white, x, y)) away++;
            }
        EXPECT_GT(outline, 100) << "a view with hardly any outline shows nothing to compare";
        EXPECT_EQ(away, 0) << "pixels differing away from every outline";
        EXPECT_LE(differing, outline / 10) << "of " << outline << " outline pixels";
        std::printf("pose %d: %d outline pixels, %d differ at an edge\n", k, outline, differing);
    }
}
