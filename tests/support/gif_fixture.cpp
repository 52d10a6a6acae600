// gif_fixture.cpp -- GIF87a fixture builders and temporary files for the tests
#include "tests/support/gif_fixture.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

#include <gtest/gtest.h>

// Builds small GIF files in memory and runs the loader on them. make_gif turns pixels into LZW
// codes, after reordering the rows if interlaced, and make_gif_codes packs codes into bytes, cuts
// them into sub-blocks and frames them with header, descriptor and trailer. A test can enter at
// either level, so it may also supply its own code sequence. lzw_codes and pack_codes must number
// new codes alike, both from clear + 2. decode_bytes writes the bytes to a temporary file, loads
// it and copies the result.
static void put16(Bytes &b, int v) {
    // Low byte first, as GIF stores its numbers: 320 becomes 64, 1.
    b.push_back(uint8_t(v & 255));
    b.push_back(uint8_t((v >> 8) & 255));
}

Bytes gif_header(int width, int height, int colours, const char *signature) {
    // Six characters are read without looking for a terminator, so the signature must have at
    // least six.
    Bytes b(signature, signature + 6);
    put16(b, width);
    put16(b, height);
    // The smallest width, at least 1, whose power of two covers the colours. The header stores it
    // less one: 256 colours give 8 bits and the byte 0x87.
    int bits = 1;
    while ((1 << bits) < colours) bits++;
    b.push_back(uint8_t(colours > 0 ? 0x80 | (bits - 1) : 0));
    b.push_back(0); // background
    b.push_back(0); // reserved
    for (int k = 0; k < colours; k++) {
        b.push_back(uint8_t(k));
        b.push_back(uint8_t(255 - k));
        b.push_back(uint8_t(k * 7));
    }
    return b;
}

Bytes image_descriptor(int width, int height, int flags, int code_size) {
    Bytes b{','};
    put16(b, 0);
    put16(b, 0);
    put16(b, width);
    put16(b, height);
    b.push_back(uint8_t(flags));
    // Follows the flags directly: no local colour table is written, even if the flags announce
    // one.
    b.push_back(uint8_t(code_size));
    return b;
}

Bytes sub_blocks(const Bytes &data, bool terminator) {
    Bytes b;
    for (size_t i = 0; i < data.size(); i += 255) {
        // A length is 1 to 255, so a 0 appears only as the terminator; 600 bytes become blocks of
        // 255, 255 and 90.
        size_t n = std::min<size_t>(255, data.size() - i);
        b.push_back(uint8_t(n));
        b.insert(b.end(), data.begin() + i, data.begin() + i + n);
    }
    if (terminator) b.push_back(0);
    return b;
}

Bytes pack_codes(const std::vector<int> &codes, int code_size) {
    const int clear = 1 << code_size, first_free = clear + 2;
    int width = code_size + 1, next_free = first_free;
    bool after_clear = true; // the first code, and the one after a clear, defines nothing
    Bytes out;
    uint64_t acc = 0;
    int bits = 0;
    for (int code : codes) {
        // Fewer than 8 bits are left over from earlier codes, and the new code goes above them.
        acc |= uint64_t(code & ((1 << width) - 1)) << bits;
        bits += width;
        while (bits >= 8) {
            out.push_back(uint8_t(acc & 255));
            acc >>= 8;
            bits -= 8;
        }
        // The clear code itself has already gone out at the old width; the reset counts from the
        // next code.
        if (code == clear) {
            width = code_size + 1;
            next_free = first_free;
            after_clear = true;
        } else if (after_clear) {
            after_clear = false;
        } else if (next_free < 4096) {
            next_free++;
            // With code size 2, codes start at 3 bits and next_free at 6. After a clear, the
            // second and third codes raise it to 8, so the fourth is written with 4 bits.
            if (next_free >= (1 << width) && width < 12) width++;
        }
    }
    // The unused high bits of the last byte stay 0.
    if (bits > 0) out.push_back(uint8_t(acc & 255));
    return out;
}

