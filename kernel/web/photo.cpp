// photo.cpp -- the page's photo conversion: the desktop converter's reader, fitting and
// quantizer (image/photo.cpp) over a file in the instance's file system
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "kernel/web/web.h"
#include "image/photo.h"

// The instance's message buffer: the page reads it before it calls again.
static std::string verdict;

const char *web_convert_photo(const char *path, const char *name, const char *mur_path) {
    verdict.clear();
    try {
        const std::vector<uint8_t> file = photo_read_file(path, name);
        const Picture p = photo_for_walk(name, file, PHOTO_MAX_PIXELS, PHOTO_FIT_SIDE);
        const std::vector<uint8_t> raw = picture_raw_bytes(p);
        FILE *out = std::fopen(mur_path, "wb");
        const bool written = out && std::fwrite(raw.data(), 1, raw.size(), out) == raw.size();
        const bool closed = out && std::fclose(out) == 0;
        if (!written || !closed) throw Failure{std::string(name) + ": cannot keep it"};
    } catch (const Failure &failure) {
        verdict = failure.message;
        // The page has no options to raise the converter's limits (pixels, decoder memory):
        // it names the limit as its own.
        for (const char *option : {" (--max-pixels raises it)", " (--max-memory raises it)"}) {
            const size_t n = std::strlen(option);
            if (verdict.size() >= n && verdict.compare(verdict.size() - n, n, option) == 0)
                verdict.replace(verdict.size() - n, n, web_limit_note);
        }
    } catch (const std::bad_alloc &) {
        verdict = std::string(name) + ": not enough memory";
    }
    return verdict.c_str();
}
