// flat_pointers.h -- block addresses of the 32-bit builds: plain pointers into one flat space
//
// The kernel and the demo address pages, sprite blocks and the picture through FarPtr (an
// address inside a block of at most one segment) and HugePtr (an address inside a block of any
// size). In a flat address space both are byte pointers and every operation below is free; the
// segmented model of the 16-bit builds (config/segments.h) gives them the same interface.
#pragma once

#include <cstdint>
#include <cstring>

typedef uint8_t *FarPtr;
typedef uint8_t *HugePtr;

// A byte offset or step inside a FarPtr's block, negative steps as they are.
typedef int32_t far_offset;

// Largest block a FarPtr may address: any size a 32-bit count can give.
constexpr uint32_t FAR_BLOCK_LIMIT = UINT32_MAX;

// The address of the first byte of a block of host memory (null for a null block); the model
// needs no bookkeeping, so a block is never refused.
inline FarPtr far_map(void *block, uint32_t) {
    return static_cast<uint8_t *>(block);
}
inline HugePtr huge_map(void *block, uint32_t) {
    return static_cast<uint8_t *>(block);
}
inline void far_unmap(FarPtr) {}
inline void huge_unmap(HugePtr) {}
// The first segment of a block, addressed by offsets alone.
inline FarPtr far_part(HugePtr p) {
    return p;
}
// The host byte a block address stands for.
inline uint8_t *host_address(FarPtr p) {
    return p;
}

// Moves between a block and host memory (the areas do not overlap), and a fill.
inline void huge_read(void *destination, HugePtr source, int32_t count) {
    std::memcpy(destination, source, size_t(count));
}
inline void huge_write(HugePtr destination, const void *source, int32_t count) {
    std::memcpy(destination, source, size_t(count));
}
// Moves count bytes inside mapped memory as an overlap-safe move.
inline void huge_copy(HugePtr source, HugePtr destination, int32_t count) {
    std::memmove(destination, source, size_t(count));
}
inline void huge_fill(HugePtr p, uint8_t value, int32_t count) {
    std::memset(p, value, size_t(count));
}

// The overlap-safe move behind mem_copy (count > 0).
inline void block_move(const void *source, void *destination, int32_t count) {
    std::memmove(destination, source, size_t(count));
}
