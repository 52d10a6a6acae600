// main.cpp -- the program's entry on the page: the pages, test mode, the demo, picture checks
#include <cstdio>
#include <cstring>
#include <string>

#include "demo/demo.h"
#include "image/image.h"
#include "image/photo.h"
#include "kernel/layer.h"
#include "kernel/web/library.h"
#include "kernel/web/web.h"
#include "kernel/display/walk_gif.h"

// Set once the program runs in this instance: the picture check is then refused, as the
// demo's own decode may be suspended at one of its presentations.
static bool program_started = false;

// The page passes its arguments: "--script NAME" to play a script, "--gif FILE" for the
// walk's GIF, "--note WORD" for the recording's picture note, then at most the picture.
int main(int argc, char **argv) {
    program_started = true;
    web_open();
    int first = 1;
    const char *note = nullptr;
    while (first + 1 < argc && argv[first][0] == '-' && argv[first][1] == '-') {
        const char *option = argv[first], *value = argv[first + 1];
        if (std::strcmp(option, "--script") == 0) {
            if (!web_script_load(value)) return 2;
            web_scripted = 1;
        } else if (std::strcmp(option, "--gif") == 0) {
            if (walk_gif_open(value)) {
                web_gif = 1;
                web_gif_path = value;
            } else if (walk_gif_available)
                std::fprintf(stderr, "mazewalk: %s\n", walk_gif_error.c_str());
        } else if (std::strcmp(option, "--note") == 0) {
            note = value;
        } else {
            break;
        }
        first += 2;
    }
    web_record_start(note);
    // The demo's argument 0 is empty; the picture's name follows when the page gave one.
    static char no_name[] = "";
    char *demo_argv[3] = {no_name, nullptr, nullptr};
    int demo_argc = 1;
    if (first < argc) demo_argv[demo_argc++] = argv[first];
    demo_main(demo_argc, demo_argv);
    close_window(); // the demo closes the window itself; this covers a plain return
}

// The shut-down never returns here, so the picture and the decoder's blocks are freed from it.
void web_release_program() {
    demo_release();
}

// The size the picture's header declares, where the decoder finds it: a raw picture's first
// four bytes, a GIF's first image descriptor (after the global colour table, the image
// separator among the next 100 bytes). False when the file ends first, which the decoder
// reports itself.
static bool declared_extent(const char *path, int64_t *w, int64_t *h) {
    uint8_t f[13 + 768 + 110];
    FILE *in = std::fopen(path, "rb");
    if (in == nullptr) return false;
    const size_t n = std::fread(f, 1, sizeof f, in);
    std::fclose(in);
    if (!picture_is_gif_name(path)) {
        if (n < 4) return false;
        *w = f[0] << 8 | f[1];
        *h = f[2] << 8 | f[3];
        return true;
    }
    if (n < 13) return false;
    size_t at = 13 + ((f[10] & 0x80) ? 3 * (size_t(2) << (f[10] & 7)) : 0);
    const size_t end = at + 100 < n ? at + 100 : n;
    while (at < end && f[at] != ',') at++;
    if (at >= end || n - at < 10) return false;
    *w = f[at + 5] | int64_t(f[at + 6]) << 8;
    *h = f[at + 7] | int64_t(f[at + 8]) << 8;
    return true;
}

const char *const web_limit_note = " (the most the page takes)";

static std::string verdict; // the page reads it before it calls again

const char *web_check_picture(const char *path) {
    if (program_started) return "the picture check needs an instance that is not walking";
    // The converter's pixel limit, before anything is decoded.
    int64_t w, h;
    if (declared_extent(path, &w, &h) && w * h > PHOTO_MAX_PIXELS) {
        verdict = std::to_string(w) + " x " + std::to_string(h) +
                  " pixels, more than the limit of " + std::to_string(PHOTO_MAX_PIXELS) +
                  web_limit_note;
        return verdict.c_str();
    }
    uint8_t palette[768];
    int32_t width = 0, height = 0;
    uint8_t *pixels = picture_load(path, palette, &width, &height, 0);
    if (pixels == nullptr && picture_is_gif_name(path))
        return gif_message[0] ? gif_message : "cannot read the GIF file";
    if (pixels == nullptr)
        return "not a raw picture: too short for its width and height, or too large";
    mem_free(&pixels);
    return "";
}
