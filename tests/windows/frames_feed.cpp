// frames_feed.cpp -- the frame tests' hooks in the Windows program: the walk script fed in
// through the message queue, and one digest per presented frame written out
//
// Linked only into mazewalk-frames.exe (a test build of the backend with MAZEWALK_SCRIPTED).
// The script is frames.script in the working folder; frames.txt gets one line per presentation
// that reached the window, "k digest", with the digest the headless runner writes for its
// frame k (frame_digest over the palette the window's paint realised and the show page).
// The paint of set_palette's immediate repaint is not a presentation and is not written.
#include <cstdio>
#include <cstring>

#include "kernel/display/display.h"
#include "kernel/page_memory.h"
#include "kernel/windows/palette_display.h"
#include "kernel/windows/script_feed.h"

static int32_t presentation = -1;
static int feeding = 1;
static int paint_due;
static std::FILE *digests;

void scripted_presentation() {
    presentation += 1;
    paint_due = 1;
    if (feeding) feeding = post_script_batch("frames.script", presentation);
}

// Called by the paint right after its copy into the window, while the show page's bitmap is
// still the one the copy read.
void scripted_paint() {
    if (!paint_due) return;
    paint_due = 0;
    if (!digests) digests = std::fopen("frames.txt", "wb");
    if (!digests) return;
    // The display's palette is the logical palette the paint realised: the animated entries
    // are exactly what set_palette sent. Without one nothing can match, and the line says so.
    PALETTEENTRY entries[256];
    if (!logical_palette || GetPaletteEntries(logical_palette, 0, 256, entries) != 256) {
        std::fprintf(digests, "%06d no-palette\n", int(presentation));
        std::fflush(digests);
        return;
    }
    uint8_t display[256 * 3];
    for (int i = 0; i < 256; i++) {
        display[i * 3 + 0] = entries[i].peRed;
        display[i * 3 + 1] = entries[i].peGreen;
        display[i * 3 + 2] = entries[i].peBlue;
    }
    // The rows in screen order as the bitmap's own format lays them out (a negative height is
    // top-down), whatever the kernel believes its row order to be.
    static uint8_t frame[PAGE_BYTES];
    const uint8_t *bits = host_address(pages[show_index]);
    const bool top_down = page_format.header.biHeight < 0;
    for (int32_t y = 0; y < SCREEN_H; y++) {
        const int32_t stored = top_down ? y : SCREEN_H - 1 - y;
        std::memcpy(frame + y * int32_t(SCREEN_W), bits + stored * int32_t(SCREEN_W),
                    size_t(SCREEN_W));
    }
    const uint64_t h = frame_digest(frame, display);
    std::fprintf(digests, "%06d %016llx\n", int(presentation), (unsigned long long)h);
    std::fflush(digests);
}
