// gif.cpp -- the GIF87a decoder: the first image of a file into an 8-bit pixel block
//
// The file is read whole into a buffer twice its size, the raster sub-blocks are gathered in
// place at the buffer's start, and a table-driven LZW decoder writes the pixels in stream
// order; an interlaced image's rows are then moved to their places. No file can make it read
// or write outside the buffer or the block. Both blocks may exceed 64 KB, so every address in
// them is a HugePtr (a plain pointer in a flat address space).
#include <cstddef>
#include <cstring>

#include "image/image.h"

const char *gif_message = "";

HugePtr gif_block;
HugePtr gif_output;
HugePtr gif_output_end;
picture_extent gif_image_width;
picture_extent gif_image_height;
int32_t gif_pass, gif_row, gif_column;

namespace {

constexpr int32_t TABLE_SIZE = 4096; // 12-bit codes
constexpr int32_t MAX_CODE_WIDTH = 12;
// The longest string a code can stand for: its prefix chain visits each code above the
// literals at most once, so with at least three codes below the first free one a string has
// fewer than 4096 pixels. Only a chain that loops (a damaged file) reaches past it.
constexpr int32_t STACK_SIZE = 4096;
constexpr int32_t SEPARATOR_SEARCH = 100;
constexpr int32_t NO_CODE = -1;     // the gathered data has run out
constexpr int32_t ROW_CHUNK = 1024; // bytes of a row moved at a time by the interlace reorder

// Blocks held while decoding: both may be held while a message is presented, and a shut-down
// at that presentation never comes back here, so they live where gif_free_buffers finds them.
// Each is the host block from mem_alloc and its mapped address.
uint8_t *file_buffer;
uint8_t *pixel_block;
HugePtr file_address;
HugePtr pixel_address;
// The literal codes' pixels, mapped for the time of a decode so that a copy's source is a
// HugePtr whether it lies in the block or among the literals.
HugePtr literal_address;

// Gives back a block and its mapping.
void release(uint8_t *&block, HugePtr &address) {
    huge_unmap(address);
    address = nullptr;
    mem_free(&block);
}

// Code reader: a 64-bit accumulator of the bits not yet taken (least significant first, as GIF
// packs them), refilled from `code_in` by one unaligned 8-byte load while 8 bytes remain and
// byte by byte after that, so it never reads past the gathered data.
HugePtr code_in;
HugePtr code_end;
uint64_t code_bits;
int32_t code_bit_count;
int32_t code_width, width_limit, read_mask;

// LZW state.
int32_t pixel_mask, clear_code, end_code, first_free, initial_width, next_free;
int32_t previous_code, first_pixel;
nint interlaced;

// prefix_table and suffix_table define each code's string exactly (the string of the prefix
// code followed by the suffix pixel). A code defined from a string written whole, followed by
// the first pixel of the next string, also stands as `length` bytes at `start` in the block,
// and decoding it is a copy; length 0: the string must be walked through the prefixes. The
// copying path writes an entry before it knows whether the code is defined (the spare entry at
// TABLE_SIZE takes that write once the table is full), so prefix and suffix, which a damaged
// stream may walk in codes not yet defined, are kept apart from it. Literal codes have length
// 1 and their pixel (code & pixel_mask) in literal_pixels, with 15 bytes of slack for the
// 16-byte copy.
struct Code {
    uint32_t start;
    uint32_t length;
};
Code code_table[TABLE_SIZE + 1];
uint16_t prefix_table[TABLE_SIZE];
uint8_t suffix_table[TABLE_SIZE];
uint8_t literal_pixels[TABLE_SIZE / 2 + 15];
uint8_t output_stack[STACK_SIZE];

// The previous code's string for the copying path: where it was written, its length, and
// whether it stands there whole and equal to what walking the previous code gives.
uint32_t previous_start;
int32_t previous_length;
nint previous_copy;

// Rows of an interlaced image already in their places, one bit per row.
uint64_t row_placed[65536 / 64];

// Records the message and, when asked, prints it at once.
void gif_say(const char *text, nint verbose) {
    gif_message = text;
    if (verbose) {
        console_print(text);
        refresh_page();
    }
}

int32_t read_u16(HugePtr p) {
    return int32_t(p[0]) | int32_t(p[1]) << 8;
}

uint64_t load_u64(HugePtr p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; i++) v |= uint64_t(p[i]) << (8 * i); // one load once optimised
    return v;
}

