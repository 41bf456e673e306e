// Tests of the arena accessors and the heap allocator.
#include <gtest/gtest.h>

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
    // A text running into the end of the arena is cut there.
    std::memset(ptr(ARENA_SIZE - 8), 'x', 8);
    EXPECT_EQ(arena_strlen(ARENA_SIZE - 8), 8u);
    std::memset(ptr(ARENA_SIZE - 8), 0, 8);
}

}  // namespace
