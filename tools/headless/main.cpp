// main.cpp -- mazewalk-headless: runs the demo over the in-memory layer from a script of
// window messages and writes its frames as PGM (palette indices) and optionally PNG files.
//
//   mazewalk-headless [--script FILE] [--frames DIR] [--png] [--gif FILE] [--digests FILE]
//                     [--zoom 1|2] [--bottom-up] [--] [WORD ...]
//
// The WORDs are the demo's command line (argv[0] is ""). Presentation k delivers script batch
// k, then paints frame k. Exit status 0 after the shut-down, 2 for unusable options or a
// script that cannot be read or has a bad line.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/version.h"
#include "demo/demo.h"
#include "kernel/headless/headless.h"
#include "tools/headless/notes.h"
#include "tools/headless/script.h"
#include "tools/headless/walk_gif.h"

namespace {

constexpr int32_t RUN_WITHOUT_SCRIPT = 100000; // presentations before a scriptless run closes

std::string frames_dir;
bool write_png = false;
bool write_gif = false;
ScriptNotes notes;
std::FILE *digests = nullptr;
std::string digests_path;

[[noreturn]] void fail(const std::string &message) {
    std::fprintf(stderr, "mazewalk-headless: %s\n", message.c_str());
    std::exit(2);
}

void usage_error(const std::string &message) {
    fail(message + "\nusage: mazewalk-headless [--script FILE] [--frames DIR] [--png] "
                   "[--gif FILE] [--digests FILE] [--zoom 1|2] [--bottom-up] [--] [WORD ...] "
                   "(--help)");
}

// Turns the script into postings; exits with status 2 at the first bad line.
std::vector<Posting> read_script(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<Posting> postings;
    std::string error;
    if (!parse_script(in, path, &postings, &error, &notes)) fail(error);
    return postings;
}

std::string frame_path(int32_t k, const char *extension) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.%s", int(k), extension);
    return frames_dir + name;
}

void write_failed(const std::string &path) {
    fail("cannot write " + path);
}

// Binary PGM of the palette indices, top row first.
void write_pgm(int32_t k, const uint8_t *frame) {
    const std::string path = frame_path(k, "pgm");
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) write_failed(path);
    std::fprintf(f, "P5\n%d %d\n255\n", SCREEN_W, SCREEN_H);
    size_t written = std::fwrite(frame, 1, size_t(PAGE_BYTES), f);
    if (std::fclose(f) != 0 || written != size_t(PAGE_BYTES)) write_failed(path);
}

// The frame through the display palette, as an 8-bit palette PNG.
void write_png_frame(int32_t k, const uint8_t *frame) {
    const std::string path = frame_path(k, "png");
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) write_failed(path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        write_failed(path);
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, SCREEN_W, SCREEN_H, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    for (int i = 0; i < 256; i++)
        palette[i] = {display_palette[3 * i], display_palette[3 * i + 1],
                      display_palette[3 * i + 2]};
    png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    for (int y = 0; y < SCREEN_H; y++)
        png_write_row(png, const_cast<png_bytep>(frame + y * SCREEN_W));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(f) != 0) write_failed(path);
}

// One line per frame: "k digest" (frame_digest, kernel/display/display.h).
void write_digest(int32_t k, const uint8_t *frame) {
    const uint64_t h = frame_digest(frame, display_palette);
    if (std::fprintf(digests, "%06d %016llx\n", int(k), (unsigned long long)h) < 0)
        write_failed(digests_path);
}

void frame_sink(int32_t k, const uint8_t *frame) {
    if (!frames_dir.empty()) write_pgm(k, frame);
    if (write_png) write_png_frame(k, frame);
    if (digests != nullptr) write_digest(k, frame);
    if (write_gif && !walk_gif_frame(frame, display_palette)) fail(walk_gif_error);
}

} // namespace

int main(int argc, char **argv) {
    std::string script, gif;
    HeadlessOptions options;
    bool zoom_given = false, rows_given = false;
    int i = 1;
    for (; i < argc; i++) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage_error(a + " needs a value");
            return argv[++i];
        };
        if (a == "--") {
            i++;
            break;
        } else if (a == "--script") {
            script = value();
            if (script.empty()) usage_error("--script needs a file");
        } else if (a == "--frames") {
            frames_dir = value();
            if (frames_dir.empty()) usage_error("--frames needs a directory");
        } else if (a == "--help" || a == "-h") {
            std::fputs(runner_usage, stdout);
            return 0;
        } else if (a == "--version") {
            std::fputs("mazewalk-headless " MAZEWALK_VERSION "\n", stdout);
            return 0;
        } else if (a == "--gif") {
            gif = value();
            if (gif.empty()) usage_error("--gif needs a file");
        } else if (a == "--png") {
            write_png = true;
        } else if (a == "--digests") {
            digests_path = value();
            if (digests_path.empty()) usage_error("--digests needs a file");
        } else if (a == "--zoom") {
            const std::string z = value();
            if (z != "1" && z != "2") usage_error("--zoom takes 1 or 2");
            options.zoom = z[0] - '0';
            zoom_given = true;
        } else if (a == "--bottom-up") {
            options.row_order = +1;
            rows_given = true;
        } else if (a.size() > 1 && a[0] == '-') {
            usage_error("unknown option " + a);
        } else {
            break; // the first word of the demo's command line
        }
    }
    if (write_png && frames_dir.empty()) usage_error("--png needs --frames DIR");
    std::vector<Posting> postings;
    if (!script.empty()) postings = read_script(script);
    if (notes.zoom != 0 && !zoom_given) options.zoom = notes.zoom;
    if (notes.row_order != 0 && !rows_given) options.row_order = notes.row_order;
    if (!frames_dir.empty()) {
        // The folder and any missing parents are made, as mkdir -p would.
        // The error-code forms throw nothing for a name too long, a parent that may not be
        // searched or a symlink loop: each ends here as a folder that cannot be made.
        std::error_code error, checked;
        std::filesystem::create_directories(frames_dir, error);
        if (!std::filesystem::is_directory(frames_dir, checked))
            fail("cannot create " + frames_dir +
                 (error     ? ": " + error.message()
                  : checked ? ": " + checked.message()
                            : std::string(": not a directory")));
    }
    if (!digests_path.empty()) {
        digests = std::fopen(digests_path.c_str(), "w");
        if (digests == nullptr) fail("cannot write " + digests_path);
    }

    // The demo's command line: argv[0] is empty, the words follow.
    std::vector<char *> demo_argv;
    static char empty_name[] = "";
    demo_argv.push_back(empty_name);
    for (; i < argc; i++) demo_argv.push_back(argv[i]);
    if (demo_argv.size() == 1 && notes.has_picture) demo_argv.push_back(&notes.picture[0]);
    demo_argv.push_back(nullptr);
    if (!gif.empty()) {
        if (!walk_gif_open(gif)) fail(walk_gif_error);
        write_gif = true;
    }

    headless_open(options);
    for (const Posting &p : postings) {
        if (p.close)
            headless_post_close(p.batch);
        else
            headless_post(p.batch, p.number, p.wparam, p.lparam);
    }
    if (script.empty()) headless_set_presentation_limit(RUN_WITHOUT_SCRIPT);
    if (!frames_dir.empty() || digests != nullptr || write_gif) headless_frame_sink = frame_sink;

    const int code = headless_enter(demo_main, int(demo_argv.size()) - 1, demo_argv.data());
    demo_release(); // the demo's own free is skipped when the window closes early
    if (digests != nullptr && std::fclose(digests) != 0) write_failed(digests_path);
    if (write_gif && !walk_gif_close()) fail(walk_gif_error);
    return code;
}
