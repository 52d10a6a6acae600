// bench_page.cpp -- bench-page: render_view on the web page, over the walk bench-view draws
//
// The program opens the web layer as the walk's page does (same WebAssembly build options),
// builds the world and the walk of walk.h, then for each picture of bench-view draws the walk's
// frames into the draw page with render_view: first whole passes over the walk until the time
// of a pass has settled (the browser compiles the hot code again, in the background, once it has
// run, and on a busy or pinned processor that takes a while: a figure taken before measures the
// first compilation), then whole passes until at least two seconds have gone. Each result is one
// line on standard output, which bench.html collects:
//
//   render_view PICTURE FRAMES SECONDS WARM_UP_SECONDS
//
// and "done" after the last.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/view/walk.h"
#include "demo/demo.h"
#include "kernel/web/library.h"
#include "kernel/web/web.h"

namespace {

constexpr double MIN_SECONDS = 2.0; // as bench-view's MinTime for the view
// The warm-up ends when the median time of the last PASSES passes is within SETTLED of the
// median of the PASSES before them (neither faster nor slower), after at least MIN_WARM_UP
// seconds; a page that never settles is measured after MAX_WARM_UP seconds.
constexpr int PASSES = 5;
constexpr double SETTLED = 0.02;
constexpr double MIN_WARM_UP = 0.5, MAX_WARM_UP = 20.0;

double one_pass(const std::vector<BenchPose> &walk) {
    const double start = emscripten_get_now();
    for (const BenchPose &p : walk) {
        bench_set_pose(p);
        render_view();
    }
    return emscripten_get_now() - start;
}

double median_of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Passes until the time per pass has settled; returns the seconds it took.
double warm_up(const std::vector<BenchPose> &walk) {
    const double start = emscripten_get_now();
    std::vector<double> passes;
    for (;;) {
        passes.push_back(one_pass(walk));
        const double elapsed = (emscripten_get_now() - start) / 1000.0;
        if (elapsed >= MAX_WARM_UP) return elapsed;
        if (elapsed < MIN_WARM_UP || passes.size() < 2 * PASSES) continue;
        const auto last = passes.end();
        const double before = median_of({last - 2 * PASSES, last - PASSES});
        const double now = median_of({last - PASSES, last});
        if (std::fabs(now - before) <= SETTLED * before) return elapsed;
    }
}

void run(const char *name, const std::vector<BenchPose> &walk, std::vector<uint8_t> &picture,
         int32_t a, int32_t b) {
    bench_use_picture(picture, a, b);
    const double warmed = warm_up(walk);
    long frames = 0;
    const double start = emscripten_get_now();
    double elapsed = 0;
    do {
        one_pass(walk);
        frames += long(walk.size());
        elapsed = (emscripten_get_now() - start) / 1000.0;
    } while (elapsed < MIN_SECONDS);
    std::printf("render_view %s %ld %.6f %.3f\n", name, frames, elapsed, warmed);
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
