// arena.h - the one memory a script can address.
//
// Every object a script can reach (registers exposed by address, buffers,
// stacks, dictionary entries, name records, threaded lists, data and string
// blocks) lives in one zero-initialised byte array. An address is a 32-bit
// byte offset into it; offset 0 is the null address. Cells are 4 bytes,
// little-endian.
//
// The plain accessors (ld, st, ...) mask their address into the arena, so no
// address, however corrupt, can reach memory outside it. Words that take an
// address from a script check it first with arena_check(), which reports an
// out-of-range access as a script error instead of wrapping silently.
//
// The heap is the arena's tail, managed by a first-fit allocator that keeps
// its bookkeeping outside the arena: a script that scribbles over its blocks
// cannot corrupt the allocator.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using Addr = uint32_t;

// Forces a small function in line where a call would cost more than its body
// (the stack operations and the words the inner interpreter runs in line).
#if defined(__OPTIMIZE__)
#define VW_INLINE [[gnu::always_inline]] inline
#else   // unoptimised: plain calls, so that a frame holds only its own locals
#define VW_INLINE inline
#endif

constexpr uint32_t ARENA_SIZE = 1u << 24;        // 16 MiB
constexpr uint32_t ARENA_MASK = ARENA_SIZE - 1;
constexpr uint32_t ARENA_PAD = 64;               // slack after the mask for multi-byte access
constexpr Addr NULL_REGION_END = 16;             // [0,16) is never a valid object

/** What a heap block holds; lets execute and forget recognise their objects. */
enum class BlockKind : uint8_t { Entry, NameRecord, NameText, List, Data, String, Other };

/** A heap block: its start, its size and (live) its kind. */
struct Block {
    Addr start;
    uint32_t size;
    BlockKind kind;
};

/** The heap's books, kept outside the arena so that no script can reach them. */
struct Heap {
    std::vector<Block> free_blocks;   // by address, never adjacent
    std::vector<Block> used_blocks;   // by address
    uint32_t free_total = 0;
    // The end of the highest block handed out since the engine's memory was
    // mapped: above it the heap has given nothing out, so the memory is the
    // system's zeroes unless a script stored there. Kept by heap_init.
    Addr handed_end = 0;
    // Below it (and above handed_end) the pages were made present ahead of
    // the heap's growth; ahead is the number of pages the next such call
    // adds beyond what a block needs; populate is false once the system has
    // refused the request (or a test turned it off).
    Addr present_end = 0;
    uint32_t ahead = 0;
    bool populate = true;
    // Bumped by every change to the live blocks (an allocation, a free, a
    // new heap): what a cache learnt of them under another count is stale.
    uint32_t changes = 0;
    uint64_t allocs = 0;     // heap_alloc calls since heap_fail_at
    uint64_t fail_at = 0;    // the call that fails (0: none)
};

struct Console;
struct Keyboard;
class Host;

/** The arena's bytes per byte of EngineBase::mark_areas: a page of marks. */
constexpr unsigned MARK_AREA_SHIFT = 14;

/** Room for the records of the modules above the platform (core/parts.h). */
constexpr unsigned ENGINE_PARTS = 24;

/**
 * The platform's part of an engine: the arena first, so that the engine's
 * address is the arena's base and one register holds both; then a byte per
 * 4-byte granule of the arena that the engine above keeps for its caches
 * (core's write barrier), at a fixed distance from that base, with a
 * byte per page of them that tells whether any is set; then the heap's
 * books and the records of the modules above. Core's Engine derives from
 * it. Its memory comes from the system zeroed and is handed back whole
 * when the engine ends (engine_memory_new, engine_memory_delete), so an
 * engine costs only the pages it touches.
 */
struct EngineBase {
    alignas(4096) uint8_t arena[ARENA_SIZE + ARENA_PAD];
    // On a page of their own: a page of marks is then the marks of one
    // 16 KiB area of the arena, and a read of an area's marks touches no
    // page of the next area's.
    alignas(4096) uint8_t granule_marks[(ARENA_SIZE + ARENA_PAD) / 4];
    // A byte per 16 KiB of the arena (a page of its marks): nonzero once a
    // granule in it has been marked, so that a long write into memory no
    // cache depends on reads none of its marks (nor faults their pages in).
    uint8_t mark_areas[((ARENA_SIZE + ARENA_PAD) >> MARK_AREA_SHIFT) + 1];
    Heap heap;
    Console* console = nullptr;     // the console model and its sink (console.h)
    Keyboard* keyboard = nullptr;   // the keyboard's buffer and modes (keyboard.h)
    Host* host = nullptr;           // the outside world it meets (host.h); null: the program's
    void* part[ENGINE_PARTS];       // the records of the modules above, by slot
};

/**
 * The engine the calling thread runs: the one pointer through which every
 * routine reaches its engine's records. Set by whoever enters an engine
 * (core's engine_enter); null outside one. A `__thread` variable rather than
 * a C++ `thread_local`: it has no initialiser to run, so an access is one
 * load relative to the thread pointer, with no wrapper call to look for one.
 */
extern __thread EngineBase* current_engine [[gnu::tls_model("initial-exec")]];