// Next code, or NO_CODE once fewer bits than the code width remain. After the 8-byte refill
// the accumulator holds at least 56 bits; the bytes it has taken only in part are counted
// again at the next refill, which ORs in the same bits at the same places.
inline int32_t take_code(HugePtr &in, uint64_t &bits, int32_t &count, int32_t width,
                         int32_t mask) {
    if (count < width) {
        if (code_end - in >= 8) {
            bits |= load_u64(in) << count;
            in += (63 - count) >> 3;
            count |= 56;
        } else {
            while (count <= 56 && in < code_end) {
                bits |= uint64_t(*in++) << count;
                count += 8;
            }
            if (count < width) return NO_CODE;
        }
    }
    int32_t code = int32_t(bits) & mask;
    bits >>= width;
    count -= width;
    return code;
}

int32_t read_code() {
    return take_code(code_in, code_bits, code_bit_count, code_width, read_mask);
}

void reset_code_width() {
    code_width = initial_width;
    width_limit = 1 << code_width;
    read_mask = width_limit - 1;
    next_free = first_free;
}

// Defines the code at next_free (while the table has room; later definitions are not stored
// and decoding goes on) and widens the codes when next_free reaches 2^width. ">=" rather than
// "==" matters only for minimum code sizes 0 and 1, whose first free code starts at or past
// the first limit.
inline void define_code(int32_t prefix, int32_t suffix, uint32_t start, int32_t length) {
    if (next_free >= TABLE_SIZE) return;
    code_table[next_free] = Code{start, uint32_t(length)};
    prefix_table[next_free] = uint16_t(prefix);
    suffix_table[next_free] = uint8_t(suffix);
    next_free++;
    if (next_free >= width_limit && code_width < MAX_CODE_WIDTH) {
        code_width++;
        width_limit <<= 1;
        read_mask = width_limit - 1;
    }
}

inline void put_pixel(int32_t pixel) {
    if (gif_output < gif_output_end) *gif_output++ = uint8_t(pixel);
}

// One code other than clear and end, exactly by the tables: the string is pushed last pixel
// first while walking the prefixes, then popped into the block. A code not yet defined stands
// for the previous string followed by its own first pixel. Codes below the clear code are
// single pixels (code & pixel_mask). Returns 0 when the string would overflow the stack,
// which only a prefix chain that loops can make it do. The code it defines is not a copy.
nint table_step(int32_t code) {
    int32_t current = code;
    int32_t count = 0;
    if (current >= next_free) {
        current = previous_code;
        output_stack[count++] = uint8_t(first_pixel);
    }
    while (current >= first_free) {
        if (count >= STACK_SIZE - 1) return 0; // room is kept for the first pixel
        output_stack[count++] = suffix_table[current];
        current = prefix_table[current];
    }
    first_pixel = current & pixel_mask;
    output_stack[count++] = uint8_t(first_pixel);
    while (count > 0) put_pixel(output_stack[--count]);
    define_code(previous_code, first_pixel, 0, 0);
    previous_code = code;
    return 1;
}

