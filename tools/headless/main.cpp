// main.cpp -- mazewalk-headless: runs the demo over the in-memory layer from a script of
// window messages and writes its frames as PGM (palette indices) and optionally PNG files.
//
//   mazewalk-headless [--script FILE] [--frames DIR] [--png] [--gif FILE] [--max-gif-bytes N]
//                     [--digests FILE] [--zoom 1|2] [--bottom-up] [--] [WORD ...]
//
// The WORDs are the demo's command line (argv[0] is ""). Presentation k delivers script batch
// k, then paints frame k. Exit status 0 after the shut-down; 1 when the picture was not found
// or not loaded; 2 for unusable options or a script that cannot be read or has a bad line.
#include <png.h>

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/version.h"
#include "demo/demo.h"
#include "kernel/headless/headless.h"
#include "kernel/posix/lookup.h"
#include "script/script.h"
#include "tools/headless/usage.h"
#include "kernel/display/walk_gif.h"

namespace {

constexpr int32_t RUN_WITHOUT_SCRIPT = 100000; // presentations before a scriptless run closes
// The GIF's bound unless --max-gif-bytes sets another: half a page a frame for an hour at 60
// frames a second. A walk that turns all the time takes about a third of a page a frame.
constexpr int64_t GIF_DEFAULT_LIMIT = int64_t(PAGE_BYTES) / 2 * 60 * 3600;
int64_t gif_limit = GIF_DEFAULT_LIMIT;

std::string frames_dir;
bool write_png = false;
bool write_gif = false;
ScriptNotes notes;
std::FILE *digests = nullptr;
std::string digests_path;

// Messages quote names and words from outside through printable (q), so that no byte of them
// reaches the terminal as a control.
std::string q(const std::string &text) {
    return printable(text);
}

// Status 2 for what is wrong before the run (options, the script, an output that cannot be
// made), 1 for a write that fails during it. A GIF not yet complete is removed on the way out
// (walk_gif_discard, registered when it is opened).
[[noreturn]] void fail(const std::string &message, int status = 2) {
    std::fprintf(stderr, "mazewalk-headless: %s\n", message.c_str());
    std::exit(status);
}

void usage_error(const std::string &message) {
    std::fprintf(stderr, "mazewalk-headless: %s\n", message.c_str());
    fail("usage: mazewalk-headless [--script FILE] [--frames DIR] [--png] [--gif FILE] "
         "[--max-gif-bytes N] [--digests FILE] [--zoom 1|2] [--bottom-up] [--] [WORD ...] "
         "(--help)");
}

// The script is read twice as a stream: first every line is checked and the notes are taken,
// then the replay reads it batch by batch as the presentations come, so that no script is too
// long and none costs memory by its length. A pipe or a device cannot be read twice: what the
// check read of it is kept in memory for the replay.
std::ifstream replay_file;
std::istringstream piped;
bool is_piped = false;
ScriptReader replay;

// A stream buffer that hands on what it reads from another and keeps a copy, of at most
// SCRIPT_KEPT_MAX bytes: past them it ends the stream and says so in `full`.
class KeepingBuffer : public std::streambuf {
public:
    explicit KeepingBuffer(std::streambuf *from) : from_(from) {}
    std::string kept;
    bool full = false;

protected:
    int_type underflow() override {
        if (kept.size() == SCRIPT_KEPT_MAX) {
            full = !traits_type::eq_int_type(from_->sgetc(), traits_type::eof());
            return traits_type::eof();
        }
        return from_->sgetc();
    }
    int_type uflow() override {
        if (traits_type::eq_int_type(underflow(), traits_type::eof())) return traits_type::eof();
        const int_type c = from_->sbumpc();
        if (!traits_type::eq_int_type(c, traits_type::eof())) kept.push_back(char(c));
        return c;
    }

private:
    std::streambuf *from_;
};

void check_script(const std::string &path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        fail("cannot read the script " + q(path) + ": " + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) fail("cannot read the script " + q(path) + ": it is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read the script " + q(path) + ": " + std::strerror(errno));
    is_piped = !S_ISREG(st.st_mode);
    KeepingBuffer keeping(in.rdbuf());
    std::istream kept(&keeping);
    std::string error, cut;
    const bool checked = script_check(is_piped ? kept : in, path, &notes, &error, &cut);
    if (keeping.full)
        fail("the script " + q(path) + " cannot be read twice (not a regular file), and only " +
             std::to_string(SCRIPT_KEPT_MAX) + " bytes of it are kept; write it to a file first");
    if (!checked) fail(error);
    if (is_piped) piped.str(keeping.kept);
    // A recording whose writing failed mid-line replays up to its last whole line.
    if (!cut.empty()) std::fprintf(stderr, "mazewalk-headless: %s\n", cut.c_str());
}

// The layer's batch source: posts what the script holds for presentation k.
void feed_batch(int32_t k) {
    Posting p;
    std::string error;
    int got;
    while ((got = script_batch_next(&replay, k, &p, &error)) == 1) {
        if (p.close)
            headless_post_close(k);
        else
            headless_post(k, p.number, p.wparam, p.lparam);
    }
    if (got < 0) fail(error); // the file changed since it was checked
}

std::string frame_path(int32_t k, const char *extension) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.%s", int(k), extension);
    return frames_dir + name;
}

