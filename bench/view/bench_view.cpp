// bench_view.cpp -- bench-view: the perspective view and the map over a fixed walk
//
// Each iteration draws one frame of a fixed walk of 1200 poses into the draw page with
// render_view (or render_map): the frame without its presentation, since swap_pages would
// also paint the window and drain messages. Counters: frames per second, nanoseconds per
// wall pixel written (overdraw included, counted once beforehand), and in the same run the
// time of a plain memset of the view window, the floor under any renderer, with the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "demo/demo.h"
#include "image/image.h"
#include "kernel/headless/headless.h"
#include "kernel/page_memory.h"

namespace {

struct Pose {
    int32_t x, y;
    uint8_t h;
};

constexpr int WALK_POSES = 1200;
std::vector<Pose> walk;
std::vector<uint8_t> small_picture, large_picture;

// The world and a walk that steers through the maze by the play loop's own rules: the
// pointer sweeps left and right while walking mostly forward.
void set_up() {
    static bool done = false;
    if (done) return;
    done = true;
    headless_open(HeadlessOptions{});
    screen_init();
    reset_world();
    build_walls();
    set_double_buffer();
    for (int i = 0; i < WALK_POSES; i++) {
        const nint column = VIEW_CX + ((i / 40) % 2 == 0 ? 100 : -100) * ((i % 7) < 3);
        const nint row = VIEW_CY - 70 + (i % 11) * 3;
        steer(column, row);
        walk.push_back({player_x, player_y, heading});
    }
    auto pattern = [](int32_t a, int32_t b) {
        std::vector<uint8_t> p(size_t(a) * b);
        for (int32_t y = 0; y < b; y++)
            for (int32_t x = 0; x < a; x++)
                p[size_t(y) * a + x] = uint8_t(1 + (x * 7 + y * 13 + (x ^ y)) % 253);
        return p;
    };
    small_picture = pattern(320, 200);
    large_picture = pattern(1024, 1024);
}

void use_picture(std::vector<uint8_t> &p, int32_t a, int32_t b) {
    picture_pixels = p.data();
    picture_width = a;
    picture_height = b;
    picture_size = a * b;
}

void set_pose(const Pose &p) {
    player_x = p.x;
    player_y = p.y;
    heading = p.h;
}

// Wall pixels written over the whole walk: every wall the view draws, drawn alone onto a
// page filled with a value no texel has, counted by the bytes that changed.
int64_t count_wall_pixels() {
    int64_t total = 0;
    for (const Pose &pose : walk) {
        set_pose(pose);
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
    use_picture(picture, a, b);
    const double wall_pixels_per_frame = double(count_wall_pixels()) / WALK_POSES;
    const double floor_ns = memset_window_ns();
    size_t i = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        set_pose(walk[i]);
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
        set_pose(walk[i]);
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
