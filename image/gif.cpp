// gif.cpp -- the GIF87a decoder: the first image of a file into an 8-bit pixel block
//
// What every build shares: the header up to the raster data, the pixel block, the messages
// and gif_load itself; the file stage and the LZW stage are the address model's own
// (gif_stages.h). The LZW stage writes the pixels in stream order; an interlaced image's rows
// are then moved to their places. No file can make it read or write outside its buffers or
// the block. The block may exceed 64 KB, so every address in it is a HugePtr (a plain pointer
// in a flat address space).
#include <cstddef>
#include <cstring>

#include "image/gif_stages.h"

const char *gif_message = "";

HugePtr gif_block;
HugePtr gif_output;
HugePtr gif_output_end;
picture_extent gif_image_width;
picture_extent gif_image_height;
int32_t gif_pass, gif_row, gif_column;

namespace {

constexpr int32_t SEPARATOR_SEARCH = 100;
constexpr int32_t MAX_CODE_WIDTH = 12;
constexpr int32_t ROW_CHUNK = 1024; // bytes of a row moved at a time by the interlace reorder

// The pixel block while it is decoded: it may be held while a message is presented, and a
// shut-down at that presentation never comes back here, so it lives where gif_free_buffers
// finds it (as do the file stage's buffers). The host block from mem_alloc and its mapped
// address.
uint8_t *pixel_block;
HugePtr pixel_address;

// Rows of an interlaced image already in their places, one bit per row.
uint64_t row_placed[65536 / 64];

int32_t read_u16(HugePtr p) {
    return int32_t(p[0]) | int32_t(p[1]) << 8;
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

} // namespace

void gif_say(const char *text, nint verbose) {
    gif_message = text;
    if (verbose) {
        console_print(text);
        refresh_page();
    }
}

const char *gif_read_header(HugePtr buffer, int32_t file_bytes, uint8_t *palette,
                            picture_extent *width, picture_extent *height, nint verbose,
                            GifHeader *header) {
    uint8_t signature[6] = {};
    if (file_bytes >= 6) huge_read(signature, buffer, 6);
    if (file_bytes < 6 || std::memcmp(signature, "GIF87a", 6) != 0)
        return "not a GIF file (GIF87a)";
    if (file_bytes < 13 || buffer[12] != 0) return "corrupt GIF file (bad screen descriptor)";
    int32_t screen_flags = buffer[10];
    int32_t colours = 1 << ((screen_flags & 7) + 1);
    header->pixel_mask = colours - 1;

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
    // data does (here or in the sub-block chain) is reported as a broken sub-block chain.
    if (file_bytes - pos < 9) return "corrupt GIF file (unblock)";
    header->width = read_u16(buffer + pos + 4);
    header->height = read_u16(buffer + pos + 6);
    int32_t image_flags = buffer[pos + 8];
    pos += 9;
    header->interlaced = (image_flags & 0x40) != 0;
    if (header->interlaced) gif_say("Interlaced image", verbose);
    *width = header->width;
    *height = header->height;
    // A local colour table is skipped: the pixels are decoded, the palette stays the global
    // table's.
    if (image_flags & 0x80) pos += 3 * (1 << ((image_flags & 7) + 1));

    if (pos >= file_bytes) return "corrupt GIF file (unblock)";
    header->code_size = buffer[pos++];
    // 12-bit codes leave room for minimum code sizes up to 11.
    if (header->code_size > MAX_CODE_WIDTH - 1) return "corrupt GIF file (bad code size)";
    header->raster = pos;
    return nullptr;
}

const char *gif_begin_pixels(const GifHeader &header, nint verbose) {
    gif_say("Decompressing...", verbose);
    int64_t pixel_count = int64_t(header.width) * header.height; // up to 65535^2: 64-bit
    // Zeroed: the pixels a short stream never reaches are 0 without being written, and a
    // large picture's pages the stream does not reach are never committed.
    if (pixel_count <= INT32_MAX)
        pixel_block = static_cast<uint8_t *>(mem_alloc_zeroed(int32_t(pixel_count)));
    if (!pixel_block) return "not enough memory";
    pixel_address = huge_map(pixel_block, uint32_t(pixel_count));
    if (pixel_address == nullptr) return "not enough memory";
    gif_block = gif_output = pixel_address;
    gif_output_end = pixel_address + int32_t(pixel_count);
    gif_image_width = header.width;
    gif_image_height = header.height;
    return nullptr;
}

void gif_end_pixels(const GifHeader &header) {
    // The copying path's chunks may have written up to 15 bytes past the last pixel; beyond
    // them the block is as it came, zeroed.
    const int32_t slack =
        gif_output_end - gif_output < 15 ? int32_t(gif_output_end - gif_output) : 15;
    huge_fill(gif_output, 0, slack);
    // The rows the stream wrote, a last one begun included (a row offset is 32-bit).
    const int32_t written = int32_t(gif_output - gif_block);
    if (header.interlaced && written > 0) {
        const int32_t width = header.width;
        const int32_t reached = written / width + (written % width != 0);
        place_interlaced_rows(gif_block, width, header.height, reached);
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
    gif_output = gif_block + gif_row * int32_t(gif_image_width);
}

void gif_free_buffers() {
    gif_release_file();
    huge_unmap(pixel_address);
    pixel_address = nullptr;
    mem_free(&pixel_block);
}

uint8_t *gif_load(const char *path, uint8_t *palette, picture_extent *width, picture_extent *height,
                  nint verbose) {
    // Every call starts from the same state, so a damaged file decodes the same whatever was
    // decoded before.
    gif_free_buffers();
    gif_message = "";
    gif_pass = gif_row = gif_column = 0;

    const char *failure = gif_decode_file(path, palette, width, height, verbose);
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