// True when `path` is a file the frames folder gets: DIR/frame-NNNNNN.pgm (or .png with
// --png).
bool is_frame_file(const std::string &path) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    if (name.size() != 16 || name.compare(0, 6, "frame-") != 0) return false;
    for (size_t i = 6; i < 12; i++)
        if (name[i] < '0' || name[i] > '9') return false;
    const std::string extension = name.substr(12);
    return (extension == ".pgm" || (write_png && extension == ".png")) &&
           same_file(folder, frames_dir);
}

void write_failed(const std::string &path) {
    const int error = errno;
    fail("cannot write " + q(path) + (error != 0 ? std::string(": ") + std::strerror(error) : ""),
         1);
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

// The GIF's bound was passed, or a write of it failed: the GIF is removed.
[[noreturn]] void gif_failed() {
    fail(q(walk_gif_error) + (walk_gif_limit_passed ? " (--max-gif-bytes raises it)" : ""), 1);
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
    if (write_gif && !walk_gif_frame(frame, display_palette)) gif_failed();
}

} // namespace

int main(int argc, char **argv) {
    lookup_set_program(argv[0]);
    // With a file-size limit a write past it fails with EFBIG, which is reported, instead of
    // ending the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    std::string script, gif;
    HeadlessOptions options;
    bool zoom_given = false, rows_given = false;
    int i = 1;
    for (; i < argc; i++) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage_error(q(a) + " needs a value");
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
        } else if (a == "--max-gif-bytes") {
            const std::string n = value();
            const char *end = n.data() + n.size();
            const std::from_chars_result r = std::from_chars(n.data(), end, gif_limit);
            if (n.empty() || n[0] < '0' || n[0] > '9' || r.ptr != end || r.ec != std::errc() ||
                gif_limit < 1)
                usage_error("--max-gif-bytes needs a number of bytes, 1 or more");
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
            usage_error("unknown option " + q(a));
        } else {
            break; // the first word of the demo's command line
        }
    }
    if (write_png && frames_dir.empty()) usage_error("--png needs --frames DIR");
    if (!script.empty()) check_script(script);
    if (notes.zoom != 0 && !zoom_given) options.zoom = notes.zoom;
    if (notes.row_order != 0 && !rows_given) options.row_order = notes.row_order;
    // The demo's command line: argv[0] is empty, the words follow. Without a word of its own the
    // run takes the recording's picture, and a default name (the recording's or none) is looked
    // for in every folder of the lookup, as the window program does.
    std::vector<char *> demo_argv;
    static char empty_name[] = "";
    demo_argv.push_back(empty_name);
    for (; i < argc; i++) demo_argv.push_back(argv[i]);
    // The path the demo reads the picture from, for the check of the outputs below.
    std::string picture, path, handed;
    if (demo_argv.size() == 2) {
        picture = demo_argv[1];
        path = picture_path(picture);
        handed = place_picture(picture, path);
        demo_argv[1] = &handed[0];
    } else if (demo_argv.size() == 1 && notes.has_picture) {
        // A note names a picture, not a place: only its own name is looked for, here, beside
        // the recording and, for a default name, where the defaults are.
        picture = own_name(notes.picture);
        const std::vector<std::string> folders = note_folders(picture, script);
        path = find_in_folders(picture, folders);
        if (path.empty()) {
            std::fprintf(stderr,
                         "mazewalk-headless: %s: the recording's picture is not here (looked in "
                         "%s); give the picture as the last word\n",
                         printable(picture).c_str(), printable(folders_text(folders)).c_str());
            return 1;
        }
        handed = place_picture(picture, picture_path(path));
        demo_argv.push_back(&handed[0]);
    } else if (place_default_picture(&picture, &path)) {
        demo_argv = {empty_name, &picture[0]};
    }
    demo_argv.push_back(nullptr);

    // Every output is made before the inputs are read: one that is an input would destroy it.
    struct Input {
        const char *what;
        std::string path;
    };
    std::vector<Input> inputs{{"the picture", picture_path(path)}};
    if (!script.empty()) inputs.push_back({"the script", script});
    for (const Input &in : inputs) {
        if (in.path.empty()) continue;
        auto refuse = [&](const std::string &output) {
            fail(output + " is " + in.what + " " + q(in.path) + "; give it another name");
        };
        if (!gif.empty() && same_file(gif, in.path)) refuse("--gif " + q(gif));
        if (!digests_path.empty() && same_file(digests_path, in.path))
            refuse("--digests " + q(digests_path));
        if (!frames_dir.empty() && is_frame_file(in.path)) refuse("--frames " + q(frames_dir));
    }
    if (!frames_dir.empty()) {
        // The folder and any missing parents are made, as mkdir -p would.
        // The error-code forms throw nothing for a name too long, a parent that may not be
        // searched or a symlink loop: each ends here as a folder that cannot be made.
        std::error_code error, checked;
        std::filesystem::create_directories(frames_dir, error);
        if (!std::filesystem::is_directory(frames_dir, checked))
            fail("cannot create " + q(frames_dir) +
                 (error     ? ": " + error.message()
                  : checked ? ": " + checked.message()
                            : std::string(": not a directory")));
    }
    if (!digests_path.empty()) {
        digests = std::fopen(digests_path.c_str(), "w");
        if (digests == nullptr) fail("cannot write " + q(digests_path));
    }

    if (!gif.empty()) {
        walk_gif_limit = gif_limit;
        if (!walk_gif_open(gif)) fail(q(walk_gif_error));
        std::atexit(walk_gif_discard);
        write_gif = true;
    }

    // The sinks only read each frame during the paint: no copy of it is kept.
    options.keep_frame = 0;
    headless_open(options);
    if (!script.empty()) {
        if (!is_piped) replay_file.open(script, std::ios::binary);
        script_reader_start(&replay, is_piped ? static_cast<std::istream &>(piped) : replay_file,
                            script, nullptr);
        headless_batch_source = feed_batch;
    } else {
        headless_set_presentation_limit(RUN_WITHOUT_SCRIPT);
    }
    if (!frames_dir.empty() || digests != nullptr || write_gif) headless_frame_sink = frame_sink;

    console_keep();
    int code = headless_enter(demo_main, int(demo_argv.size()) - 1, demo_argv.data());
    demo_release(); // the demo's own free is skipped when the window closes early
    if (picture_report("mazewalk-headless", picture)) code = 1;
    if (digests != nullptr && std::fclose(digests) != 0) write_failed(digests_path);
    if (write_gif && !walk_gif_close()) gif_failed();
    return code;
}
