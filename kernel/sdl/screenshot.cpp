// screenshot.cpp -- F12's PNG of the virtual screen, written by hand: an 8-bit palette image
// in stored (uncompressed) deflate blocks needs no image library
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/layer.h"
#include "kernel/display/display.h"
#include "kernel/page_memory.h"
#include "kernel/sdl/sdl.h"

namespace {

// Filled by the first call of crc. Entry 1 is nonzero once filled, so it doubles as the flag for
// that.
uint32_t crc_table[256];

// Takes and returns the raw register: the caller passes in the all-ones start and inverts the
// result, as chunk does.
uint32_t crc(uint32_t c, const uint8_t *p, size_t n) {
    if (crc_table[1] == 0) {
        for (uint32_t i = 0; i < 256; i++) {
            uint32_t v = i;
            // Bits go through low end first, so the polynomial is in its bit-reversed form and the
            // shift is to the right.
            for (int k = 0; k < 8; k++) v = v & 1 ? 0xEDB88320u ^ (v >> 1) : v >> 1;
            crc_table[i] = v;
        }
    }
    for (size_t i = 0; i < n; i++) c = crc_table[(c ^ p[i]) & 255] ^ (c >> 8);
    return c;
}

void put32(std::string &out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 255);
}

// The length counts the data alone, while the CRC covers type and data, hence the joined body. An
// empty chunk such as IEND still carries the CRC of its type.
void chunk(std::string &out, const char *type, const std::string &data) {
    put32(out, uint32_t(data.size()));
    const std::string body = type + data;
    out += body;
    put32(out, crc(0xFFFFFFFFu, reinterpret_cast<const uint8_t *>(body.data()), body.size()) ^
                   0xFFFFFFFFu);
}

} // namespace

std::string sdl_write_png(const std::string &path, const uint8_t *page, int32_t order,
                          const uint8_t *display) {
    std::string rows; // each row: filter type 0, then its indices
    for (int32_t y = 0; y < SCREEN_H; y++) {
        rows += '\0';
        const uint8_t *from = page + (order == -1 ? y : SCREEN_H - 1 - y) * SCREEN_W;
        rows.append(reinterpret_cast<const char *>(from), size_t(SCREEN_W));
    }
    std::string z = "\x78\x01"; // zlib: deflate, 32 KB window, no dictionary
    for (size_t at = 0; at < rows.size(); at += 65535) {
        const size_t n = rows.size() - at < 65535 ? rows.size() - at : 65535;
        z += char(at + n == rows.size() ? 1 : 0); // stored block, final flag
        z += char(n & 255);
        z += char(n >> 8);
        z += char(~n & 255);
        z += char((~n >> 8) & 255);
        z.append(rows, at, n);
    }
    uint32_t a = 1, b = 0; // Adler-32 of the uncompressed rows
    for (const char c : rows) {
        a = (a + uint8_t(c)) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, b << 16 | a);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    put32(header, uint32_t(SCREEN_W));
    put32(header, uint32_t(SCREEN_H));
    header += std::string("\x08\x03\x00\x00\x00", 5); // 8 bits, palette, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "PLTE", std::string(reinterpret_cast<const char *>(display), 768));
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");

    // The file is made under a name of its own that no one could have foreseen, exclusively
    // (mkstemp: a link planted there is never followed), with the usual mode rather than
    // mkstemp's 0600, and renamed into place once whole.
    std::string partial = path + ".XXXXXX";
    const int fd = mkstemp(partial.data());
    if (fd < 0) return std::strerror(errno);
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    size_t done = 0;
    int error = 0;
    while (done < png.size()) {
        const ssize_t n = write(fd, png.data() + done, png.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += size_t(n);
    }
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(partial.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        unlink(partial.c_str());
        return std::strerror(error);
    }
    return "";
}

void sdl_screenshot() {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::string name = std::string("mazewalk-") + stamp + ".png";
    // lstat: a link planted at the name, even one that leads nowhere, takes the name too.
    struct stat st;
    for (int n = 2; lstat(name.c_str(), &st) == 0 && n < 1000; n++)
        name = std::string("mazewalk-") + stamp + "-" + std::to_string(n) + ".png";
    const std::string why =
        sdl_write_png(name, host_address(pages[show_index]), row_order, display_palette);
    if (why.empty())
        std::fprintf(stderr, "mazewalk: screenshot %s\n", name.c_str());
    else
        std::fprintf(stderr, "mazewalk: cannot write the screenshot %s: %s\n", name.c_str(),
                     why.c_str());
}