// The copying path: decodes codes from `code` on while each string is known to stand whole
// earlier in the block (a literal's in literal_pixels) and fits before the block's end with
// 15 bytes of slack, with the same pixels and table entries as table_step. The entry a code
// defines (the previous string, one longer) is written before the code is looked up, so a
// code equal to the next free one needs no branch of its own: only its last byte, which is
// its own first pixel and lies where the copy is going, is stored afterwards. A string longer
// than the stack is exactly one whose walk would overflow it: *overflow is set. Returns the
// first code it does not take (clear, end, NO_CODE, or one for the table walk, which also
// finishes the block's last bytes exactly). The state it changes lives in locals while it
// runs: stores through the pixel pointer may alias any global.
int32_t copy_codes(int32_t code, nint *overflow) {
    const HugePtr block = gif_block;
    const HugePtr literals = literal_address;
    const int32_t clear = clear_code;
    HugePtr in = code_in;
    uint64_t bits = code_bits;
    int32_t count = code_bit_count;
    int32_t width = code_width, limit = width_limit, read = read_mask, free_code = next_free;
    int32_t previous = previous_code, first = first_pixel;
    uint32_t start = previous_start;
    int32_t previous_len = previous_length;
    nint copy = previous_copy;
    HugePtr out = gif_output;
    if (gif_output_end - out < 16) return code;
    // Strings up to 16 bytes are moved as one 16-byte chunk, longer ones chunk by chunk; both
    // may write up to 15 bytes past the string, which the strings that follow overwrite.
    const HugePtr end = gif_output_end - 15;

    for (;;) {
        code_table[free_code] = Code{start, uint32_t(copy ? previous_len + 1 : 0)};
        if (uint32_t(code) > uint32_t(free_code)) break; // NO_CODE, or a code not yet defined
        const Code entry = code_table[code];
        const int32_t length = int32_t(entry.length); // 0: clear, end, or a string to walk
        const HugePtr src = code < clear ? literals + code : block + entry.start;
        if (uint32_t(length - 1) >= uint32_t(end - out)) break;
        uint8_t chunk[16];
        huge_read(chunk, src, 16);
        huge_write(out, chunk, 16);
        if (length > 16) {
            if (length > STACK_SIZE) {
                *overflow = 1;
                break;
            }
            for (int32_t i = 16; i < length; i += 16) {
                huge_read(chunk, src + i, 16);
                huge_write(out + i, chunk, 16);
            }
        }
        first = src[0];
        if (code == free_code) {
            // The previous string and its first pixel: the copy took the last byte from out.
            out[length - 1] = uint8_t(first);
        }
        if (free_code < TABLE_SIZE) {
            prefix_table[free_code] = uint16_t(previous);
            suffix_table[free_code] = uint8_t(first);
            free_code++;
            if (free_code >= limit && width < MAX_CODE_WIDTH) {
                width++;
                limit <<= 1;
                read = limit - 1;
            }
        }
        copy = 1;
        previous = code;
        start = uint32_t(out - block);
        previous_len = length;
        out += length;
        code = take_code(in, bits, count, width, read);
    }

    code_in = in;
    code_bits = bits;
    code_bit_count = count;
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

// The LZW loop from the first code to the end code (or the end of the gathered data), in
// stream order. Returns 0 on an output stack overflow. The copying path takes what it can;
// strings reaching the end of the block and codes whose string is not where the copying path
// put it go through table_step.
nint decode_raster() {
    const HugePtr block = gif_block;
    previous_start = 0;
    previous_length = 0;
    previous_copy = 0;
    for (int32_t c = 0; c < clear_code; c++) {
        code_table[c].length = 1;
        literal_pixels[c] = uint8_t(c & pixel_mask);
    }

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
            previous_code = code;
            first_pixel = code & pixel_mask;
            previous_start = uint32_t(gif_output - block);
            previous_length = 1;
            previous_copy = code < first_free && gif_output < gif_output_end;
            put_pixel(first_pixel);
            code = read_code();
            continue;
        }
        nint overflow = 0;
        code = copy_codes(code, &overflow);
        if (overflow) return 0;
        if (code == clear_code || code == end_code || code == NO_CODE) continue;
        previous_start = uint32_t(gif_output - block);
        if (!table_step(code)) return 0;
        previous_copy = 0;
        code = read_code();
    }
    return 1;
}

// Where the interlaced order puts each row: passes 0..3 hold the rows 0, 8, 16, ...;
// 4, 12, 20, ...; 2, 6, 10, ...; 1, 3, 5, ...
int32_t stream_row(int32_t row, int32_t height) {
    const int32_t pass0 = (height + 7) / 8, pass1 = (height + 3) / 8, pass2 = (height + 1) / 4;
    if (row % 8 == 0) return row / 8;
    if (row % 8 == 4) return pass0 + row / 8;
    if (row % 4 == 2) return pass0 + pass1 + row / 4;
    return pass0 + pass1 + pass2 + row / 2;
}

