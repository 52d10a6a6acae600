// gif.cpp -- the GIF87a decoder: the first image of a file into an 8-bit pixel block
//
// The file is read whole into a buffer twice its size, the raster sub-blocks are gathered in
// place at the buffer's start, and a table-driven LZW decoder with a 1026-entry output stack
// writes the pixels. No file can make it read or write outside the buffer or the block.
#include <cstddef>
#include <cstring>

#include "image/image.h"

const char *gif_message = "";

uint8_t *gif_block;
uint8_t *gif_output;
uint8_t *gif_output_end;
int32_t gif_image_width;
int32_t gif_image_height;
int32_t gif_pass, gif_row, gif_column;

constexpr int32_t TABLE_SIZE = 4096; // 12-bit codes
constexpr int32_t MAX_CODE_WIDTH = 12;
constexpr int32_t STACK_LIMIT = 1024; // a string may push while the stack holds <= 1024
constexpr int32_t STACK_SIZE = 1026;  // + the pixel of a code not yet defined + the first pixel
constexpr int32_t SEPARATOR_SEARCH = 100;
constexpr int32_t NO_CODE = -1; // read_code: the gathered data has run out

// Code reader: the gathered raster data and the next code's offset in bits. The offset is
// 64-bit because gathered data of 256 MB or more holds more than 2^31 bits.
static const uint8_t *gathered;
static uint64_t bit_position;
static uint64_t bit_count;
static int32_t code_width, width_limit, read_mask;

// LZW state.
static int32_t pixel_mask, clear_code, end_code, first_free, initial_width, next_free;
static int32_t prefix_table[TABLE_SIZE]; // defined codes: the code of the string minus its last
static int32_t suffix_table[TABLE_SIZE]; // pixel, and that last pixel
static int32_t previous_code, current_code, incoming_code, first_pixel;
static int32_t output_stack[STACK_SIZE];
static int32_t stack_count;

// Where each code's string already stands in the pixel block: a code defined from a string
// written whole, followed by the first pixel of the next string, is that many bytes at that
// offset, and decoding it is a copy. Length 0: the string must be walked through the tables.
static uint32_t string_offset[TABLE_SIZE];
static int32_t string_length[TABLE_SIZE];

// Records the message and, when asked, prints it at once.
static void gif_say(const char *text, nint verbose) {
    gif_message = text;
    if (verbose) {
        console_print(text);
        refresh_page();
    }
}

static int32_t read_u16(const uint8_t *p) {
    return int32_t(p[0]) | int32_t(p[1]) << 8;
}

// Next code, least significant bit first, from a 24-bit window at the byte holding its first
// bit (12 bits shifted by at most 7 fit in 24). NO_CODE once the code would reach past the
// gathered data; three zero bytes after the data keep the window inside the buffer.
static inline int32_t read_code() {
    if (bit_position + uint64_t(code_width) > bit_count) return NO_CODE;
    const uint8_t *p = gathered + (bit_position >> 3);
    uint32_t window = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    int32_t code = int32_t(window >> (bit_position & 7)) & read_mask;
    bit_position += uint64_t(code_width);
    return code;
}

static void reset_code_width() {
    code_width = initial_width;
    width_limit = 1 << code_width;
    read_mask = width_limit - 1;
    next_free = first_free;
}

// Defines the code at next_free (while the table has room; later definitions are not stored
// and decoding goes on) and widens the codes when next_free reaches 2^width. ">=" rather than
// "==" matters only for minimum code sizes 0 and 1, whose first free code starts at or past
// the first limit.
static inline void define_code(int32_t prefix, int32_t suffix) {
    if (next_free >= TABLE_SIZE) return;
    prefix_table[next_free] = prefix;
    suffix_table[next_free] = suffix;
    next_free++;
    if (next_free >= width_limit && code_width < MAX_CODE_WIDTH) {
        code_width++;
        width_limit <<= 1;
        read_mask = width_limit - 1;
    }
}

void gif_put_interlaced(nint pixel) {
    // Pass start rows and steps: 0, 4, 2, 1 by 8, 8, 4, 2.
    static const int32_t pass_start[4] = {0, 4, 2, 1};
    static const int32_t pass_step[4] = {8, 8, 4, 2};
    if (gif_output >= gif_output_end) return;
    *gif_output++ = uint8_t(pixel);
    if (++gif_column < gif_image_width) return;
    gif_column = 0;
    gif_row += pass_step[gif_pass];
    // A pass whose rows all lie at or below the image's height is skipped.
    while (gif_row >= gif_image_height) {
        if (++gif_pass > 3) {
            gif_output = gif_output_end;
            return;
        }
        gif_row = pass_start[gif_pass];
    }
    gif_output = gif_block + size_t(gif_row) * size_t(gif_image_width);
}

