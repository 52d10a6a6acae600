// segments.h -- the segmented address model of the 16-bit builds: selector and 16-bit offset
//
// Memory is reached through segments of at most 65536 bytes. A block of host memory is mapped
// into consecutive selectors of segment_base (one per 64 KB it spans), and an address is the
// pair (selector, offset), four bytes as on the 16-bit target. Two pointer types give the two
// addressing rules:
//   FarPtr  -- offset arithmetic inside one segment: adding to it wraps the 16-bit offset and
//              never leaves the segment (pages, sprite blocks, the picture's first segment);
//   HugePtr -- an address in a block of any size: an offset that wraps carries into the next
//              selector (the picture, the areas of mem_copy).
// The interface is that of config/flat_pointers.h, where both are plain byte pointers. The
// kernel's page, sprite and picture addresses go through these types, so code that forms an
// address past a segment the wrong way reads and writes the wrong bytes here.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>

// Selectors 1..SEGMENT_COUNT-1; 0 is the null selector.
constexpr uint16_t SEGMENT_COUNT = 1024;
constexpr uint32_t SEGMENT_BYTES = 65536;

// Host address of each selector's first byte; null for a free selector.
extern uint8_t *segment_base[SEGMENT_COUNT];

struct FarPtr {
    uint16_t offset;
    uint16_t selector;

    // The byte at offset + i of this segment; the sum is a 16-bit offset.
    uint8_t &operator[](uint16_t i) const { return segment_base[selector][uint16_t(offset + i)]; }
    uint8_t &operator*() const { return segment_base[selector][offset]; }
    FarPtr operator+(int32_t n) const { return FarPtr{uint16_t(offset + n), selector}; }
    FarPtr operator-(int32_t n) const { return FarPtr{uint16_t(offset - n), selector}; }
    FarPtr &operator+=(int32_t n) {
        offset = uint16_t(offset + n);
        return *this;
    }
    FarPtr &operator++() {
        offset = uint16_t(offset + 1);
        return *this;
    }
    FarPtr &operator=(std::nullptr_t) { return *this = FarPtr{0, 0}; }
    bool operator==(const FarPtr &) const = default;
    bool operator==(std::nullptr_t) const { return selector == 0; }
};

struct HugePtr {
    uint16_t offset;
    uint16_t selector;

    // Offset + n as a 32-bit sum: its high half moves the selector, its low half is the offset.
    HugePtr operator+(int32_t n) const {
        const int32_t sum = int32_t(offset) + n;
        return HugePtr{uint16_t(sum & 0xFFFF), uint16_t(selector + (sum >> 16))};
    }
    HugePtr operator-(int32_t n) const { return *this + -n; }
    HugePtr &operator+=(int32_t n) { return *this = *this + n; }
    HugePtr &operator-=(int32_t n) { return *this = *this + -n; }
    HugePtr &operator++() { return *this = *this + 1; }
    HugePtr operator++(int) {
        const HugePtr before = *this;
        *this = *this + 1;
        return before;
    }
    // Distance in bytes between two addresses of one block: the selectors of a block are
    // consecutive, each worth 65536 bytes.
    int32_t operator-(const HugePtr &other) const {
        return (int32_t(selector) - other.selector) * int32_t(SEGMENT_BYTES) +
               (int32_t(offset) - other.offset);
    }
    // Positions in one block order by selector first, offset second.
    auto operator<=>(const HugePtr &other) const {
        return (uint32_t(selector) << 16 | offset) <=> (uint32_t(other.selector) << 16 | other.offset);
    }
    uint8_t &operator[](int32_t n) const {
        const HugePtr p = *this + n;
        return segment_base[p.selector][p.offset];
    }
    uint8_t &operator*() const { return segment_base[selector][offset]; }
    HugePtr &operator=(std::nullptr_t) { return *this = HugePtr{0, 0}; }
    bool operator==(const HugePtr &) const = default;
    bool operator==(std::nullptr_t) const { return selector == 0; }
};

static_assert(sizeof(FarPtr) == 4 && sizeof(HugePtr) == 4, "an address is selector and offset");

// A byte offset or step inside a FarPtr's segment: unsigned 16-bit, since offsets reach 65535
// (a page's last byte is 63999); a step back is its 16-bit complement (one row up in a
// bottom-up 320-pixel page adds 65216), which the offset's wrap turns into the step back.
typedef uint16_t far_offset;

// A FarPtr addresses at most one segment.
constexpr uint32_t FAR_BLOCK_LIMIT = SEGMENT_BYTES;

// Maps a host block of size bytes to consecutive selectors and returns the address of its first
// byte (offset 0). A null block, or one the selector table has no room for, gives the null
// address. far_map refuses a block larger than one segment.
FarPtr far_map(void *block, uint32_t size);
HugePtr huge_map(void *block, uint32_t size);
// Frees the selectors of a block mapped by far_map or huge_map (given its first address).
void far_unmap(FarPtr p);
void huge_unmap(HugePtr p);

// The first segment of a block, addressed by 16-bit offsets alone.
inline FarPtr far_part(HugePtr p) {
    return FarPtr{p.offset, p.selector};
}
// The host byte an address stands for (null for the null address).
inline uint8_t *host_address(FarPtr p) {
    return p.selector == 0 ? nullptr : segment_base[p.selector] + p.offset;
}
inline uint8_t *host_address(HugePtr p) {
    return p.selector == 0 ? nullptr : segment_base[p.selector] + p.offset;
}

// Copies count bytes (count > 0) between two areas of mapped memory as an overlap-safe move:
// backward from the last byte when the destination lies at or above the source, forward
// otherwise. Below 65536 bytes two areas of one segment are ordered by their offsets alone;
// otherwise the selector decides first and the offset second.
void huge_copy(HugePtr source, HugePtr destination, int32_t count);
// Moves count bytes (count >= 0) between a mapped block and host memory, one segment's run at a
// time, so that an area crossing a segment boundary is taken from (or put into) each segment by
// its own selector. The areas do not overlap.
void huge_read(void *destination, HugePtr source, int32_t count);
void huge_write(HugePtr destination, const void *source, int32_t count);
// Sets count bytes (count >= 0) from p on to value.
void huge_fill(HugePtr p, uint8_t value, int32_t count);
// mem_copy's move over host areas: both are mapped as one block, then moved by huge_copy.
void block_move(const void *source, void *destination, int32_t count);
