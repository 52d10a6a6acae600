// gif_read_chunks.cpp -- the GIF decoder's file stage in the flat-address builds: fixed chunks
//
// The file is read GIF_CHUNK bytes at a time into one buffer, in two passes. The first reads
// the header and walks the sub-block chain to its terminator, so that a broken chain fails
// with its message before "Decompressing..." and before the pixel block is allocated, as when
// the file is read whole. The second reads the chunks again from the start, gathers each
// one's raster bytes at the buffer's start and hands them to the LZW stage, which carries its
// state from one chunk to the next. The decoder thus holds the pixel block, one chunk and the
// code tables; a file of one chunk is read once.
#include <cstdint>
#include <cstring>

#include "image/gif_stages.h"

namespace {

// The chunk buffer, and the file opened to read the chunks in order (slot 0: none). Both are
// held while messages are presented, so gif_release_file (through gif_free_buffers) gives
// them back as well.
uint8_t *chunk;
nint slot;
int32_t slot_offset; // where the open file reads next

void open_in_order(const char *path) {
    file_close(slot);
    slot = file_open(path);
    slot_offset = 0;
}

// Reads count bytes at offset into the chunk buffer. Chunks read in order come through the
// open file. A read that falls short (a file that shrank since its size was taken), one out of
// order and one without a free file slot are made by offset into a cleared chunk instead: what
// the file does not hold reads as zero, as in a whole file's buffer.
void read_chunk(const char *path, int32_t offset, int32_t count) {
    if (slot != 0 && offset == slot_offset && file_get(slot, chunk, count) == 0) {
        slot_offset += count;
        return;
    }
    file_close(slot);
    slot = 0;
    std::memset(chunk, 0, size_t(count));
    file_read_at(path, chunk, offset, count);
}

int32_t chunk_bytes(int32_t offset, int32_t file_bytes) {
    return file_bytes - offset < GIF_CHUNK ? file_bytes - offset : GIF_CHUNK;
}

} // namespace

void gif_release_file() {
    file_close(slot);
    slot = 0;
    mem_free(&chunk);
}

const char *gif_decode_file(const char *path, uint8_t *palette, picture_extent *width,
                            picture_extent *height, nint verbose) {
    const int32_t file_bytes = file_size(path);
    chunk = static_cast<uint8_t *>(mem_alloc(GIF_CHUNK));
    if (!chunk) return "not enough memory";

    // First pass: the header, then the chain. Each length byte lies at most 256 bytes past
    // the one before, so the chunks are read in order, none skipped.
    open_in_order(path);
    int32_t chunk_start = 0;
    int32_t held = chunk_bytes(0, file_bytes);
    read_chunk(path, 0, held);
    GifHeader header;
    const char *failure =
        gif_read_header(chunk, file_bytes, palette, width, height, verbose, &header);
    if (failure) return failure;
    int32_t pos = header.raster;
    for (;;) {
        if (pos >= file_bytes) return "corrupt GIF file (unblock)";
        while (pos - chunk_start >= held) {
            chunk_start += held;
            held = chunk_bytes(chunk_start, file_bytes);
            read_chunk(path, chunk_start, held);
        }
        const int32_t length = chunk[pos - chunk_start];
        pos++;
        if (length == 0) break;
        if (length > file_bytes - pos) return "corrupt GIF file (unblock)";
        pos += length;
    }
    // A file of one chunk is still in the buffer.
    const nint reread = file_bytes > GIF_CHUNK;
    file_close(slot);
    slot = 0;

    failure = gif_begin_pixels(header, verbose);
    if (failure) return failure;
    gif_codes_start(header.code_size, header.pixel_mask);

    // Second pass: each chunk's sub-block bytes gathered at the buffer's start (they always
    // trail the read position, so the move is done in place), then decoded. block_left is what
    // remains of the sub-block a chunk ends in. The chain is walked again as it is read, and
    // ends at the file's end as well as at its terminator, so a file that changed since the
    // first pass is still read only inside the buffer.
    if (reread) open_in_order(path);
    int32_t block_left = 0;
    int32_t status = GIF_CODES_MORE;
    nint chain_ended = 0;
    // chunk_start steps by what the chunk held, so that it never passes file_bytes.
    for (chunk_start = 0; chunk_start < file_bytes && !chain_ended; chunk_start += held) {
        held = chunk_bytes(chunk_start, file_bytes);
        if (reread) read_chunk(path, chunk_start, held);
        int32_t at = chunk_start == 0 ? header.raster : 0;
        int32_t gathered = 0;
        while (at < held) {
            if (block_left == 0) {
                block_left = chunk[at++];
                if (block_left == 0) {
                    chain_ended = 1;
                    break;
                }
                continue;
            }
            const int32_t n = block_left < held - at ? block_left : held - at;
            std::memmove(chunk + gathered, chunk + at, size_t(n));
            gathered += n;
            at += n;
            block_left -= n;
        }
        status = gif_codes_feed(chunk, chunk + gathered);
        if (status != GIF_CODES_MORE) break;
    }
    if (status == GIF_CODES_OVERFLOW) return "Corrupt GIF file (OutCount)!";
    gif_release_file();
    gif_end_pixels(header);
    return nullptr;
}
