// main.cpp -- mazewalk-headless: runs the demo over the in-memory layer from a script of
// window messages and writes its frames as PGM (palette indices) and optionally PNG files.
//
//   mazewalk-headless [--script FILE] [--frames DIR] [--png] [--gif FILE] [--zoom 1|2]
//                     [--bottom-up] [--] [WORD ...]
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
#include <sstream>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "image/image.h"
#include "kernel/headless/headless.h"
#include "tools/headless/notes.h"
#include "tools/headless/walk_gif.h"

namespace {

constexpr int32_t RUN_WITHOUT_SCRIPT = 100000; // presentations before a scriptless run closes
constexpr int32_t MAX_BATCHES = 1000000;       // presentations one script may span

std::string frames_dir;
bool write_png = false;
bool write_gif = false;
ScriptNotes notes;

[[noreturn]] void fail(const std::string &message) {
    std::fprintf(stderr, "mazewalk-headless: %s\n", message.c_str());
    std::exit(2);
}

void usage_error(const std::string &message) {
    fail(message + "\nusage: mazewalk-headless [--script FILE] [--frames DIR] [--png] "
                   "[--gif FILE] [--zoom 1|2] [--bottom-up] [--] [WORD ...] (--help)");
}

// One parsed script line, posted in batch `batch`.
struct Posting {
    int32_t batch;
    bool close;
    uint32_t number, wparam, lparam;
};

// Reads an unsigned decimal number of at most `max`; false for anything else.
bool parse_number(const std::string &word, uint32_t max, uint32_t *out) {
    if (word.empty() || word.size() > 10) return false;
    uint64_t v = 0;
    for (char ch : word) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + uint64_t(ch - '0');
    }
    if (v > max) return false;
    *out = uint32_t(v);
    return true;
}

constexpr uint32_t KEY_PREVIOUS = 1u << 30;   // the key was down before this message
constexpr uint32_t KEY_TRANSITION = 1u << 31; // the key is being released

