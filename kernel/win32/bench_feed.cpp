// bench_feed.cpp -- the bench build's input: a walk script posted into the real message queue
//
// Compiled only into the bench build (MAZEWALK_BENCH). At every presentation the script's batch
// for that presentation is posted to the window, so it reaches the drain through the system's
// queue like real input; the script's end closes the window. The frames per second from the
// first presentation to the closing are written to bench.txt in the working folder.
#include <cstdio>
#include <fstream>
#include <vector>

#include "kernel/win32/win32.h"
#include "tools/headless/script.h"

static std::vector<Posting> script;
static size_t next_posting;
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

void bench_presentation() {
    if (finished) return;
    presentation += 1;
    if (presentation == 0) {
        std::ifstream in("bench.script");
        std::string error;
        if (!parse_script(in, "bench.script", &script, &error)) {
            MessageBoxA(nullptr, error.c_str(), "Maze Walk", MB_OK);
            script.clear();
            script.push_back(Posting{0, true, 0, 0, 0});
        }
        first_tick = GetTickCount();
    }
    while (next_posting < script.size() && script[next_posting].batch <= presentation) {
        const Posting &p = script[next_posting++];
        if (p.close) {
            write_result();
            finished = 1;
            PostMessageA(window, WM_CLOSE, 0, 0);
            return;
        }
        PostMessageA(window, p.number, p.wparam, p.lparam);
    }
}
