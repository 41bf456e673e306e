// Tests of the arena accessors and the heap allocator.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/arena.h"

namespace {

class HeapTest : public ::testing::Test {
protected:
    void SetUp() override { heap_init(1000, 1100); }   // a 100-byte heap
};

TEST_F(HeapTest, FirstFitReusesFreedBlocksAndCoalesces) {
    EXPECT_EQ(heap_free_bytes(), 100u);
    Addr a = heap_alloc(10, BlockKind::Data);   // rounded to 12
    Addr b = heap_alloc(20, BlockKind::Data);
    Addr c = heap_alloc(8, BlockKind::Data);
    EXPECT_EQ(a, 1000u);
    EXPECT_EQ(b, 1012u);
    EXPECT_EQ(c, 1032u);
    EXPECT_EQ(heap_free_bytes(), 60u);
    heap_free(b);
    EXPECT_EQ(heap_alloc(16, BlockKind::Data), b) << "first fit takes the hole";
    heap_free(b);
    heap_free(a);
    // a and b coalesced: a 32-byte block fits where they were.
    EXPECT_EQ(heap_alloc(32, BlockKind::Data), a);
    heap_free(a);
    heap_free(c);
    EXPECT_EQ(heap_free_bytes(), 100u);
    EXPECT_EQ(heap_alloc(100, BlockKind::Data), 1000u) << "everything merged back";
}

TEST_F(HeapTest, FailsWhenFullAndIgnoresBadFrees) {
    Addr a = heap_alloc(96, BlockKind::Entry);
    EXPECT_NE(a, 0u);
    EXPECT_EQ(heap_alloc(8, BlockKind::Data), 0u);
    heap_free(a + 4);    // not a block start
    heap_free(0);
    heap_free(12345);
    EXPECT_EQ(heap_free_bytes(), 4u);
    heap_free(a);
    heap_free(a);        // twice: ignored
    EXPECT_EQ(heap_free_bytes(), 100u);
}

TEST_F(HeapTest, BlocksAreZeroedAndKnowTheirKind) {
    Addr a = heap_alloc(8, BlockKind::Entry);
    st(a, -1);
    heap_free(a);
    Addr b = heap_alloc(8, BlockKind::Data);
    EXPECT_EQ(b, a);
    EXPECT_EQ(ld(b), 0);
    EXPECT_TRUE(heap_is_block(b, BlockKind::Data));
    EXPECT_FALSE(heap_is_block(b, BlockKind::Entry));
    EXPECT_FALSE(heap_is_block(b + 4, BlockKind::Data));
}

// Large blocks: the whole pages above what the heap has handed out are
// zeroed by giving them back to the system, the rest by writing. Either way
// every byte of a new block is zero, whatever was stored there before.
struct ZeroCase {
    const char* name;
    uint32_t lead;    // bytes handed out before the block, from a page start
    uint32_t size;    // the block's size
    bool reused;      // the block was handed out, written and freed before
};

class LargeBlockTest : public ::testing::TestWithParam<ZeroCase> {};

TEST_P(LargeBlockTest, ComesBackZeroedAfterStrayStores) {
    const ZeroCase& c = GetParam();
    // A heap of its own, above every block handed out before.
    static Addr next_start = ARENA_SIZE / 2;
    const Addr start = next_start;
    next_start += 0x100000;
    ASSERT_LE(current_engine->heap.handed_end, start);
    heap_init(start, start + 0x80000);
    Addr first = c.lead ? heap_alloc(c.lead, BlockKind::Data) : 0;
    Addr at = start + c.lead;
    if (c.reused) {
        Addr a = heap_alloc(c.size, BlockKind::Data);
        ASSERT_EQ(a, at);
        std::memset(ptr(a), 0x5A, c.size);
        heap_free(a);
    } else {
        // A script may store anywhere in the arena, the heap's free memory too.
        for (uint32_t off = 0; off < c.size; off += 1000) stb(at + off, 0x5A);
        stb(at + c.size - 1, 0x5A);
    }
    Addr b = heap_alloc(c.size, BlockKind::Data);
    ASSERT_EQ(b, at);
    std::vector<uint8_t> zeroes(c.size, 0);
    EXPECT_EQ(std::memcmp(ptr(b), zeroes.data(), c.size), 0);
    heap_free(b);
    heap_free(first);
}

INSTANTIATE_TEST_SUITE_P(
    Heap, LargeBlockTest,
    ::testing::Values(ZeroCase{"fresh_page_aligned", 0, 0x4000, false},
                      ZeroCase{"fresh_straddling_pages", 100, 0x5000 + 12, false},
                      ZeroCase{"fresh_within_one_page", 1000, 2000, false},
                      ZeroCase{"reused_page_aligned", 0, 0x4000, true},
                      ZeroCase{"reused_straddling_pages", 100, 0x5000 + 12, true}),
    [](const ::testing::TestParamInfo<ZeroCase>& i) { return std::string(i.param.name); });

// A run of small blocks makes the pages ahead of the heap's growth present;
// whatever a script stored there since, blocks handed out over them, small or
// large, come back zeroed, and so they do when the system refuses to make
// pages present (the heap then writes or hands back pages as it finds them).
struct AheadCase {
    const char* name;
    bool populate;
};

class PopulateAheadTest : public ::testing::TestWithParam<AheadCase> {
protected:
    void TearDown() override { heap_populate_ahead(true); }
};

TEST_P(PopulateAheadTest, BlocksOverPagesMadePresentComeBackZeroed) {
    heap_populate_ahead(GetParam().populate);
    static Addr next_start = ARENA_SIZE / 2 + 0x600000;   // above LargeBlockTest's heaps
    const Addr start = next_start;
    next_start += 0x100000;
    const Heap& h = current_engine->heap;
    ASSERT_LE(std::max(h.handed_end, h.present_end), start);
    heap_init(start, start + 0x80000);
    // 40 KiB of small blocks, as a script being compiled makes them.
    for (int i = 0; i < 400; ++i) ASSERT_NE(heap_alloc(100, BlockKind::List), 0u);
    const Addr top = start + 400 * 100;
    if (GetParam().populate) {
        ASSERT_GT(h.present_end, top) << "pages made present ahead";
    }
    for (Addr a = top; a < top + 0x10000; a += 100) stb(a, 0x5A);
    Addr small = heap_alloc(200, BlockKind::Data);
    Addr large = heap_alloc(0x8000, BlockKind::Data);
    ASSERT_EQ(small, top);
    ASSERT_EQ(large, top + 200);
    std::vector<uint8_t> zeroes(0x8000, 0);
    EXPECT_EQ(std::memcmp(ptr(small), zeroes.data(), 200), 0);
    EXPECT_EQ(std::memcmp(ptr(large), zeroes.data(), 0x8000), 0);
}

INSTANTIATE_TEST_SUITE_P(Heap, PopulateAheadTest,
                         ::testing::Values(AheadCase{"pages_made_present", true},
                                           AheadCase{"request_refused", false}),
                         [](const ::testing::TestParamInfo<AheadCase>& i) { return std::string(i.param.name); });

TEST(Arena, AccessesStayInsideTheArena) {
    // Little-endian cells, masked addresses.
    st(100, 0x01020304);
    EXPECT_EQ(ldb(100), 4);
    EXPECT_EQ(ldb(103), 1);
    EXPECT_EQ(ld(100 + ARENA_SIZE), 0x01020304) << "addresses wrap into the arena";
    EXPECT_TRUE(arena_valid(16, 4));
    EXPECT_FALSE(arena_valid(0, 1)) << "the null region";
    EXPECT_FALSE(arena_valid(ARENA_SIZE - 2, 4));
    EXPECT_FALSE(arena_valid(0xFFFFFFF0u, 32)) << "no wrap-around";
    // The edges, exactly: the null region's last byte, the arena's last
    // cell, every valid byte at once, one more, a length that wraps.
    EXPECT_FALSE(arena_valid(15, 1));
    EXPECT_TRUE(arena_valid(ARENA_SIZE - 4, 4));
    EXPECT_TRUE(arena_valid(16, ARENA_SIZE - 16));
    EXPECT_FALSE(arena_valid(16, ARENA_SIZE - 15));
    EXPECT_FALSE(arena_valid(17, 0xFFFFFFFFu));
    // A text running into the end of the arena is cut there.
    std::memset(ptr(ARENA_SIZE - 8), 'x', 8);
    EXPECT_EQ(arena_strlen(ARENA_SIZE - 8), 8u);
    std::memset(ptr(ARENA_SIZE - 8), 0, 8);
}

}  // namespace