// Turns the script into postings; exits with status 2 at the first bad line.
std::vector<Posting> parse_script(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read script " + path);
    std::vector<Posting> out;
    int32_t batch = 0;
    uint32_t x = 0, y = 0, buttons = 0;
    bool closed = false;
    std::string line;
    for (int number = 1; std::getline(in, line); number++) {
        if (line.compare(0, 2, "#@") == 0) {
            const std::string why = read_script_note(line, &notes);
            if (!why.empty()) fail(path + ":" + std::to_string(number) + ": " + why + ": " + line);
            continue;
        }
        std::string::size_type hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        auto bad = [&](const std::string &why) {
            fail(path + ":" + std::to_string(number) + ": " + why + ": " + line);
        };
        const std::string &cmd = w[0];
        auto post = [&](uint32_t msg, uint32_t wparam, uint32_t lparam) {
            if (!closed) out.push_back({batch, false, msg, wparam, lparam});
        };
        auto button = [&](uint32_t msg, uint32_t bit, bool down) {
            // A position of its own moves the pointer there without a move message.
            if (w.size() == 3) {
                if (!parse_number(w[1], 65535, &x) || !parse_number(w[2], 65535, &y))
                    bad("expected X, Y in 0..65535");
            } else if (w.size() != 1) {
                bad("takes no arguments or X Y");
            }
            buttons = down ? buttons | bit : buttons & ~bit;
            post(msg, buttons, y << 16 | x);
        };
        if (cmd == "move") {
            if ((w.size() != 3 && w.size() != 4) || !parse_number(w[1], 65535, &x) ||
                !parse_number(w[2], 65535, &y))
                bad("expected move X Y [BUTTONS] with X, Y in 0..65535");
            // The buttons held, when they changed without a button message.
            if (w.size() == 4 && !parse_number(w[3], BUTTON_LEFT | BUTTON_RIGHT, &buttons))
                bad("expected BUTTONS 0..3");
            post(MSG_MOUSEMOVE, buttons, y << 16 | x);
        } else if (cmd == "ldown") {
            button(MSG_LBUTTONDOWN, BUTTON_LEFT, true);
        } else if (cmd == "lup") {
            button(MSG_LBUTTONUP, BUTTON_LEFT, false);
        } else if (cmd == "rdown") {
            button(MSG_RBUTTONDOWN, BUTTON_RIGHT, true);
        } else if (cmd == "rup") {
            button(MSG_RBUTTONUP, BUTTON_RIGHT, false);
        } else if (cmd == "key" || cmd == "keydown" || cmd == "keyrepeat" || cmd == "keyup") {
            uint32_t vk = 0;
            if (w.size() != 2 || !parse_number(w[1], 255, &vk))
                bad("expected a virtual-key code 0..255");
            if (cmd == "key") {
                post(MSG_KEYDOWN, vk, 0);
                post(MSG_KEYUP, vk, KEY_PREVIOUS | KEY_TRANSITION);
            } else if (cmd == "keydown") {
                post(MSG_KEYDOWN, vk, 0);
            } else if (cmd == "keyrepeat") {
                post(MSG_KEYDOWN, vk, KEY_PREVIOUS);
            } else {
                post(MSG_KEYUP, vk, KEY_PREVIOUS | KEY_TRANSITION);
            }
        } else if (cmd == "frame") {
            uint32_t n = 1;
            if (w.size() > 2 || (w.size() == 2 && (!parse_number(w[1], 1000000000, &n) || n < 1)))
                bad("expected frame [N] with N >= 1");
            if (int64_t(batch) + n > MAX_BATCHES)
                bad("a script covers at most " + std::to_string(MAX_BATCHES) + " presentations");
            batch += int32_t(n);
        } else if (cmd == "close") {
            if (w.size() != 1) bad("takes no arguments");
            if (!closed) out.push_back({batch, true, 0, 0, 0});
            closed = true;
        } else {
            bad("unknown command");
        }
    }
    if (in.bad()) fail("cannot read script " + path);
    if (!closed) // the end of the script closes the window
        out.push_back({batch, true, 0, 0, 0});
    return out;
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
        palette[i] = {headless_display[3 * i], headless_display[3 * i + 1],
                      headless_display[3 * i + 2]};
    png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    for (int y = 0; y < SCREEN_H; y++)
        png_write_row(png, const_cast<png_bytep>(frame + y * SCREEN_W));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(f) != 0) write_failed(path);
}

void frame_sink(int32_t k, const uint8_t *frame) {
    if (!frames_dir.empty()) write_pgm(k, frame);
    if (write_png) write_png_frame(k, frame);
    if (write_gif && !walk_gif_frame(frame, headless_display)) fail(walk_gif_error);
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
        } else if (a == "--gif") {
            gif = value();
            if (gif.empty()) usage_error("--gif needs a file");
        } else if (a == "--png") {
            write_png = true;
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
    if (!script.empty()) postings = parse_script(script);
    if (notes.zoom != 0 && !zoom_given) options.zoom = notes.zoom;
    if (notes.row_order != 0 && !rows_given) options.row_order = notes.row_order;
    if (!frames_dir.empty()) {
        // The folder and any missing parents are made, as mkdir -p would.
        std::error_code error;
        std::filesystem::create_directories(frames_dir, error);
        if (!std::filesystem::is_directory(frames_dir))
            fail("cannot create " + frames_dir +
                 (error ? ": " + error.message() : std::string(": not a directory")));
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
    if (!frames_dir.empty() || write_gif) headless_frame_sink = frame_sink;

    const int code = headless_enter(demo_main, int(demo_argv.size()) - 1, demo_argv.data());
    mem_free(&picture_pixels); // the demo's own free is skipped when the window closes early
    if (write_gif && !walk_gif_close()) fail(walk_gif_error);
    return code;
}
