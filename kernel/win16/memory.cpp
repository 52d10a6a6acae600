// memory.cpp -- the layer's memory calls in the 16-bit build: blocks of the global heap, and
// its free space
#include "kernel/layer.h"
#include "platform/windows_api.h"

// A locked block of the global heap, or null.
static void *global_block(UINT flags, uint32_t size) {
    const HGLOBAL block = GlobalAlloc(flags, size);
    if (!block) return nullptr;
    void *address = GlobalLock(block);
    if (!address) GlobalFree(block);
    return address;
}

void *layer_mem_alloc(uint32_t size) {
    return global_block(GMEM_MOVEABLE, size);
}

void *layer_mem_alloc_zeroed(uint32_t size) {
    return global_block(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
}

void layer_mem_free(void *block) {
    const HGLOBAL h = HGLOBAL(GlobalHandle(block) & 0xFFFF);
    if (!h) return;
    GlobalUnlock(h);
    GlobalFree(h);
}

// The layer's count is signed, and a negative one means no figure: a free space of 2 GB or
// more is reported as the largest count it can hold.
int32_t layer_mem_free_space() {
    const DWORD free_bytes = GetFreeSpace(0);
    return free_bytes > 0x7FFFFFFF ? int32_t(0x7FFFFFFF) : int32_t(free_bytes);
}
