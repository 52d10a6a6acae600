// gif_codes_tables.cpp -- the GIF decoder's LZW stage in the segmented builds: a classic table walk
//
// Every static byte of these builds shares the program's one data segment, so the decoder
// keeps only the fixed tables: 4096 prefixes and suffixes and a 1026-entry output stack
// (13,314 bytes, where the flat-address builds' copying decoder keeps about 60 KB). Each code's
// string is pushed last pixel first while its prefixes are walked, then popped into the block.
#include <cstring>

#include "image/gif_stages.h"

namespace {

constexpr int32_t TABLE_SIZE = 4096; // 12-bit codes
constexpr int32_t MAX_CODE_WIDTH = 12;
constexpr int32_t STACK_SIZE = 1026;
constexpr int32_t NO_CODE = -1; // the gathered data has run out

uint16_t prefix_table[TABLE_SIZE]; // the code of each string without its last pixel
uint8_t suffix_table[TABLE_SIZE];  // each string's last pixel
uint8_t output_stack[STACK_SIZE];

// Code reader: the next code starts `code_shift` bits into the byte at `code_in`; it is taken
// from a window of the two bytes there, or three when it reaches into a third.
HugePtr code_in;
HugePtr code_end;
int32_t code_shift;
int32_t code_width, width_limit, read_mask;

int32_t pixel_mask, clear_code, end_code, first_free, initial_width, next_free;
int32_t previous_code, first_pixel;

// Next code, or NO_CODE once fewer bits than the code width remain.
int32_t read_code() {
    const int32_t bits = code_shift + code_width; // at most 7 + 12
    const int32_t bytes = (bits + 7) >> 3;
    if (code_end - code_in < bytes) return NO_CODE;
    uint32_t window = code_in[0];
    if (bytes > 1) window |= uint32_t(code_in[1]) << 8;
    if (bytes > 2) window |= uint32_t(code_in[2]) << 16;
    code_in += bits >> 3;
    code_shift = bits & 7;
    return int32_t(window >> (bits - code_width)) & read_mask;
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
void define_code(int32_t prefix, int32_t suffix) {
    if (next_free >= TABLE_SIZE) return;
    prefix_table[next_free] = uint16_t(prefix);
    suffix_table[next_free] = uint8_t(suffix);
    next_free++;
    if (next_free >= width_limit && code_width < MAX_CODE_WIDTH) {
        code_width++;
        width_limit <<= 1;
        read_mask = width_limit - 1;
    }
}

void put_pixel(int32_t pixel) {
    if (gif_output < gif_output_end) *gif_output++ = uint8_t(pixel);
}

// A string longer than the stack, which only a picture of half a million pixels or more of
// nearly one colour makes: its length is taken by walking its prefixes once, then it is written
// straight into the block from its last pixel back. `start` is the code the walk starts from,
// `tail` 1 when the previous string's first pixel follows it. Returns 0 when the string would
// be longer than 4096 pixels: a prefix chain visits each code above the literals at most once,
// so only a chain that loops makes one.
nint write_long_string(int32_t start, nint tail) {
    int32_t pushed = tail;
    int32_t current = start;
    while (current >= first_free) {
        if (pushed >= TABLE_SIZE - 1) return 0;
        pushed++;
        current = prefix_table[current];
    }
    const int32_t room = gif_output_end - gif_output;
    int32_t i = pushed; // the string's last pixel; its first is at 0
    if (tail) {
        if (i < room) gif_output[i] = uint8_t(first_pixel);
        i--;
    }
    first_pixel = current & pixel_mask;
    for (current = start; current >= first_free; current = prefix_table[current], i--)
        if (i < room) gif_output[i] = suffix_table[current];
    if (room > 0) gif_output[0] = uint8_t(first_pixel);
    gif_output += pushed + 1 < room ? pushed + 1 : room;
    return 1;
}

// One code other than clear and end. A code not yet defined stands for the previous string
// followed by its own first pixel. Codes below the clear code are single pixels
// (code & pixel_mask). Returns 0 for a string longer than 4096 pixels.
nint table_step(int32_t code) {
    int32_t current = code;
    int32_t count = 0;
    const nint tail = current >= next_free;
    if (tail) {
        current = previous_code;
        output_stack[count++] = uint8_t(first_pixel);
    }
    while (current >= first_free) {
        if (count >= STACK_SIZE - 1) { // room is kept for the first pixel
            if (!write_long_string(tail ? previous_code : code, tail)) return 0;
            break;
        }
        output_stack[count++] = suffix_table[current];
        current = prefix_table[current];
    }
    if (current < first_free) {
        first_pixel = current & pixel_mask;
        output_stack[count++] = uint8_t(first_pixel);
        while (count > 0) put_pixel(output_stack[--count]);
    }
    define_code(previous_code, first_pixel);
    previous_code = code;
    return 1;
}

} // namespace

const char *gif_decode_codes(HugePtr codes, HugePtr codes_end, int32_t code_size,
                             int32_t colour_mask) {
    // Every decode starts from the same tables, so a damaged file decodes the same whatever
    // was decoded before.
    std::memset(prefix_table, 0, sizeof prefix_table);
    std::memset(suffix_table, 0, sizeof suffix_table);
    previous_code = first_pixel = 0;
    pixel_mask = colour_mask;
    clear_code = 1 << code_size;
    end_code = clear_code + 1;
    first_free = clear_code + 2;
    initial_width = code_size + 1;
    reset_code_width();
    code_in = codes;
    code_end = codes_end;
    code_shift = 0;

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
            put_pixel(first_pixel);
        } else if (!table_step(code)) {
            return "Corrupt GIF file (OutCount)!";
        }
        code = read_code();
    }
    return nullptr;
}
