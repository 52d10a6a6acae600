// segments.cpp -- the selector table of the segmented address model, and the segment-aware move
#include "config/segments.h"

#include <cstring>

uint8_t *segment_base[SEGMENT_COUNT];
// Selectors in the run that starts at each first selector; 0 elsewhere.
static uint16_t segment_run[SEGMENT_COUNT];

// Takes the first run of n free selectors and aims them at consecutive 64 KB parts of block.
// Returns the first selector, or 0 when no run is free.
static uint16_t map_run(uint8_t *block, uint32_t n) {
    uint32_t free_run = 0;
    for (uint32_t s = 1; s < SEGMENT_COUNT; s++) {
        free_run = segment_base[s] == nullptr ? free_run + 1 : 0;
        if (free_run == n) {
            const uint32_t first = s + 1 - n;
            for (uint32_t k = 0; k < n; k++) segment_base[first + k] = block + k * SEGMENT_BYTES;
            segment_run[first] = uint16_t(n);
            return uint16_t(first);
        }
    }
    return 0;
}

static void unmap_run(uint16_t first) {
    if (first == 0 || first >= SEGMENT_COUNT) return;
    for (uint32_t k = 0; k < segment_run[first]; k++) segment_base[first + k] = nullptr;
    segment_run[first] = 0;
}

HugePtr huge_map(void *block, uint32_t size) {
    if (block == nullptr) return HugePtr{0, 0};
    // An empty block still has an address: one selector.
    const uint32_t n =
        size == 0 ? 1 : uint32_t((uint64_t(size) + SEGMENT_BYTES - 1) / SEGMENT_BYTES);
    if (n >= SEGMENT_COUNT) return HugePtr{0, 0};
    return HugePtr{0, map_run(static_cast<uint8_t *>(block), n)};
}

FarPtr far_map(void *block, uint32_t size) {
    if (size > SEGMENT_BYTES) return FarPtr{0, 0};
    return far_part(huge_map(block, size));
}

void far_unmap(FarPtr p) {
    unmap_run(p.selector);
}
void huge_unmap(HugePtr p) {
    unmap_run(p.selector);
}

// Bytes from p to the end of its segment.
static uint32_t to_segment_end(HugePtr p) {
    return SEGMENT_BYTES - p.offset;
}

void huge_copy(HugePtr source, HugePtr destination, int32_t count) {
    if (count <= 0) return;
    bool backward;
    if (count < 65536 && source.selector == destination.selector)
        backward = destination.offset >= source.offset;
    else
        backward = destination.selector != source.selector ? destination.selector > source.selector
                                                           : destination.offset >= source.offset;
    // The move goes in runs that stay inside one segment at both ends, each a host memmove
    // (the runs of one direction never overlap a byte still to be read).
    if (!backward) {
        while (count > 0) {
            uint32_t run = uint32_t(count);
            if (run > to_segment_end(source)) run = to_segment_end(source);
            if (run > to_segment_end(destination)) run = to_segment_end(destination);
            std::memmove(host_address(destination), host_address(source), run);
            source += int32_t(run);
            destination += int32_t(run);
            count -= int32_t(run);
        }
    } else {
        // From the end down: each run ends at the current end and starts no lower than the
        // start of the segment holding the end's last byte.
        HugePtr source_end = source + count;
        HugePtr destination_end = destination + count;
        while (count > 0) {
            const HugePtr s_last = source_end + -1;
            const HugePtr d_last = destination_end + -1;
            uint32_t run = uint32_t(count);
            if (run > uint32_t(s_last.offset) + 1) run = uint32_t(s_last.offset) + 1;
            if (run > uint32_t(d_last.offset) + 1) run = uint32_t(d_last.offset) + 1;
            source_end += -int32_t(run);
            destination_end += -int32_t(run);
            std::memmove(host_address(destination_end), host_address(source_end), run);
            count -= int32_t(run);
        }
    }
}

void huge_read(void *destination, HugePtr source, int32_t count) {
    uint8_t *d = static_cast<uint8_t *>(destination);
    while (count > 0) {
        const int32_t run = count < int32_t(to_segment_end(source)) ? count
                                                                     : int32_t(to_segment_end(source));
        std::memcpy(d, host_address(source), size_t(run));
        d += run;
        source += run;
        count -= run;
    }
}

void huge_write(HugePtr destination, const void *source, int32_t count) {
    const uint8_t *s = static_cast<const uint8_t *>(source);
    while (count > 0) {
        const int32_t run = count < int32_t(to_segment_end(destination))
                                ? count
                                : int32_t(to_segment_end(destination));
        std::memcpy(host_address(destination), s, size_t(run));
        s += run;
        destination += run;
        count -= run;
    }
}

void huge_fill(HugePtr p, uint8_t value, int32_t count) {
    while (count > 0) {
        const int32_t run = count < int32_t(to_segment_end(p)) ? count : int32_t(to_segment_end(p));
        std::memset(host_address(p), value, size_t(run));
        p += run;
        count -= run;
    }
}

void block_move(const void *source, void *destination, int32_t count) {
    // Both areas become addresses in one mapped block spanning them, so that their selectors
    // and offsets compare as positions in the same memory.
    const uint8_t *s = static_cast<const uint8_t *>(source);
    uint8_t *d = static_cast<uint8_t *>(destination);
    uint8_t *low = const_cast<uint8_t *>(s < d ? s : d);
    const uint8_t *high_end = s < d ? d + count : s + count;
    const uint64_t span = uint64_t(high_end - low);
    const HugePtr block = span <= UINT32_MAX ? huge_map(low, uint32_t(span)) : HugePtr{0, 0};
    if (block == nullptr) { // the table is full: the host's move gives the same bytes
        std::memmove(d, s, size_t(count));
        return;
    }
    huge_copy(block + int32_t(s - low), block + int32_t(d - low), count);
    huge_unmap(block);
}
