// bench_page.cpp -- bench-page: render_view on the web page, over the walk bench-view draws
//
// The program opens the web layer as the walk's page does (same WebAssembly build options),
// builds the world and the walk of walk.h, then for each picture of bench-view draws the walk's
// frames into the draw page with render_view: first whole passes over the walk for at least a
// second as a warm-up (the browser compiles the hot code again, in the background, once it has
// run; on a busy or pinned processor that takes a while), then whole passes until at least two
// seconds have gone. Each result is one line on standard output, which bench.html collects:
//
//   render_view PICTURE FRAMES SECONDS
//
// and "done" after the last.
#include <emscripten.h>

#include <cstdio>
#include <vector>

#include "bench/view/walk.h"
#include "demo/demo.h"
#include "kernel/web/library.h"
#include "kernel/web/web.h"

namespace {

constexpr double MIN_SECONDS = 2.0; // as bench-view's MinTime for the view
constexpr double WARM_UP_SECONDS = 1.0;

void run(const char *name, const std::vector<BenchPose> &walk, std::vector<uint8_t> &picture,
         int32_t a, int32_t b) {
    bench_use_picture(picture, a, b);
    const double warm_up = emscripten_get_now();
    do {
        for (const BenchPose &p : walk) {
            bench_set_pose(p);
            render_view();
        }
    } while (emscripten_get_now() - warm_up < WARM_UP_SECONDS * 1000.0);
    long frames = 0;
    const double start = emscripten_get_now();
    double elapsed = 0;
    do {
        for (const BenchPose &p : walk) {
            bench_set_pose(p);
            render_view();
        }
        frames += long(walk.size());
        elapsed = (emscripten_get_now() - start) / 1000.0;
    } while (elapsed < MIN_SECONDS);
    std::printf("render_view %s %ld %.6f\n", name, frames, elapsed);
    std::fflush(stdout);
}

} // namespace

// The layer's shut-down calls this; the benchmark never shuts the window down, and its
// pictures belong to their vectors.
void web_release_program() {}

int main() {
    web_open();
    const std::vector<BenchPose> walk = bench_walk();
    std::vector<uint8_t> small_picture = bench_pattern(320, 200);
    std::vector<uint8_t> large_picture = bench_pattern(1024, 1024);
    run("Picture320x200", walk, small_picture, 320, 200);
    run("Picture1024x1024", walk, large_picture, 1024, 1024);
    std::printf("done\n");
    std::fflush(stdout);
    return 0;
}