// Moves the rows of an interlaced image from stream order to their places, in place: each
// cycle of the permutation is followed once per chunk of columns, through a chunk-sized spare.
// Rows from `reached` on are those the stream never wrote: still the zeroed block's, they are
// neither read nor, where they stay blank, written, so a short stream's picture costs what the
// stream wrote. No cycle is longer than the image: a row order that is no permutation (a
// broken stream_row) ends each walk there instead of going round for ever. Row offsets are
// 32-bit: the block holds at most INT32_MAX pixels.
void place_interlaced_rows(HugePtr block, int32_t width, int32_t height, int32_t reached) {
    std::memset(row_placed, 0, sizeof row_placed);
    for (int32_t first = 0; first < height; first++) {
        if (row_placed[first >> 6] >> (first & 63) & 1) continue;
        for (int32_t column = 0; column < width; column += ROW_CHUNK) {
            const int32_t n = width - column < ROW_CHUNK ? width - column : ROW_CHUNK;
            uint8_t spare[ROW_CHUNK];
            if (first < reached)
                huge_read(spare, block + (first * width + column), n);
            else
                std::memset(spare, 0, size_t(n));
            int32_t row = first;
            for (int32_t steps = 0; steps < height; steps++) {
                const int32_t from = stream_row(row, height);
                const HugePtr dst = block + (row * width + column);
                if (from == first) {
                    if (first < reached || row < reached) huge_write(dst, spare, n);
                    break;
                }
                if (from < reached)
                    huge_copy(block + (from * width + column), dst, n);
                else if (row < reached)
                    huge_fill(dst, 0, n);
                row = from;
            }
        }
        int32_t row = first;
        for (int32_t steps = 0; steps < height; steps++) {
            row_placed[row >> 6] |= uint64_t(1) << (row & 63);
            row = stream_row(row, height);
            if (row == first) break;
        }
    }
}

