// services_test.cpp -- memory blocks and copies, the clock and wait, the random numbers
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/support/layer_messages.h"

TEST(Memory, CopyIsCorrectForOverlapInBothDirections) {
    struct Case {
        int from, to, count;
    };
    const Case cases[] = {{0, 4, 10}, {4, 0, 10}, {3, 3, 5}, {0, 1, 15}, {1, 0, 15}, {2, 9, 0}};
    for (const Case &c : cases) {
        uint8_t block[16];
        for (int i = 0; i < 16; i++) block[i] = uint8_t(i + 1);
        uint8_t expected[16];
        std::memcpy(expected, block, 16);
        uint8_t separate[16];
        std::memcpy(separate, block + c.from, size_t(c.count));
        std::memcpy(expected + c.to, separate, size_t(c.count));
        mem_copy(block + c.from, block + c.to, c.count);
        EXPECT_EQ(std::memcmp(block, expected, 16), 0) << c.from << "->" << c.to;
    }
}

TEST(Memory, AllocAndFree) {
    EXPECT_EQ(mem_alloc(-1), nullptr);
    uint8_t *block = static_cast<uint8_t *>(mem_alloc(100));
    ASSERT_NE(block, nullptr);
    std::memset(block, 0xAB, 100);
    mem_free(&block);
    EXPECT_EQ(block, nullptr);
    mem_free(&block); // a null variable: nothing happens
    EXPECT_EQ(block, nullptr);
    void *empty = mem_alloc(0);
    EXPECT_NE(empty, nullptr);
    mem_release(&empty);
    EXPECT_EQ(empty, nullptr);
    EXPECT_EQ(mem_free_space(), 1048576u);
}

// A zeroed block is all 0, even where a freed block's bytes lay just before.
TEST(Memory, ZeroedBlocks) {
    EXPECT_EQ(mem_alloc_zeroed(-1), nullptr);
    void *empty = mem_alloc_zeroed(0);
    EXPECT_NE(empty, nullptr);
    mem_release(&empty);
    for (int32_t size : {100, 4096, 1 << 20}) {
        uint8_t *used = static_cast<uint8_t *>(mem_alloc(size));
        ASSERT_NE(used, nullptr);
        std::memset(used, 0xAB, size_t(size));
        mem_free(&used);
        uint8_t *block = static_cast<uint8_t *>(mem_alloc_zeroed(size));
        ASSERT_NE(block, nullptr);
        int32_t nonzero = 0;
        for (int32_t i = 0; i < size; i++) nonzero += block[i] != 0;
        EXPECT_EQ(nonzero, 0) << size << " bytes";
        mem_free(&block);
    }
}

// wait_ms presents until the clock has moved by at least ms: one presentation (16 ms in the
// headless layer) for anything up to 16 ms, and so on, even across the clock's wrap.
TEST(Timing, WaitPresentsAtLeastOnceUntilTheTimeHasPassed) {
    open_screen();
    struct Case {
        uint32_t start, ms;
    };
    const Case cases[] = {
        {0, 0}, {0, 1}, {0, 16}, {0, 17}, {0, 40}, {0xFFFFFFF8u, 40}, {0xFFFFFFECu, 40}, {5, 100}};
    for (const Case &c : cases) {
        headless_tick = c.start;
        const int32_t before = presentation_count;
        const uint32_t t0 = now_ms();
        wait_ms(c.ms);
        const uint32_t waited = now_ms() - t0;
        const uint32_t expected = c.ms <= 16 ? 1 : (c.ms + 15) / 16;
        EXPECT_EQ(uint32_t(presentation_count - before), expected) << c.start << " " << c.ms;
        EXPECT_GE(waited, c.ms);
        EXPECT_LT(waited, c.ms + 16 + (c.ms == 0 ? 16 : 0));
    }
}

TEST(Random, InRangeAndNeverSeeded) {
    std::vector<int32_t> first;
    for (int i = 0; i < 50; i++) {
        const int32_t r = random15();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
        first.push_back(r);
    }
    // An unseeded generator behaves as if seeded with 1: restarting from that seed must give
    // the same sequence, the same on every run.
    std::srand(1);
    for (int i = 0; i < 50; i++) ASSERT_EQ(random15(), first[size_t(i)]) << i;
    bool seen[6] = {};
    for (int i = 0; i < 1000; i++) {
        const int32_t r = random_below(6);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 5);
        seen[r] = true;
    }
    for (bool s : seen) EXPECT_TRUE(s);
    EXPECT_EQ(random_below(1), 0);
}