/** The current engine's arena: its bytes begin at the engine's address. */
VW_INLINE uint8_t* arena_base() { return reinterpret_cast<uint8_t*>(current_engine); }

/** Zeroed, page-aligned memory for an engine of `size` bytes; null when the system has none. */
void* engine_memory_new(size_t size);
/** Hands back memory from engine_memory_new. */
void engine_memory_delete(void* p, size_t size);

/** The write marks of the engine whose arena starts at base. */
VW_INLINE uint8_t* marks_in(uint8_t* base) { return base + offsetof(EngineBase, granule_marks); }

/** Raw pointer to the byte at address a (masked into the arena at base). */
VW_INLINE uint8_t* ptr_in(uint8_t* base, Addr a) { return base + (a & ARENA_MASK); }
/** Loads the cell at a in the arena at base (masked as ld masks it). */
VW_INLINE int32_t ld_in(uint8_t* base, Addr a) {
    int32_t v;
    std::memcpy(&v, ptr_in(base, a), 4);
    return v;
}
/** Raw pointer to the byte at address a (masked into the current engine's arena). */
VW_INLINE uint8_t* ptr(Addr a) { return ptr_in(arena_base(), a); }

/** Loads the signed 32-bit cell at a. */
inline int32_t ld(Addr a) {
    int32_t v;
    std::memcpy(&v, ptr(a), 4);
    return v;
}
/** Stores the 32-bit cell v at a. */
inline void st(Addr a, int32_t v) { std::memcpy(ptr(a), &v, 4); }
/** Loads the cell at p, a place in the arena the caller has bounded itself. */
inline int32_t ld_at(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
/** Stores the cell v at p, a place in the arena the caller has bounded itself. */
inline void st_at(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }
/** Loads the signed 16-bit value at a. */
inline int16_t ld16(Addr a) {
    int16_t v;
    std::memcpy(&v, ptr(a), 2);
    return v;
}
/** Stores the low 16 bits of v at a. */
inline void st16(Addr a, int32_t v) {
    int16_t h = static_cast<int16_t>(v);
    std::memcpy(ptr(a), &h, 2);
}
/** Loads the byte at a, unsigned. */
inline uint8_t ldb(Addr a) { return *ptr(a); }
/** Stores the low 8 bits of v at a. */
inline void stb(Addr a, int32_t v) { *ptr(a) = static_cast<uint8_t>(v); }

/** True when the n bytes from a lie inside the arena and outside the null region. */
VW_INLINE bool arena_valid(Addr a, uint32_t n) {
    // One unsigned comparison for a known n: an a below the null region's
    // end wraps far beyond the arena.
    constexpr uint32_t span = ARENA_SIZE - NULL_REGION_END;
    return n <= span && a - NULL_REGION_END <= span - n;
}

/** Length of the zero-terminated text at a, never scanning past the arena's end. */
uint32_t arena_strlen(Addr a);
/** arena_strlen looking at no more than max bytes: max when none of them is the zero byte. */
uint32_t arena_strnlen(Addr a, uint32_t max);

/**
 * Says that the n bytes at a (inside the arena) are about to be written
 * whole: when that is several pages, their whole pages are made present in
 * one call rather than faulted in one at a time. Changes no byte.
 */
void arena_will_write(Addr a, uint32_t n);

/** Copies the zero-terminated text at a into buf (at most cap-1 characters). */
void arena_get_cstr(Addr a, char* buf, uint32_t cap);
/** Copies text (at most cap-1 characters) and a zero byte to a. */
void arena_put_cstr(Addr a, const char* text, uint32_t cap);

// ---- Heap ------------------------------------------------------------------

/** Makes [start, end) the heap and forgets every block. */
void heap_init(Addr start, Addr end);
/**
 * Allocates n bytes (rounded up to 4), zero-filled; returns 0 when no room.
 * The whole pages of a block that lie above every block handed out before
 * are zeroed by handing them back to the system rather than by writing
 * them, so that a large buffer costs no page until it is used.
 */
Addr heap_alloc(uint32_t n, BlockKind kind);
/** Frees the block starting at a; any other address (0 included) is ignored. */
void heap_free(Addr a);
/** Bytes the heap can still hand out (the "Core:" figure). */
uint32_t heap_free_bytes();
/** True when a is the start of a live block of the given kind. */
bool heap_is_block(Addr a, BlockKind kind);
/**
 * Finds the live block that holds address a (anywhere inside it). Returns
 * false when a lies in no live block; else sets *start, *size and *kind.
 */
bool heap_block_at(Addr a, Addr* start, uint32_t* size, BlockKind* kind);
/**
 * A count that every allocation, free and heap_init changes: a cache of what
 * heap_block_at answered holds as long as the count it was filled under.
 */
uint32_t heap_changes();

/**
 * Tests: makes the n-th heap_alloc from now on fail as a full heap would
 * (n 0: none fails). Counting starts afresh with each call.
 */
void heap_fail_at(uint64_t n);
/** Tests: the number of heap_alloc calls since the last heap_fail_at. */
uint64_t heap_alloc_count();
/**
 * Whether the heap makes the pages ahead of its growth present in one call
 * (on at start; off once the system refuses the request): tests turn it off
 * to run the path of a kernel without it.
 */
void heap_populate_ahead(bool on);
