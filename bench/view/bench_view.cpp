// bench_view.cpp -- bench-view: the perspective view and the map over a wandering walk
//
// The walk (walk.h, shared with the page's bench-page) steers by the play loop's own rules
// and turns away from walls, so that it keeps moving and faces every heading. Before timing,
// the frames of the whole walk are checked against the plain column drawer of the tests: a
// checksum of every view frame as render_view draws it, and one of the same frames with each
// wall drawn by the plain drawer instead; the benchmark fails when they differ. Timed:
// render_view (the frame without its presentation), draw_view (with swap_pages, which paints
// the window and drains messages) and, beside each frame in the same loop, the floor: memsets
// of exactly the bytes that frame writes (the window clear, then as many bytes as its walls
// write, overdraw included).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/view/walk.h"
#include "demo/demo.h"
#include "image/image.h"
#include "kernel/headless/headless.h"
#include "kernel/page_memory.h"
#include "tests/support/plain_view.h"

namespace {

constexpr nint WINDOW_W = SCREEN_W - 63, WINDOW_H = SCREEN_H - 63; // the view window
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
    // What the walk covers: distinct positions, the headings' wall lists, the longest run of
    // poses at one position.
    std::vector<std::pair<int32_t, int32_t>> seen;
    bool list_seen[8] = {};
    int stand = 0, longest_stand = 0;
    for (size_t i = 0; i < walk.size(); i++) {
        seen.emplace_back(walk[i].x, walk[i].y);
        list_seen[walk[i].h >> 5] = true;
        stand = i > 0 && walk[i].x == walk[i - 1].x && walk[i].y == walk[i - 1].y ? stand + 1 : 1;
        longest_stand = std::max(longest_stand, stand);
    }
    std::sort(seen.begin(), seen.end());
    std::printf("walk: %d poses, %d positions, %d of 8 wall lists, at most %d poses at one "
                "position\n",
                BENCH_WALK_POSES, int(std::unique(seen.begin(), seen.end()) - seen.begin()),
                int(std::count(list_seen, list_seen + 8, true)), longest_stand);
}

uint64_t window_checksum(uint64_t h) {
    for (nint y = VIEW_MARGIN; y < VIEW_MARGIN + WINDOW_H; y++) {
        const uint8_t *row = host_address(draw_page + row_offset(y) + VIEW_MARGIN);
        for (nint x = 0; x < WINDOW_W; x++) h = (h ^ row[x]) * 1099511628211u; // FNV-1a
    }
    return h;
}

// Per pose: the wall bytes its frame writes (overdraw included: every wall drawn alone onto
// a page holding a value no texel has, counted by the bytes that changed) and the window
// pixels its walls cover. Also checks the frames: a checksum of render_view's frames against
// one of the frames built from the view's marks (render_view with no picture) and the walls
// the view would draw, each drawn by the plain drawer. Returns whether they agree.
struct PoseFigures {
    int64_t wall_bytes;
    int64_t covered;
};
std::vector<PoseFigures> pose_figures;
bool frames_agree;

void check_walk(std::vector<uint8_t> &picture, int32_t a, int32_t b) {
    pose_figures.clear();
    uint64_t drawn = 14695981039346656037u, plain = drawn;
    std::vector<uint8_t> covered(static_cast<size_t>(page_size));
    for (const BenchPose &pose : walk) {
        bench_set_pose(pose);
        bench_use_picture(picture, a, b);
        render_view();
        drawn = window_checksum(drawn);

        PoseFigures f{0, 0};
        std::fill(covered.begin(), covered.end(), 0);
        for (const PlainWall &w : plain_walls()) {
            std::memset(host_address(draw_page), 0, size_t(page_size));
            view_wall(w.x1, w.z1, w.x2, w.z2);
            for (int32_t i = 0; i < page_size; i++)
                if (draw_page[i] != 0) {
                    f.wall_bytes++;
                    covered[size_t(i)] = 1;
                }
        }
        f.covered = std::count(covered.begin(), covered.end(), 1);
        pose_figures.push_back(f);

        // The view's frame with the walls left out, then each wall the view draws (the
        // record is built with no picture, so nothing is drawn with it) by the plain drawer.
        bench_use_picture(picture, 0, 0);
        picture_pixels = nullptr;
        render_view();
        for (const PlainWall &w : plain_walls()) {
            wall_record[WR_XR] = wall_record[WR_XL] = INT32_MIN;
            view_wall(w.x1, w.z1, w.x2, w.z2);
            if (wall_record[WR_XR] != INT32_MIN) plain_columns(wall_record, picture.data(), a, b);
        }
        plain = window_checksum(plain);
    }
    bench_use_picture(picture, a, b);
    frames_agree = drawn == plain;
}

