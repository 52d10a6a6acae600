// memory.cpp -- memory blocks over the layer's allocator, and the overlap-safe copy
#include "kernel/kernel.h"
#include "kernel/layer.h"

void *mem_alloc(int32_t size) {
    if (size < 0) return nullptr;
    return layer_mem_alloc(uint32_t(size));
}

void *mem_alloc_zeroed(int32_t size) {
    if (size < 0) return nullptr;
    return layer_mem_alloc_zeroed(uint32_t(size));
}

void mem_release(void **block) {
    if (block == nullptr) return;
    if (*block != nullptr) layer_mem_free(*block);
    *block = nullptr;
}

void mem_copy(const void *source, void *destination, int32_t count) {
    // The address model's move picks the direction that is correct for overlapping areas.
    if (count > 0) block_move(source, destination, count);
}

uint32_t mem_free_space() {
    // The layer reports a signed count; a negative one (no figure) is no free space.
    const int32_t free_bytes = layer_mem_free_space();
    return free_bytes < 0 ? 0 : uint32_t(free_bytes);
}
