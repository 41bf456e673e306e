// dict_index.h - the name index beside the dictionary's chain.
//
// A lookup walks the chain from DP; the index gives the same answer without
// the walk: a hash table from names to the entries of the chain, newest
// first, whose smudge and name are checked against the arena at each lookup.
// The chain stays the truth (words, forget and the index's own rebuild walk
// it). The index depends on the bytes a walk reads to decide a match: each
// entry's NFA and LFA cells, its name record and its name text. Those bytes
// are marked (MARK_INDEX in the write barrier's granules, barrier.h); a
// checked write that touches a mark (every script-given address goes through
// check_addr) makes the index stale, and the next lookup rebuilds it from the
// chain. A chain
// that reaches outside the heap (into the fixed buffers, which the program
// writes itself) is not indexed: its lookups walk.
#pragma once
#include <cstdint>

#include "platform/arena.h"

/** Makes the index stale: the next lookup rebuilds it from the chain. */
void index_invalidate();

/** Empties the index for a new chain (cold start, engine reset). */
void index_reset();
/** Files entry e, just linked in as the newest entry (DP), under its name. */
void index_add(Addr e);
/**
 * Finds the newest entry of the chain from DP named name[0..len) whose smudge
 * is not 1, exactly as the walk does; 0 when there is none.
 */
Addr index_find(const char* name, int len);
/**
 * The walk itself: the chain from DP, each entry with a non-null LFA examined
 * (at most MAX_WALK of them). The index's reference.
 */
Addr walk_find(const char* name, int len);

/** A walk longer than this has met a chain a script has corrupted into a loop. */
constexpr int MAX_WALK = 1 << 20;
