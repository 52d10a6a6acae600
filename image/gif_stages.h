// gif_stages.h -- the GIF decoder's stages, shared between its files (image/gif*.cpp)
//
// gif.cpp reads the header, owns the pixel block and the messages; the file stage, one per
// address model, reads the file and feeds the raster data to the LZW stage of the same model:
// the flat-address builds read fixed chunks (gif_read_chunks.cpp) and decode each as it comes
// (gif_codes_copying.cpp); the segmented ones read the file whole into a buffer twice its size
// (gif_read_whole.cpp) and decode it in one call (gif_codes_tables.cpp).
#pragma once

#include <cstdint>

#include "image/image.h"

// The most bytes a file can hold before its raster data: screen descriptor, a 256-entry global
// table, the 100 bytes searched for the separator, the image descriptor, a 256-entry local
// table and the code size.
constexpr int32_t GIF_HEADER_LIMIT = 13 + 768 + 100 + 9 + 768 + 1;

// What the header says about the raster data.
struct GifHeader {
    int32_t raster;     // file offset of the first sub-block's length byte
    int32_t code_size;  // LZW minimum code size, 0..11
    int32_t pixel_mask; // colour count - 1
    int32_t width, height;
    nint interlaced;
};

// Records a message as gif_message and, when verbose, prints and presents it at once.
void gif_say(const char *text, nint verbose);

// Reads the header from `bytes`, the file's first bytes: at least GIF_HEADER_LIMIT of them, or
// all file_bytes of a shorter file. Fills the palette and the sizes as it goes and prints the
// warning and the interlace note. Returns null, or the failure's message.
const char *gif_read_header(HugePtr bytes, int32_t file_bytes, uint8_t *palette,
                            picture_extent *width, picture_extent *height, nint verbose,
                            GifHeader *header);

// Once the raster data is known to be whole: prints "Decompressing..." and allocates the zeroed
// pixel block, setting gif_block, gif_output and gif_output_end. Returns null or the message.
const char *gif_begin_pixels(const GifHeader &header, nint verbose);
// After the last code: clears the copying slack past the last pixel and puts an interlaced
// image's rows in their places.
void gif_end_pixels(const GifHeader &header);

// The file stage: everything gif_load does up to its result. Returns null with the pixels
// decoded into the block gif_begin_pixels made, or the failure's message.
const char *gif_decode_file(const char *path, uint8_t *palette, picture_extent *width,
                            picture_extent *height, nint verbose);
// Gives back what the file stage holds (its buffer, an open file); nothing when it holds none.
void gif_release_file();

// The segmented builds' LZW stage: decodes the codes gathered in [codes, codes_end), packed
// least significant bit first from code_size + 1 bits wide, into gif_output up to
// gif_output_end in stream order, leaving gif_output after the last pixel; pixels past the
// block's end are dropped. A decode starts from cleared tables. Returns null, or the failure's
// message: a string longer than 4096 pixels (only a prefix chain that loops makes one).
const char *gif_decode_codes(HugePtr codes, HugePtr codes_end, int32_t code_size,
                             int32_t colour_mask);

// The flat-address builds' LZW stage, the same decode taken piece by piece: gif_codes_start
// clears the tables, then each gif_codes_feed decodes the codes of [codes, codes_end), the
// raster data that follows the pieces before it (a code may begin in one piece and end in the
// next). It returns GIF_CODES_MORE when the piece is used up, GIF_CODES_END at the end code and
// GIF_CODES_OVERFLOW for a string longer than 4096 pixels; the data running out after the last
// piece ends the decode as the end code does.
constexpr int32_t GIF_CODES_MORE = 0;
constexpr int32_t GIF_CODES_END = 1;
constexpr int32_t GIF_CODES_OVERFLOW = 2;
void gif_codes_start(int32_t code_size, int32_t colour_mask);
int32_t gif_codes_feed(HugePtr codes, HugePtr codes_end);

// Bytes of the file the flat-address builds read at a time.
constexpr int32_t GIF_CHUNK = 65536;
static_assert(GIF_CHUNK >= GIF_HEADER_LIMIT, "the header lies in the first chunk");