static nint interlaced;

static inline void put_pixel(int32_t pixel) {
    if (interlaced)
        gif_put_interlaced(pixel);
    else if (gif_output < gif_output_end)
        *gif_output++ = uint8_t(pixel);
}

// One code other than clear and end, exactly by the tables: the string is pushed last pixel
// first while walking the prefixes, then popped into the block. A code not yet defined stands
// for the previous string followed by its own first pixel. Codes below first_free are single
// pixels (code & pixel_mask). Returns 0 when the string would overflow the stack, which is
// also what stops a prefix chain that loops.
static nint table_step(int32_t code) {
    current_code = incoming_code = code;
    if (current_code >= next_free) {
        current_code = previous_code;
        output_stack[stack_count++] = first_pixel;
    }
    while (current_code >= first_free) {
        if (stack_count > STACK_LIMIT) return 0;
        output_stack[stack_count++] = suffix_table[current_code];
        current_code = prefix_table[current_code];
    }
    first_pixel = current_code & pixel_mask;
    output_stack[stack_count++] = first_pixel;
    while (stack_count > 0) put_pixel(output_stack[--stack_count]);
    define_code(previous_code, first_pixel);
    previous_code = incoming_code;
    return 1;
}

// Copies a string of n bytes that stands earlier in the block (src + n <= dst). With room
// for it, whole 16-byte chunks are moved: the bytes past n are rewritten by the strings that
// follow, and every byte read below src + n is one written before.
static inline void copy_string(uint8_t *dst, const uint8_t *src, int32_t n, const uint8_t *end) {
    if (end - dst >= n + 15) {
        for (int32_t i = 0; i < n; i += 16) {
            uint8_t chunk[16];
            std::memcpy(chunk, src + i, 16);
            std::memcpy(dst + i, chunk, 16);
        }
    } else {
        std::memcpy(dst, src, size_t(n));
    }
}

// The previous code's string for the copying path: where it was written, its length, and
// whether it stands there whole and equal to what walking the previous code gives.
static uint32_t previous_start;
static int32_t previous_length;
static nint previous_copy;

// The copying path for progressive images: decodes codes from `code` on while each string is
// known to stand whole earlier in the block (or is a single pixel) and fits before its end,
// with the same pixels and table entries as table_step. A string longer than 1026 pixels is
// exactly one whose walk would overflow the stack: *overflow is set. Returns the first code
// it does not take (clear, end, NO_CODE, or one for the table walk). The state it changes
// lives in locals while it runs: stores through the pixel pointer may alias any global.
static int32_t copy_codes(int32_t code, nint *overflow) {
    uint8_t *const block = gif_block;
    uint8_t *const end = gif_output_end;
    const uint8_t *const data = gathered;
    const uint64_t bits = bit_count;
    const int32_t clear = clear_code, free_start = first_free, mask = pixel_mask;
    uint64_t position = bit_position;
    int32_t width = code_width, limit = width_limit, read = read_mask, free_code = next_free;
    int32_t previous = previous_code, first = first_pixel;
    uint32_t start = previous_start;
    int32_t previous_len = previous_length;
    nint copy = previous_copy;
    uint8_t *out = gif_output;

    for (;;) {
        const uint8_t *src = nullptr;
        int32_t length = 0;
        nint pending = 0; // the code is not yet defined: the previous string plus its first pixel
        if (code < clear) {
            if (code == NO_CODE) break;
            length = 1;
        } else if (code < free_start) {
            break; // clear or end
        } else if (code < free_code) {
            length = string_length[code];
            src = block + string_offset[code];
        } else if (copy) {
            length = previous_len + 1;
            src = block + start;
            pending = 1;
        }
        if (length == 0 || length > end - out) break;
        if (length > STACK_SIZE) {
            *overflow = 1;
            break;
        }

        if (code < clear) {
            first = code & mask;
            *out = uint8_t(first);
        } else if (pending) {
            copy_string(out, src, length - 1, end);
            out[length - 1] = uint8_t(first); // first is still src[0]
        } else {
            copy_string(out, src, length, end);
            first = src[0];
        }
        // The new code is the previous string and this string's first pixel: bytes that now
        // stand together in the block.
        if (free_code < TABLE_SIZE) {
            string_offset[free_code] = start;
            string_length[free_code] = copy ? previous_len + 1 : 0;
            prefix_table[free_code] = previous;
            suffix_table[free_code] = first;
        }
        // A code past the next free one is not the one being defined: walking it later does
        // not give this string.
        copy = !pending || code == free_code;
        if (free_code < TABLE_SIZE) {
            free_code++;
            if (free_code >= limit && width < MAX_CODE_WIDTH) {
                width++;
                limit <<= 1;
                read = limit - 1;
            }
        }
        previous = code;
        start = uint32_t(out - block);
        previous_len = length;
        out += length;

        // The next code, as read_code reads it.
        if (position + uint64_t(width) > bits) {
            code = NO_CODE;
        } else {
            const uint8_t *p = data + (position >> 3);
            uint32_t window = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
            code = int32_t(window >> (position & 7)) & read;
            position += uint64_t(width);
        }
    }

    bit_position = position;
    code_width = width;
    width_limit = limit;
    read_mask = read;
    next_free = free_code;
    previous_code = previous;
    first_pixel = first;
    previous_start = start;
    previous_length = previous_len;
    previous_copy = copy;
    gif_output = out;
    return code;
}

