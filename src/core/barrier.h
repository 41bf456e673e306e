// barrier.h - the write barrier: the caches that depend on arena bytes.
//
// Two caches keep something they read from the arena: the name index (the
// chain's links and names, dict_index.h) and the decoded definitions
// (threaded lists and the code fields they name, quick.h). Each marks the
// 4-byte granules it depends on with a bit of its own. Every write through a
// script-given address (check_addr) and every write the program makes into
// an entry or a new heap block notes its range here; a marked granule makes
// the cache whose bit it carries stale.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/arena.h"

/** The bits of a granule's mark: which cache depends on it. */
enum WriteMark : uint8_t { MARK_INDEX = 1, MARK_CODE = 2 };

/** The current engine's marks: one per 4-byte granule of the arena (and its slack). */
VW_INLINE uint8_t* write_marks() { return marks_in(arena_base()); }

/**
 * Marks the n bytes an access at a reads (a masked as ld masks it) with bit;
 * each granule newly marked is appended to `marked`, the cache's own list.
 */
void mark_bytes(Addr a, uint32_t n, uint8_t bit, std::vector<uint32_t>& marked);
/**
 * mark_bytes for the cell at a: nothing to do, without a call, when its
 * granules carry bit already (a code field that many lists name).
 */
VW_INLINE void mark_cell(Addr a, uint8_t bit, std::vector<uint32_t>& marked) {
    const uint8_t* marks = write_marks();
    a &= ARENA_MASK;
    if (!(marks[a >> 2] & marks[(a + 3) >> 2] & bit)) mark_bytes(a, 4, bit, marked);
}
/** Clears bit in the granules of `marked` and empties the list. */
void unmark_all(std::vector<uint32_t>& marked, uint8_t bit);

/**
 * Has the cache whose bit is `bit` told through fn when a write touches one
 * of its granules. The caches (the name index, the decoded lists) sit above
 * the barrier, so it calls them through these; a cache listens from the
 * start of the program on.
 */
void barrier_listen(WriteMark bit, void (*fn)());

/** The slow half of note_write: tells each cache whose bit a granule of [a, a + n) carries. */
[[gnu::cold]] void marked_write(Addr a, uint32_t n);
/** note_write for more than 4 bytes. */
void note_range(Addr a, uint32_t n);

/** Notes a write of n bytes at a (a range inside the arena at base). */
VW_INLINE void note_write_in(uint8_t* base, Addr a, uint32_t n) {
    if (n - 1 < 4) {   // 1 to 4 bytes: at most two granules
        const uint8_t* marks = marks_in(base);
        if (marks[a >> 2] | marks[(a + n - 1) >> 2]) marked_write(a, n);
    } else if (n) {
        note_range(a, n);
    }
}
/** Notes a write of n bytes at a (a range inside the current engine's arena). */
VW_INLINE void note_write(Addr a, uint32_t n) { note_write_in(arena_base(), a, n); }
