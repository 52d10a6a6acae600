// make_texture.cpp -- make-texture: draws the default wall picture, a framed brick panel
//
// Usage: make-texture OUT.mur. Writes a 320 x 200 raw picture (big-endian width and height,
// 768-byte palette, pixels). The output depends on nothing but this file: integer hashing
// stands in for random numbers, so every build writes the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "config/version.h"

namespace {

constexpr int W = 320;
constexpr int H = 200;

// Palette layout: 0 black, 255 white, and four shade ramps in between, dark to light. The
// kernel fills its mouse cursor with index 200, so that entry is a light grey of its own and
// the cursor shows as a pale arrow over the dark view.
struct Ramp {
    int first;
    int count;
    double dark[3];
    double light[3];
};
constexpr Ramp BRICK_RED = {1, 72, {38, 12, 8}, {214, 118, 84}};
constexpr Ramp BRICK_TAN = {73, 64, {44, 24, 12}, {226, 168, 112}};
constexpr Ramp MORTAR = {137, 56, {40, 38, 34}, {206, 200, 186}};
constexpr Ramp FRAME = {201, 54, {18, 20, 26}, {170, 172, 180}};

constexpr int CURSOR_FILL = 200;

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// 0..1 from the hash.
double unit(uint32_t x, uint32_t y, uint32_t seed) {
    return (hash(x, y, seed) & 0xffff) / 65535.0;
}

// Smooth value noise on a grid of `cell` pixels, 0..1.
double value_noise(double x, double y, double cell, uint32_t seed) {
    double gx = x / cell, gy = y / cell;
    int ix = int(std::floor(gx)), iy = int(std::floor(gy));
    double fx = gx - ix, fy = gy - iy;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    double a = unit(ix, iy, seed), b = unit(ix + 1, iy, seed);
    double c = unit(ix, iy + 1, seed), d = unit(ix + 1, iy + 1, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

double fractal(double x, double y, uint32_t seed) {
    return 0.5 * value_noise(x, y, 16, seed) + 0.3 * value_noise(x, y, 6, seed + 1) +
           0.2 * value_noise(x, y, 2.5, seed + 2);
}

double clamp01(double v) {
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

uint8_t shade(const Ramp &r, double t) {
    int i = int(std::lround(clamp01(t) * (r.count - 1)));
    return uint8_t(r.first + i);
}

// The panel: a bevelled stone frame around courses of bricks in running bond.
constexpr int FRAME_W = 9;   // frame thickness in pixels
constexpr int COURSE_H = 26; // one brick course, mortar included: 7 fill the panel
constexpr int BRICK_L = 50;  // one brick, mortar included
constexpr int MORTAR_W = 3;  // joint width

uint8_t frame_pixel(int x, int y) {
    // Distance to the outer and inner edges decides the bevel: lit from the top left.
    int d_left = x, d_top = y, d_right = W - 1 - x, d_bottom = H - 1 - y;
    int d = std::min(std::min(d_left, d_right), std::min(d_top, d_bottom));
    double t = 0.45 + 0.25 * (fractal(x, y, 91) - 0.5);
    bool lit = d == d_left || d == d_top;
    if (d < 2)
        t = lit ? 0.95 : 0.12; // outer rim
    else if (d >= FRAME_W - 2)
        t = lit ? 0.18 : 0.85; // inner rim, catching the light the other way
    else
        t += lit ? 0.12 : -0.12;
    if (d == FRAME_W / 2 && (x % 40 == 20 || y % 40 == 20)) // rivets
        t = 0.98;
    return shade(FRAME, t);
}

uint8_t wall_pixel(int x, int y) {
    int ix = x - FRAME_W, iy = y - FRAME_W;
    int course = iy / COURSE_H;
    int cy = iy % COURSE_H;
    int offset = (course % 2) * (BRICK_L / 2) + 13;
    int bx = (ix + offset) / BRICK_L;
    int cx = (ix + offset) % BRICK_L;
    bool joint = cy < MORTAR_W || cx < MORTAR_W;
    if (joint) {
        // Mortar lies a little back: darker right under a brick and left of one.
        double t = 0.55 + 0.3 * (fractal(x, y, 7) - 0.5);
        if (cy < MORTAR_W && cy == MORTAR_W - 1) t -= 0.12;
        if (cx < MORTAR_W && cx == MORTAR_W - 1 && cy >= MORTAR_W) t -= 0.08;
        if (cy == 0) t -= 0.2; // shadow cast by the brick above
        return shade(MORTAR, t);
    }
    // A brick: its own tone and ramp, grain, chips, and a bevel lit from the top left.
    uint32_t id = hash(bx, course, 3);
    const Ramp &ramp = (id & 7) < 5 ? BRICK_RED : BRICK_TAN;
    double tone = 0.50 + 0.22 * (((id >> 8) & 255) / 255.0 - 0.5);
    double t = tone + 0.32 * (fractal(x + 37 * bx, y + 11 * course, 17) - 0.5);
    int u = cx - MORTAR_W, v = cy - MORTAR_W;
    int bw = BRICK_L - MORTAR_W, bh = COURSE_H - MORTAR_W;
    if (v < 2 || u < 2) t += 0.18;
    if (v >= bh - 2 || u >= bw - 2) t -= 0.2;
    if (unit(x, y, 29) < 0.025) // small pits
        t -= 0.22;
    return shade(ramp, t);
}

void make_palette(uint8_t *pal) {
    for (int i = 0; i < 768; i++) pal[i] = 0;
    pal[765] = pal[766] = pal[767] = 255;
    pal[3 * CURSOR_FILL] = pal[3 * CURSOR_FILL + 1] = pal[3 * CURSOR_FILL + 2] = 232;
    for (const Ramp *r : {&BRICK_RED, &BRICK_TAN, &MORTAR, &FRAME}) {
        for (int i = 0; i < r->count; i++) {
            double t = std::pow(i / double(r->count - 1), 0.9);
            for (int c = 0; c < 3; c++)
                pal[3 * (r->first + i) + c] =
                    uint8_t(std::lround(r->dark[c] + (r->light[c] - r->dark[c]) * t));
        }
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(
            "usage: make-texture OUT.mur\n\n"
            "Writes the default wall picture, a framed brick panel of 320 x 200 pixels, as a\n"
            "raw picture. The same bytes at every run.\n\n"
            "  --help      shows this text\n"
            "  --version   shows the version\n",
            stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("make-texture " MAZEWALK_VERSION "\n", stdout);
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: make-texture OUT.mur (make-texture --help)\n");
        return 2;
    }
    std::vector<uint8_t> out(4 + 768 + W * H);
    out[0] = W >> 8;
    out[1] = W & 255;
    out[2] = H >> 8;
    out[3] = H & 255;
    make_palette(&out[4]);
    uint8_t *pixels = &out[772];
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            bool frame = x < FRAME_W || y < FRAME_W || x >= W - FRAME_W || y >= H - FRAME_W;
            pixels[y * W + x] = frame ? frame_pixel(x, y) : wall_pixel(x, y);
        }
    std::FILE *f = std::fopen(argv[1], "wb");
    if (f == nullptr || std::fwrite(out.data(), 1, out.size(), f) != out.size()) {
        std::fprintf(stderr, "make-texture: cannot write %s\n", argv[1]);
        if (f) std::fclose(f);
        return 1;
    }
    return std::fclose(f) == 0 ? 0 : 1;
}
