// gif_read_whole.cpp -- the GIF decoder's file stage in the segmented builds: the file read whole
//
// The file is read with one call into a buffer twice its size, the raster sub-blocks are
// gathered in place at the buffer's start, and the LZW stage decodes them in one call. The
// buffer may exceed 64 KB, so every address in it is a HugePtr.
#include <cstdint>

#include "image/gif_stages.h"

namespace {

// The buffer: the host block from mem_alloc and its mapped address. Held while messages are
// presented, it is given back by gif_release_file (through gif_free_buffers) as well.
uint8_t *file_buffer;
HugePtr file_address;

} // namespace

void gif_release_file() {
    huge_unmap(file_address);
    file_address = nullptr;
    mem_free(&file_buffer);
}

const char *gif_decode_file(const char *path, uint8_t *palette, picture_extent *width,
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

    GifHeader header;
    const char *failure =
        gif_read_header(buffer, file_bytes, palette, width, height, verbose, &header);
    if (failure) return failure;

    // Gather the sub-blocks at the buffer's start. The gathered data always trails the read
    // position, so the copy moves towards the start and can be done in place. A sub-block (or
    // its length byte) reaching past the file's end is the "gathered more than the file" case.
    int32_t pos = header.raster;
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
    failure = gif_begin_pixels(header, verbose);
    if (failure) return failure;
    failure =
        gif_decode_codes(buffer, buffer + gathered_bytes, header.code_size, header.pixel_mask);
    if (failure) return failure;
    gif_release_file();
    gif_end_pixels(header);
    return nullptr;
}
