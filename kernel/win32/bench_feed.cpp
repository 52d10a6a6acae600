// bench_feed.cpp -- the bench build's hooks: the walk script fed in, the frame rate written out
//
// Compiled only into the bench build (MAZEWALK_BENCH). The frames per second from the first
// presentation to the script's closing of the window are written to bench.txt in the working
// folder.
#include <cstdio>

#include "kernel/windows/script_feed.h"
#include "kernel/windows/windows_backend.h"

static int32_t presentation = -1;
static DWORD first_tick;
static int finished;

static void write_result() {
    const DWORD ms = GetTickCount() - first_tick;
    std::FILE *f = std::fopen("bench.txt", "w");
    if (!f) return;
    std::fprintf(f, "%d presentations in %lu ms: %.1f frames per second\n", int(presentation),
                 static_cast<unsigned long>(ms), ms ? presentation * 1000.0 / ms : 0.0);
    std::fclose(f);
}

void scripted_presentation() {
    if (finished) return;
    presentation += 1;
    if (presentation == 0) first_tick = GetTickCount();
    if (!post_script_batch("bench.script", presentation)) {
        write_result();
        finished = 1;
    }
}

// The bench only counts presentations.
void scripted_paint() {}
