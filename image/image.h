// image.h -- pictures: the GIF87a decoder, the raw picture format and the picture helpers
//
// An Image is width x height palette indices (row-major, top row first) from mem_alloc, with a
// 768-byte palette of 8-bit red, green, blue. The program's current picture lives in the
// picture_* globals below; whoever holds it frees it with picture_free.
#pragma once

#include <cstdint>

#include "kernel/kernel.h"

// The current picture: set by the demo from a loader's results, null and zero when none.
extern uint8_t *picture_pixels;
extern picture_extent picture_width;
extern picture_extent picture_height;
extern int32_t picture_size; // width * height once loaded

// ---------------------------------------------------------------------------------------------
// GIF87a decoder (gif.cpp)
// ---------------------------------------------------------------------------------------------

// Reads a GIF87a file's first image. Fills the palette from the global colour table and the
// sizes from the image descriptor. verbose != 0 prints progress and errors on the console.
// Returns the pixel block or null. The pixel block may exceed 64 KB: the decoder addresses it
// through HugePtr.
uint8_t *gif_load(const char *path, uint8_t *palette, picture_extent *width, picture_extent *height,
                  nint verbose);

// Frees what the decoder holds while it presents a message (its file buffer, an open file, the
// pixel block not yet returned). Every entry point calls it through demo_release
// (demo/demo.h), as a window closed at one of those presentations never returns to gif_load.
void gif_free_buffers();

// The last message gif_load gave (progress, warning or error), whether or not it was printed;
// "" before the first one of a call.
extern const char *gif_message;

// The interlaced row writer gif_load uses for interlaced images: stores one pixel at
// gif_output and moves on through the rows of passes 0..3 (every 8th row from 0, every 8th
// from 4, every 4th from 2, every 2nd from 1). gif_output starts at gif_block with the pass,
// row and column at 0. After the last row of the last pass, and whenever gif_output has
// reached gif_output_end, further pixels are dropped.
void gif_put_interlaced(nint pixel);
extern HugePtr gif_block;      // first byte of the pixel block being written
extern HugePtr gif_output;     // where the next pixel goes
extern HugePtr gif_output_end; // one past the block's last byte
extern picture_extent gif_image_width;
extern picture_extent gif_image_height;
extern int32_t gif_pass, gif_row, gif_column;

// ---------------------------------------------------------------------------------------------
// Raw pictures (raw.cpp)
// ---------------------------------------------------------------------------------------------

// Reads a raw picture: big-endian 16-bit width and height, 768-byte palette, then the pixels.
// Returns the pixel block, or null when the file is shorter than 772 + width * height bytes
// (or than 4) or the block cannot be allocated.
uint8_t *raw_load(const char *path, uint8_t *palette, picture_extent *width,
                  picture_extent *height);

// ---------------------------------------------------------------------------------------------
// Loading by name (load.cpp)
// ---------------------------------------------------------------------------------------------

// A GIF name is longer than three characters and ends in "gif" in any case ("gif" alone is a
// raw picture).
bool picture_is_gif_name(const char *name);
// Loads the picture `path` with the loader its name picks: gif_load (with `verbose`) for a GIF
// name, raw_load for any other.
uint8_t *picture_load(const char *path, uint8_t *palette, picture_extent *width,
                      picture_extent *height, nint verbose);

// ---------------------------------------------------------------------------------------------
// Picture helpers (picture.cpp)
// ---------------------------------------------------------------------------------------------

// Frees the current picture (picture_pixels becomes null) and whatever was made from it.
// Whoever holds the picture frees it with this, entry points included.
void picture_free();
// Lets go of what was made from the current picture. For whoever changes picture_pixels'
// bytes in place or points it at new bytes that may lie where a freed picture lay.
void picture_changed();
// The current picture's texels column-major (column x's picture_height texels from
// x * picture_height, top row first), made from picture_* when first asked for after they
// changed: at most one more block of width * height bytes. Null with no picture, with a
// picture of more than COLUMNS_LIMIT pixels, or when memory is short; the walls then read the
// picture row-major where it lies. Flat-address builds only (picture_columns.cpp); the
// segmented builds always read the picture row-major (picture_rows.cpp).
const uint8_t *picture_columns();
// The largest picture given a column-major copy: 16 MB (4096 x 4096). A frame's walls read at
// most one texel per screen pixel, so beyond this the copy, one pass over the picture and as
// much memory again, costs more than it saves the walk; and a short file's huge picture,
// whose untouched pages are never committed, would have the copy commit all of them.
constexpr int32_t COLUMNS_LIMIT = 1 << 24;

// Installs the palette and plots the picture onto the draw page from the top-left corner:
// halved when it is both wider than SCREEN_W and taller than SCREEN_H, else 1:1 and cropped.
// Presents the page after every eighth screen row.
void show_image(const uint8_t *pixels, const uint8_t *palette, picture_extent width,
                picture_extent height);

// Halves the current picture (picture_*) in both directions, to at most 320 x 200, from its
// bottom 400 rows (from row 0 when it has fewer). Returns the new height, or 0 when memory is
// short (the picture is left as it was).
int32_t halve_image();