std::vector<int> lzw_codes(const Bytes &pixels, int code_size, EncodeOptions options) {
    const int clear = 1 << code_size, end = clear + 1;
    std::vector<int> codes{clear};
    // Maps a string's code and the pixel after it to the code of the longer string. Pixels must be
    // below clear, or they would be taken for control codes. At code size 2, pixels 1, 1, 1 give
    // 4, 1, 6, 5.
    std::map<std::pair<int, int>, int> table;
    int next = end + 1;
    int current = -1;
    for (uint8_t p : pixels) {
        if (current < 0) {
            current = p;
            continue;
        }
        auto found = table.find({current, p});
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        codes.push_back(current);
        if (next < 4096) {
            table[{current, p}] = next++;
        } else if (options.clear_when_full) {
            // The string before p is already written and p starts the next one, so no pixel is
            // lost at the clear. Without the option the full table stays in use.
            codes.push_back(clear);
            table.clear();
            next = end + 1;
        }
        current = p;
    }
    if (current >= 0) codes.push_back(current);
    if (options.end_code) codes.push_back(end);
    return codes;
}

Bytes interlace_rows(const Bytes &pixels, int width, int height) {
    Bytes out;
    // For ten rows the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; pass++)
        for (int row = start[pass]; row < height; row += step[pass])
            out.insert(out.end(), pixels.begin() + size_t(row) * width,
                       pixels.begin() + size_t(row + 1) * width);
    return out;
}

Bytes make_gif_codes(int width, int height, int colours, const std::vector<int> &codes,
                     int code_size, int image_flags) {
    Bytes b = gif_header(width, height, colours);
    Bytes d = image_descriptor(width, height, image_flags, code_size);
    b.insert(b.end(), d.begin(), d.end());
    Bytes raster = sub_blocks(pack_codes(codes, code_size));
    b.insert(b.end(), raster.begin(), raster.end());
    b.push_back(';');
    return b;
}

Bytes make_gif(int width, int height, int colours, const Bytes &pixels, int code_size,
               bool interlaced, EncodeOptions options) {
    // The row order and the 0x40 flag below have to change together, since the flag tells the
    // loader to undo the reordering.
    Bytes stream = interlaced ? interlace_rows(pixels, width, height) : pixels;
    return make_gif_codes(width, height, colours, lzw_codes(stream, code_size, options), code_size,
                          interlaced ? 0x40 : 0);
}

TempFile::TempFile(const Bytes &contents, const std::string &suffix) {
    std::string pattern = testing::TempDir() + "mazewalk-XXXXXX" + suffix;
    // mkstemps overwrites the six X's in place, so it needs a writable, terminated copy, and the
    // suffix length to find them.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    int fd = mkstemps(name.data(), int(suffix.size()));
    if (fd < 0) throw std::runtime_error("cannot create a temporary file");
    path = name.data();
    size_t done = 0;
    while (done < contents.size()) {
        // write may take fewer bytes than asked, so the rest is offered again from done.
        ssize_t n = write(fd, contents.data() + done, contents.size() - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    close(fd);
}

TempFile::~TempFile() {
    std::remove(path.c_str());
}

Bytes read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Decoded decode_bytes(const Bytes &file, nint verbose) {
    TempFile temp(file);
    Decoded d;
    // The fill pattern lets a test see which palette bytes a load left alone.
    std::memset(d.palette, 0xAA, sizeof d.palette);
    uint8_t *p = gif_load(temp.path.c_str(), d.palette, &d.width, &d.height, verbose);
    d.message = gif_message;
    if (p) {
        d.ok = true;
        // Widened to 64 bits before multiplying so the product does not overflow a narrower extent
        // type; the pixels are copied before the buffer is freed.
        d.pixels.assign(p, p + int64_t(d.width) * d.height);
        mem_free(&p);
    }
    return d;
}