// Everything gif_load does up to its result: returns 0 when the block is decoded (and left
// in pixel_block), or the failure's message.
const char *decode_file(const char *path, uint8_t *palette, picture_extent *width,
                        picture_extent *height, nint verbose) {
    // The buffer is twice the file; a file of 2^30 bytes or more cannot have one. A block the
    // address model has no segments for is memory it cannot give either.
    int32_t file_bytes = file_size(path);
    if (file_bytes > INT32_MAX / 2) return "not enough memory";
    file_buffer = static_cast<uint8_t *>(mem_alloc(2 * file_bytes));
    if (!file_buffer) return "not enough memory";
    file_address = huge_map(file_buffer, uint32_t(2 * file_bytes));
    if (file_address == nullptr) return "not enough memory";
    const HugePtr buffer = file_address;
    // A short read is not reported: what it did not fill is zero, as when the buffer is
    // cleared before the read (which only a failed read needs).
    if (file_read_at(path, host_address(buffer), 0, file_bytes) != 0) {
        huge_fill(buffer, 0, file_bytes);
        file_read_at(path, host_address(buffer), 0, file_bytes);
    }

    uint8_t signature[6] = {};
    if (file_bytes >= 6) huge_read(signature, buffer, 6);
    if (file_bytes < 6 || std::memcmp(signature, "GIF87a", 6) != 0)
        return "not a GIF file (GIF87a)";
    if (file_bytes < 13 || buffer[12] != 0) return "corrupt GIF file (bad screen descriptor)";
    int32_t screen_flags = buffer[10];
    int32_t colours = 1 << ((screen_flags & 7) + 1);
    pixel_mask = colours - 1;

    int32_t pos = 13;
    if (screen_flags & 0x80) {
        // Of a table cut short by the file's end, the entries that exist are copied.
        int32_t table_bytes = 3 * colours;
        int32_t present = table_bytes < file_bytes - pos ? table_bytes : file_bytes - pos;
        huge_read(palette, buffer + pos, present);
        pos += table_bytes;
    } else {
        gif_say("  warning!  no colortable in this file.  Winging it.", verbose);
    }

    // The image separator: among the next 100 bytes that the file holds.
    int32_t search_end = pos + SEPARATOR_SEARCH < file_bytes ? pos + SEPARATOR_SEARCH : file_bytes;
    while (pos < search_end && buffer[pos] != ',') pos++;
    if (pos >= search_end) return "corrupt GIF file (no image separator)";
    pos++;

    // Image descriptor: left, top, width, height, flags. Data that ends before the raster
    // data does (here or while gathering) is reported as a broken sub-block chain.
    if (file_bytes - pos < 9) return "corrupt GIF file (unblock)";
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

    if (pos >= file_bytes) return "corrupt GIF file (unblock)";
    int32_t code_size = buffer[pos++];
    // 12-bit codes leave room for minimum code sizes up to 11.
    if (code_size > MAX_CODE_WIDTH - 1) return "corrupt GIF file (bad code size)";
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
        if (pos >= file_bytes) return "corrupt GIF file (unblock)";
        int32_t length = buffer[pos++];
        if (length == 0) break;
        if (length > file_bytes - pos) return "corrupt GIF file (unblock)";
        huge_copy(buffer + pos, buffer + gathered_bytes, length);
        gathered_bytes += length;
        pos += length;
    }
    code_in = buffer;
    code_end = buffer + gathered_bytes;
    code_bits = 0;
    code_bit_count = 0;

    gif_say("Decompressing...", verbose);
    int64_t pixel_count = int64_t(image_width) * image_height; // up to 65535^2: 64-bit
    // Zeroed: the pixels a short stream never reaches are 0 without being written, and a
    // large picture's pages the stream does not reach are never committed.
    if (pixel_count <= INT32_MAX)
        pixel_block = static_cast<uint8_t *>(mem_alloc_zeroed(int32_t(pixel_count)));
    if (!pixel_block) return "not enough memory";
    pixel_address = huge_map(pixel_block, uint32_t(pixel_count));
    if (pixel_address == nullptr) return "not enough memory";
    gif_block = gif_output = pixel_address;
    gif_output_end = pixel_address + int32_t(pixel_count);
    gif_image_width = image_width;
    gif_image_height = image_height;

    literal_address = huge_map(literal_pixels, sizeof literal_pixels);
    if (literal_address == nullptr) return "not enough memory";
    const nint decoded = decode_raster();
    huge_unmap(literal_address);
    literal_address = nullptr;
    if (!decoded) return "Corrupt GIF file (OutCount)!";
    release(file_buffer, file_address);
    // The copying path's chunks may have written up to 15 bytes past the last pixel; beyond
    // them the block is as it came, zeroed.
    const int32_t slack =
        gif_output_end - gif_output < 15 ? int32_t(gif_output_end - gif_output) : 15;
    huge_fill(gif_output, 0, slack);
    // The rows the stream wrote, a last one begun included (a row offset is 32-bit).
    if (interlaced && pixel_count > 0) {
        const int32_t written = int32_t(gif_output - pixel_address);
        const int32_t reached = written / image_width + (written % image_width != 0);
        place_interlaced_rows(pixel_address, image_width, image_height, reached);
    }
    return nullptr;
}

} // namespace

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
    gif_output = gif_block + gif_row * int32_t(gif_image_width);
}

void gif_free_buffers() {
    release(file_buffer, file_address);
    release(pixel_block, pixel_address);
}

uint8_t *gif_load(const char *path, uint8_t *palette, picture_extent *width,
                  picture_extent *height, nint verbose) {
    // Every call starts from the same state, so a damaged file decodes the same whatever was
    // decoded before.
    gif_free_buffers();
    gif_message = "";
    gif_pass = gif_row = gif_column = 0;
    previous_code = first_pixel = 0;
    std::memset(code_table, 0, sizeof code_table);
    std::memset(prefix_table, 0, sizeof prefix_table);
    std::memset(suffix_table, 0, sizeof suffix_table);

    const char *failure = decode_file(path, palette, width, height, verbose);
    if (failure) {
        gif_say(failure, verbose);
        gif_free_buffers();
        return nullptr;
    }
    // The block is still the decoder's while "done." is presented.
    gif_say("done.", verbose);
    uint8_t *block = pixel_block;
    huge_unmap(pixel_address);
    pixel_address = nullptr;
    pixel_block = nullptr;
    return block;
}