// The floor of one frame: the window cleared row by row as the page holds it, then `bytes`
// more bytes written over it row by row.
void floor_frame(int64_t bytes, uint8_t value) {
    for (nint y = VIEW_MARGIN; y < VIEW_MARGIN + WINDOW_H; y++)
        std::memset(host_address(draw_page + row_offset(y) + VIEW_MARGIN), 0, size_t(WINDOW_W));
    for (nint y = VIEW_MARGIN; bytes > 0;
         y = y + 1 < VIEW_MARGIN + WINDOW_H ? y + 1 : VIEW_MARGIN) {
        const int64_t n = std::min<int64_t>(bytes, WINDOW_W);
        std::memset(host_address(draw_page + row_offset(y) + VIEW_MARGIN), value, size_t(n));
        bytes -= n;
    }
}

void view_benchmark(benchmark::State &state, std::vector<uint8_t> &picture, int32_t a, int32_t b,
                    bool present) {
    set_up();
    check_walk(picture, a, b);
    if (!frames_agree) {
        state.SkipWithError("the frames differ from the plain drawer's");
        return;
    }
    using clock = std::chrono::steady_clock;
    clock::duration frames{}, floors{};
    int64_t wall_bytes = 0, covered = 0;
    size_t i = 0;
    for (auto _ : state) {
        bench_set_pose(walk[i]);
        const auto t0 = clock::now();
        if (present)
            draw_view();
        else
            render_view();
        benchmark::ClobberMemory();
        const auto t1 = clock::now();
        floor_frame(pose_figures[i].wall_bytes, uint8_t(i));
        benchmark::ClobberMemory();
        const auto t2 = clock::now();
        frames += t1 - t0;
        floors += t2 - t1;
        wall_bytes += pose_figures[i].wall_bytes;
        covered += pose_figures[i].covered;
        if (++i == walk.size()) i = 0;
    }
    const double n = double(state.iterations());
    const double frame_ns = std::chrono::duration<double, std::nano>(frames).count() / n;
    const double floor_ns = std::chrono::duration<double, std::nano>(floors).count() / n;
    state.counters["frames/s"] = 1e9 / frame_ns;
    state.counters["wall_px/frame"] = double(wall_bytes) / n;
    state.counters["wall_cover%"] = 100.0 * double(covered) / n / double(WINDOW_W * WINDOW_H);
    state.counters["ns/wall_px"] = frame_ns * n / double(wall_bytes);
    state.counters["floor_ns"] = floor_ns;
    state.counters["frame/floor"] = frame_ns / floor_ns;
}

void BM_RenderView_Picture320x200(benchmark::State &state) {
    view_benchmark(state, small_picture, 320, 200, false);
}
void BM_RenderView_Picture1024x1024(benchmark::State &state) {
    view_benchmark(state, large_picture, 1024, 1024, false);
}
void BM_DrawView_Picture320x200(benchmark::State &state) {
    view_benchmark(state, small_picture, 320, 200, true);
}
void BM_DrawView_Picture1024x1024(benchmark::State &state) {
    view_benchmark(state, large_picture, 1024, 1024, true);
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

BENCHMARK(BM_RenderView_Picture320x200)->MinTime(2.0);
BENCHMARK(BM_RenderView_Picture1024x1024)->MinTime(2.0);
BENCHMARK(BM_DrawView_Picture320x200)->MinTime(2.0);
BENCHMARK(BM_DrawView_Picture1024x1024)->MinTime(2.0);
BENCHMARK(BM_DrawMap)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
