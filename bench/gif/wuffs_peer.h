// wuffs_peer.h -- the peer decoder used beside gif_load in bench-gif, behind one call
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
// Decodes the first frame of a GIF held in memory into palette indices. On success returns a
// malloc'd block whose first w * h bytes (at *pixels) are the indices, row-major; the caller
// frees the returned pointer. Null on failure.
void *wuffs_peer_decode(const uint8_t *data, size_t size, uint8_t **pixels, uint32_t *w,
                        uint32_t *h);
}
