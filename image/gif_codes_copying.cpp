// gif_codes_copying.cpp -- the GIF decoder's LZW stage in the flat-address builds
//
// Besides the prefix and suffix tables it keeps, for each code whose string was written whole
// into the block, where that string lies, so that decoding the code again is a copy of those
// bytes; the table walk takes the codes the copy cannot. The raster data comes in pieces (the
// file's chunks), and every piece continues the state the one before left: the bits not yet
// taken, the tables, and whether the next code is the first after a clear. The segmented
// builds, which hold all static data in one data segment, decode by the table walk alone
// (gif_codes_tables.cpp).
#include <cstring>

#include "image/gif_stages.h"

namespace {

constexpr int32_t TABLE_SIZE = 4096; // 12-bit codes
constexpr int32_t MAX_CODE_WIDTH = 12;
// The longest string a code can stand for: its prefix chain visits each code above the
// literals at most once, so with at least three codes below the first free one a string has
// fewer than 4096 pixels. Only a chain that loops (a damaged file) reaches past it.
constexpr int32_t STACK_SIZE = 4096;
constexpr int32_t NO_CODE = -1; // the piece has run out

// Code reader: a 64-bit accumulator of the bits not yet taken (least significant first, as GIF
// packs them), refilled from `code_in` by one unaligned 8-byte load while 8 bytes remain and
// byte by byte after that, so it never reads past the piece. When the piece runs out the bits
// it left stay in the accumulator, below the first bits of the next piece.
HugePtr code_in;
HugePtr code_end;
uint64_t code_bits;
int32_t code_bit_count;
int32_t code_width, width_limit, read_mask;

// LZW state; after_clear: the next code is the first after a clear code (or the stream's
// first), which defines nothing.
int32_t pixel_mask, clear_code, end_code, first_free, initial_width, next_free;
int32_t previous_code, first_pixel;
nint after_clear;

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

// The previous code's string for the copying path: where it was written, and the length of
// the entry the next code defines (that string and one pixel more), or 0 when the string does
// not stand there whole and equal to what walking the previous code gives.
uint32_t previous_start;
uint32_t defined_length;

// Eight bytes from p as a little-endian number: one unaligned load (a byte loop here is not
// merged into one by the compiler and costs a sixth of a decode).
uint64_t load_u64(HugePtr p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}

// Next code, or NO_CODE once fewer bits than the code width remain in the accumulator and the
// piece. After the 8-byte refill the accumulator holds at least 56 bits; the bytes it has
// taken only in part are counted again at the next refill, which ORs in the same bits at the
// same places. NO_CODE comes only once every byte of the piece is taken whole, so no bits of
// the piece stand above the count when the next piece's bytes are ORed in.
inline int32_t take_code(HugePtr &in, uint64_t &bits, int32_t &count, int32_t width, int32_t mask) {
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
    const HugePtr literals = literal_pixels; // a flat address space: a plain pointer
    const int32_t clear = clear_code;
    HugePtr in = code_in;
    uint64_t bits = code_bits;
    int32_t count = code_bit_count;
    int32_t width = code_width, limit = width_limit, read = read_mask, free_code = next_free;
    int32_t previous = previous_code, first = first_pixel;
    uint32_t start = previous_start;
    uint32_t defined_len = defined_length;
    HugePtr out = gif_output;
    if (gif_output_end - out < 16) return code;
    // Strings up to 16 bytes are moved as one 16-byte chunk, longer ones chunk by chunk; both
    // may write up to 15 bytes past the string, which the strings that follow overwrite.
    const HugePtr end = gif_output_end - 15;

    for (;;) {
        code_table[free_code] = Code{start, defined_len};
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
        previous = code;
        start = uint32_t(out - block);
        defined_len = uint32_t(length) + 1;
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
    defined_length = defined_len;
    gif_output = out;
    return code;
}

// The LZW loop over the codes of one piece, in stream order, until the end code
// (GIF_CODES_END), the piece's end (GIF_CODES_MORE: a code it began waits in the accumulator)
// or an output stack overflow (GIF_CODES_OVERFLOW). The copying path takes what it can;
// strings reaching the end of the block and codes whose string is not where the copying path
// put it go through table_step.
int32_t decode_raster() {
    const HugePtr block = gif_block;
    int32_t code = read_code();
    for (;;) {
        if (code == NO_CODE) return GIF_CODES_MORE;
        if (code == end_code) return GIF_CODES_END;
        if (code == clear_code) {
            // A clear code directly after a clear code clears again; an end code there ends.
            reset_code_width();
            after_clear = 1;
            code = read_code();
            continue;
        }
        if (after_clear) {
            after_clear = 0;
            previous_code = code;
            first_pixel = code & pixel_mask;
            previous_start = uint32_t(gif_output - block);
            defined_length = code < first_free && gif_output < gif_output_end ? 2 : 0;
            put_pixel(first_pixel);
            code = read_code();
            continue;
        }
        nint overflow = 0;
        code = copy_codes(code, &overflow);
        if (overflow) return GIF_CODES_OVERFLOW;
        if (code == clear_code || code == end_code || code == NO_CODE) continue;
        previous_start = uint32_t(gif_output - block);
        if (!table_step(code)) return GIF_CODES_OVERFLOW;
        defined_length = 0;
        code = read_code();
    }
}

} // namespace

void gif_codes_start(int32_t code_size, int32_t colour_mask) {
    // Every decode starts from the same tables, so a damaged file decodes the same whatever
    // was decoded before.
    std::memset(code_table, 0, sizeof code_table);
    std::memset(prefix_table, 0, sizeof prefix_table);
    std::memset(suffix_table, 0, sizeof suffix_table);
    previous_code = first_pixel = 0;
    pixel_mask = colour_mask;
    clear_code = 1 << code_size;
    end_code = clear_code + 1;
    first_free = clear_code + 2;
    initial_width = code_size + 1;
    for (int32_t c = 0; c < clear_code; c++) {
        code_table[c].length = 1;
        literal_pixels[c] = uint8_t(c & pixel_mask);
    }
    previous_start = 0;
    defined_length = 0;
    code_bits = 0;
    code_bit_count = 0;
    // The stream starts as if after a clear code, whether or not its first code is one.
    reset_code_width();
    after_clear = 1;
}

int32_t gif_codes_feed(HugePtr codes, HugePtr codes_end) {
    code_in = codes;
    code_end = codes_end;
    return decode_raster();
}
