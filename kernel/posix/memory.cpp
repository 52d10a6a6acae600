// memory.cpp -- the layer's memory calls on a POSIX host: the C allocator
#include <cstdlib>

#include "kernel/layer.h"

void *layer_mem_alloc(uint32_t size) {
    // A zero-byte block is still a block: malloc(0) may give null, which means failure here.
    return std::malloc(size == 0 ? 1 : size_t(size));
}

// calloc takes a large block from fresh zeroed pages without writing them: only the pages
// the program then writes are committed.
void *layer_mem_alloc_zeroed(uint32_t size) {
    return std::calloc(size == 0 ? 1 : size_t(size), 1);
}

void layer_mem_free(void *block) {
    std::free(block);
}

// A fixed report: the host's real free memory is not consulted.
int32_t layer_mem_free_space() {
    return 1048576;
}
