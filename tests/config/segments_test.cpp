// segments_test.cpp -- the segmented address model: 16-bit offsets inside a segment, carries
// across segments, and mem_copy's move over areas larger than a segment
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "kernel/page_memory.h"
#include "open_pages.h"

namespace {

std::vector<uint8_t> numbered(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; i++) v[i] = uint8_t(i * 7 + (i >> 8));
    return v;
}

TEST(Segments, FarOffsetsWrapInsideTheSegmentHugeOnesCarry) {
    std::vector<uint8_t> block = numbered(3 * SEGMENT_BYTES);
    const HugePtr h = huge_map(block.data(), uint32_t(block.size()));
    ASSERT_FALSE(h == nullptr);
    const FarPtr f = far_part(h);
    // Offsets as the 16-bit target forms them: 65535 + 1 is 0 of the same segment for a FarPtr,
    // byte 65536 of the block for a HugePtr; -1 from the start wraps to 65535 likewise.
    EXPECT_EQ(&f[65535], &block[65535]);
    EXPECT_EQ(&(f + 65535)[1], &block[0]);
    EXPECT_EQ(&*(f + -1), &block[65535]);
    EXPECT_EQ(&h[65536], &block[65536]);
    EXPECT_EQ(&h[2 * 65536 + 5], &block[2 * 65536 + 5]);
    EXPECT_EQ(&(h + 70000)[-70000], &block[0]);
    EXPECT_EQ((h + 65536).selector, h.selector + 1);
    EXPECT_EQ((h + 65536).offset, 0);
    // The bottom-up row step: -320 as a 16-bit offset is +65216.
    EXPECT_EQ(&*(f + 640 + 65216), &block[320]);
    huge_unmap(h);
}

TEST(Segments, MappingRefusesWhatDoesNotFit) {
    std::vector<uint8_t> block(SEGMENT_BYTES + 1);
    EXPECT_TRUE(far_map(block.data(), SEGMENT_BYTES + 1) == nullptr); // more than one segment
    const FarPtr f = far_map(block.data(), SEGMENT_BYTES);
    EXPECT_FALSE(f == nullptr);
    far_unmap(f);
    EXPECT_TRUE(far_map(nullptr, 10) == nullptr);
    // A block wider than the whole selector table.
    EXPECT_TRUE(huge_map(block.data(), uint32_t(SEGMENT_COUNT) * SEGMENT_BYTES) == nullptr);
}

TEST(Segments, SpriteBlocksStayInsideOneSegment) {
    open_pages(-1);
    screen_init();
    Sprite *s = nullptr;
    sprite_new(&s);
    // 320 x 200 (a whole page, 64000 bytes) fits one segment; 257 x 256 does not and leaves the
    // sprite empty, as a short allocation would.
    sprite_grab(&s, 0, 0, SCREEN_W, SCREEN_H);
    EXPECT_EQ(s->mode, SPRITE_OPAQUE);
    sprite_grab(&s, 0, 0, 257, 256);
    EXPECT_EQ(s->mode, SPRITE_EMPTY);
    EXPECT_TRUE(s->pixels == nullptr);
    sprite_free(&s);
}

// mem_copy against the host's overlap-safe move, for areas inside one block that cross segment
// boundaries, overlap in either direction or lie in different segments with offsets that order
// the other way round than the areas do.
TEST(Segments, MemCopyEqualsAnOverlapSafeMove) {
    const struct {
        const char *name;
        int32_t from, to, count;
    } cases[] = {
        {"70000 bytes onto 10 above the source", 0, 10, 70000},
        {"70000 bytes onto 10 below the source", 10, 0, 70000},
        {"across a segment boundary, upward", 65530, 65540, 100},
        {"across a segment boundary, downward", 65540, 65530, 100},
        {"higher segment, lower offset, overlapping", 65520, 65536 + 5, 100},
        {"lower segment, higher offset, overlapping", 65536 + 5, 65520, 100},
        {"small, same segment", 100, 103, 50},
        {"three segments", 7, 65536 + 11, 2 * 65536},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> got = numbered(4 * SEGMENT_BYTES);
        std::vector<uint8_t> want = got;
        std::memmove(want.data() + c.to, want.data() + c.from, size_t(c.count));
        mem_copy(got.data() + c.from, got.data() + c.to, c.count);
        EXPECT_TRUE(got == want);
        // huge_copy itself, on addresses of one mapped block.
        std::vector<uint8_t> direct = numbered(4 * SEGMENT_BYTES);
        const HugePtr h = huge_map(direct.data(), uint32_t(direct.size()));
        huge_copy(h + c.from, h + c.to, c.count);
        huge_unmap(h);
        EXPECT_TRUE(direct == want);
    }
}

} // namespace