// The LZW loop from the first code to the end code (or the end of the gathered data).
// Returns 0 on an output stack overflow. Progressive images go through copy_codes as far as
// it takes them; everything else (interlaced images, strings reaching the end of the block,
// codes whose string is not where the copying path put it) through table_step.
static nint decode_raster() {
    uint8_t *const block = gif_block;
    previous_start = 0;
    previous_length = 0;
    previous_copy = 0;

    // The stream starts as if after a clear code, whether or not its first code is one: the
    // first pixel code defines nothing.
    int32_t code = clear_code;
    while (code != end_code && code != NO_CODE) {
        if (code == clear_code) {
            reset_code_width();
            // A clear code directly after a clear code clears again; an end code there ends.
            do code = read_code();
            while (code == clear_code);
            if (code == end_code || code == NO_CODE) break;
            previous_code = current_code = code;
            first_pixel = code & pixel_mask;
            previous_start = uint32_t(gif_output - block);
            previous_length = 1;
            previous_copy = !interlaced && code < first_free && gif_output < gif_output_end;
            put_pixel(first_pixel);
            code = read_code();
            continue;
        }
        if (!interlaced) {
            nint overflow = 0;
            code = copy_codes(code, &overflow);
            if (overflow) return 0;
            if (code == clear_code || code == end_code || code == NO_CODE) continue;
        }
        // Walked through the tables. The code it defines is not a copy.
        if (next_free < TABLE_SIZE) string_length[next_free] = 0;
        previous_start = uint32_t(gif_output - block);
        if (!table_step(code)) return 0;
        previous_copy = 0;
        code = read_code();
    }
    return 1;
}

