// bench_view.cpp -- bench-view: the perspective view and the map over a fixed walk
//
// Each iteration draws one frame of a fixed walk of 1200 poses (walk.h, shared with the page's
// bench-page) into the draw page with render_view (or render_map): the frame without its
// presentation, since swap_pages would also paint the window and drain messages. Counters:
// frames per second, nanoseconds per wall pixel written (overdraw included, counted once
// beforehand), and in the same run the time of a plain memset of the view window, the floor
// under any renderer, with the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench/view/walk.h"
#include "demo/demo.h"
#include "image/image.h"
#include "kernel/headless/headless.h"
#include "kernel/page_memory.h"

namespace {

std::vector<BenchPose> walk;
std::vector<uint8_t> small_picture, large_picture;

void set_up() {
    static bool done = false;
    if (done) return;
    done = true;
    headless_open(HeadlessOptions{});
    walk = bench_walk();
    small_picture = bench_pattern(320, 200);
    large_picture = bench_pattern(1024, 1024);
}

// Wall pixels written over the whole walk: every wall the view draws, drawn alone onto a
// page filled with a value no texel has, counted by the bytes that changed.
int64_t count_wall_pixels() {
    int64_t total = 0;
    for (const BenchPose &pose : walk) {
        bench_set_pose(pose);
        const int32_t px = player_x >> 4, py = player_y >> 4;
        const int32_t s = sine_table[heading], k = sine_table[heading + 64];
        const nint list = heading >> 5;
        for (nint n = 0; n < wall_count[list]; n++) {
            nint x1, z1, x2, z2;
            to_view(wall_x1[list][n], wall_y1[list][n], px, py, s, k, &x1, &z1);
            to_view(wall_x2[list][n], wall_y2[list][n], px, py, s, k, &x2, &z2);
            std::memset(host_address(draw_page), 0, size_t(page_size));
            view_wall(x1, z1, x2, z2);
            for (int32_t i = 0; i < page_size; i++) total += draw_page[i] != 0;
        }
    }
    return total;
}

// Nanoseconds of one memset of the view window, row by row as the page holds it.
double memset_window_ns() {
    const nint w = SCREEN_W - 63, h = SCREEN_H - 63;
    const int reps = 20000;
    auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < reps; r++) {
        for (nint y = VIEW_MARGIN; y < VIEW_MARGIN + h; y++)
            std::memset(host_address(draw_page + row_offset(y) + VIEW_MARGIN), r & 255, size_t(w));
        benchmark::ClobberMemory();
    }
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / reps;
}

void view_benchmark(benchmark::State &state, std::vector<uint8_t> &picture, int32_t a, int32_t b) {
    set_up();
    bench_use_picture(picture, a, b);
    const double wall_pixels_per_frame = double(count_wall_pixels()) / BENCH_WALK_POSES;
    const double floor_ns = memset_window_ns();
    size_t i = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        bench_set_pose(walk[i]);
        render_view();
        benchmark::ClobberMemory();
        if (++i == walk.size()) i = 0;
    }
    auto t1 = std::chrono::steady_clock::now();
    const double frame_ns =
        std::chrono::duration<double, std::nano>(t1 - t0).count() / double(state.iterations());
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["wall_px/frame"] = wall_pixels_per_frame;
    state.counters["ns/wall_px"] = frame_ns / wall_pixels_per_frame;
    state.counters["memset_ns"] = floor_ns;
    state.counters["frame/memset"] = frame_ns / floor_ns;
}

void BM_DrawView_Picture320x200(benchmark::State &state) {
    view_benchmark(state, small_picture, 320, 200);
}
void BM_DrawView_Picture1024x1024(benchmark::State &state) {
    view_benchmark(state, large_picture, 1024, 1024);
}

void BM_DrawMap(benchmark::State &state) {
    set_up();
    size_t i = 0;
    for (auto _ : state) {
        bench_set_pose(walk[i]);
        render_map();
        benchmark::ClobberMemory();
        if (++i == walk.size()) i = 0;
    }
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_DrawView_Picture320x200)->MinTime(2.0);
BENCHMARK(BM_DrawView_Picture1024x1024)->MinTime(2.0);
BENCHMARK(BM_DrawMap)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