uint8_t *gif_load(const char *path, uint8_t *palette, int32_t *width, int32_t *height,
                  nint verbose) {
    // Every call starts from the same state, so a damaged file decodes the same whatever was
    // decoded before.
    gif_message = "";
    bit_position = 0;
    stack_count = 0;
    gif_pass = gif_row = gif_column = 0;
    previous_code = current_code = incoming_code = first_pixel = 0;
    std::memset(prefix_table, 0, sizeof prefix_table);
    std::memset(suffix_table, 0, sizeof suffix_table);
    std::memset(string_length, 0, sizeof string_length);

    // The buffer is twice the file; a file of 2^30 bytes or more cannot have one.
    int32_t file_bytes = file_size(path);
    if (file_bytes > INT32_MAX / 2) {
        gif_say("not enough memory", verbose);
        return nullptr;
    }
    uint8_t *buffer = static_cast<uint8_t *>(mem_alloc(2 * file_bytes));
    if (!buffer) {
        gif_say("not enough memory", verbose);
        return nullptr;
    }
    // A short read is not reported; zeroing first keeps what it did not fill defined.
    std::memset(buffer, 0, size_t(file_bytes));
    file_read_at(path, buffer, 0, file_bytes);

    if (file_bytes < 6 || std::memcmp(buffer, "GIF87a", 6) != 0) {
        gif_say("not a GIF file (GIF87a)", verbose);
        mem_free(&buffer);
        return nullptr;
    }
    if (file_bytes < 13 || buffer[12] != 0) {
        gif_say("corrupt GIF file (bad screen descriptor)", verbose);
        mem_free(&buffer);
        return nullptr;
    }
    int32_t screen_flags = buffer[10];
    int32_t colours = 1 << ((screen_flags & 7) + 1);
    pixel_mask = colours - 1;

    int32_t pos = 13;
    if (screen_flags & 0x80) {
        // Of a table cut short by the file's end, the entries that exist are copied.
        int32_t table_bytes = 3 * colours;
        int32_t present = table_bytes < file_bytes - pos ? table_bytes : file_bytes - pos;
        std::memcpy(palette, buffer + pos, size_t(present));
        pos += table_bytes;
    } else {
        gif_say("  warning!  no colortable in this file.  Winging it.", verbose);
    }

    // The image separator: among the next 100 bytes that the file holds.
    int32_t search_end = pos + SEPARATOR_SEARCH < file_bytes ? pos + SEPARATOR_SEARCH : file_bytes;
    while (pos < search_end && buffer[pos] != ',') pos++;
    if (pos >= search_end) {
        gif_say("corrupt GIF file (no image separator)", verbose);
        mem_free(&buffer);
        return nullptr;
    }
    pos++;

    // Image descriptor: left, top, width, height, flags. Data that ends before the raster
    // data does (here or while gathering) is reported as a broken sub-block chain.
    if (file_bytes - pos < 9) {
        gif_say("corrupt GIF file (unblock)", verbose);
        mem_free(&buffer);
        return nullptr;
    }
    int32_t image_width = read_u16(buffer + pos + 4);
    int32_t image_height = read_u16(buffer + pos + 6);
    int32_t image_flags = buffer[pos + 8];
    pos += 9;
    interlaced = (image_flags & 0x40) != 0;
    if (interlaced) gif_say("Interlaced image", verbose);
    *width = image_width;
    *height = image_height;
    // A local colour table is skipped: the pixels are decoded, the palette stays the global
    // table's.
    if (image_flags & 0x80) pos += 3 * (1 << ((image_flags & 7) + 1));

    if (pos >= file_bytes) {
        gif_say("corrupt GIF file (unblock)", verbose);
        mem_free(&buffer);
        return nullptr;
    }
    int32_t code_size = buffer[pos++];
    // 12-bit codes leave room for minimum code sizes up to 11.
    if (code_size > MAX_CODE_WIDTH - 1) {
        gif_say("corrupt GIF file (bad code size)", verbose);
        mem_free(&buffer);
        return nullptr;
    }
    clear_code = 1 << code_size;
    end_code = clear_code + 1;
    first_free = clear_code + 2;
    initial_width = code_size + 1;
    reset_code_width();

    // Gather the sub-blocks at the buffer's start. The gathered data always trails the read
    // position, so the copy moves towards the start and can be done in place. A sub-block (or
    // its length byte) reaching past the file's end is the "gathered more than the file" case.
    int32_t gathered_bytes = 0;
    for (;;) {
        if (pos >= file_bytes) {
            gif_say("corrupt GIF file (unblock)", verbose);
            mem_free(&buffer);
            return nullptr;
        }
        int32_t length = buffer[pos++];
        if (length == 0) break;
        if (length > file_bytes - pos) {
            gif_say("corrupt GIF file (unblock)", verbose);
            mem_free(&buffer);
            return nullptr;
        }
        std::memmove(buffer + gathered_bytes, buffer + pos, size_t(length));
        gathered_bytes += length;
        pos += length;
    }
    // The header alone is longer than three bytes, so the window's padding fits.
    std::memset(buffer + gathered_bytes, 0, 3);
    gathered = buffer;
    bit_count = uint64_t(gathered_bytes) * 8;

    gif_say("Decompressing...", verbose);
    int64_t pixel_count = int64_t(image_width) * image_height; // up to 65535^2: 64-bit
    uint8_t *block = nullptr;
    if (pixel_count <= INT32_MAX) block = static_cast<uint8_t *>(mem_alloc(int32_t(pixel_count)));
    if (!block) {
        gif_say("not enough memory", verbose);
        mem_free(&buffer);
        return nullptr;
    }
    gif_block = gif_output = block;
    gif_output_end = block + pixel_count;
    gif_image_width = image_width;
    gif_image_height = image_height;
    // Interlaced rows arrive out of order: start from a cleared block so that rows a short
    // stream never reaches are 0.
    if (interlaced) std::memset(block, 0, size_t(pixel_count));

    nint decoded = decode_raster();
    mem_free(&buffer);
    if (!decoded) {
        gif_say("Corrupt GIF file (OutCount)!", verbose);
        mem_free(&block);
        return nullptr;
    }
    if (!interlaced) std::memset(gif_output, 0, size_t(gif_output_end - gif_output));
    gif_say("done.", verbose);
    return block;
}
