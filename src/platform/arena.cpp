// arena.cpp - the arena bytes and the heap allocator.
//
// First fit over an address-ordered free list, coalescing freed neighbours.
// Bookkeeping lives outside the arena, in two address-ordered arrays: a new
// block usually lies above every other, so it is appended, and only forget
// frees (the newest blocks, near the end).
#include "platform/arena.h"

#if defined(__SANITIZE_ADDRESS__)
#define VW_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VW_LSAN 1
#endif
#endif
#if VW_LSAN
#include <sanitizer/lsan_interface.h>
#endif

#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE   // C library headers older than Linux 5.14's request
#define MADV_POPULATE_WRITE 23
#endif

#include <algorithm>
#include <vector>

__thread EngineBase* current_engine [[gnu::tls_model("initial-exec")]] = nullptr;

static_assert(offsetof(EngineBase, arena) == 0, "the engine's address is the arena's base");
static_assert(offsetof(EngineBase, granule_marks) % 4096 == 0 && (1u << MARK_AREA_SHIFT) / 4 == 4096,
              "the marks of an area are one page");

namespace {

bool starts_before(const Block& b, Addr a) { return b.start < a; }

// The live block that starts at a, or nullptr.
Block* used_at(Heap& h, Addr a) {
    auto u = std::lower_bound(h.used_blocks.begin(), h.used_blocks.end(), a, starts_before);
    return u != h.used_blocks.end() && u->start == a ? &*u : nullptr;
}

Heap& heap() { return current_engine->heap; }

// The live blocks the books have room for before they grow: a large
// application (the HTML reader) makes some 2,500. Pages of it that no block
// reaches are never touched.
constexpr size_t USED_BLOCKS_RESERVED = 4096;

uintptr_t page_size() {
    static const uintptr_t size = uintptr_t(sysconf(_SC_PAGESIZE));
    return size;
}

// Pages made present ahead of the heap's end at most: 64 KiB.
constexpr uint32_t AHEAD_MAX = 16;

// Makes the whole pages [lo, hi) of the arena present in one call. A kernel
// that does not know the request (before Linux 5.14) says EINVAL: the heap
// stops asking, and the pages fault in one by one as before.
bool make_present(Heap& h, uintptr_t lo, uintptr_t hi) {
    if (madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_POPULATE_WRITE) == 0) return true;
    h.populate = false;
    return false;
}

// Makes the pages from the one holding from to the one holding end - 1
// present, with h.ahead pages more, in one call: a first write to a fresh
// page is a fault of its own, and a run of small blocks (a script being
// compiled) writes one page after another. The run ahead doubles while
// small blocks keep coming and falls back to none at a large block, so
// that a script that reserves buffers it may never fill costs no page for
// them.
void populate_ahead(Heap& h, Addr from, Addr end) {
    if (!h.populate) return;
    uintptr_t mask = page_size() - 1;
    uintptr_t base = reinterpret_cast<uintptr_t>(arena_base());
    uintptr_t lo = (base + from) & ~mask;
    uintptr_t hi = ((base + end + mask) & ~mask) + h.ahead * page_size();
    hi = std::min(hi, base + ARENA_SIZE);
    if (hi <= lo || !make_present(h, lo, hi)) return;
    h.present_end = Addr(hi - base);
    h.ahead = std::min(AHEAD_MAX, h.ahead ? h.ahead * 2 : 1);
}

// Zeroes the new block of n bytes at a. Below the end of what the heap has
// handed out, and below what populate_ahead made present, the pages are in
// memory: they are written. Above both, the memory has been used by nobody
// but a script's stray stores, and mostly never touched: its whole pages
// are handed back to the system (MADV_DONTNEED), which reads them as
// zeroes again without a page fault for each.
void clear_block(Heap& h, Addr a, uint32_t n) {
    uint8_t* p = arena_base() + a;
    Addr end = a + n;
    Addr fresh = std::max({a, h.handed_end, h.present_end});
    if (fresh >= end || end - fresh < 4096) {   // no whole page above what is in memory (a page is 4 KiB or more)
        if (end > h.present_end && end > h.handed_end) populate_ahead(h, fresh, end);
        std::memset(p, 0, n);
        h.handed_end = std::max(h.handed_end, end);
        return;
    }
    h.handed_end = end;   // above the old end: fresh > end was taken by the test
    h.ahead = 0;
    uint8_t* last = p + n;
    uintptr_t mask = page_size() - 1;
    auto* lo = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(arena_base() + fresh) + mask) & ~mask);
    auto* hi = reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(last) & ~mask);
    if (hi > lo && madvise(lo, size_t(hi - lo), MADV_DONTNEED) == 0) {
        std::memset(p, 0, size_t(lo - p));
        std::memset(hi, 0, size_t(last - hi));
        return;
    }
    std::memset(p, 0, n);
}

}  // namespace

uint32_t arena_strnlen(Addr a, uint32_t max) {
    a &= ARENA_MASK;
    uint32_t n = std::min(max, ARENA_SIZE - a);
    const void* z = std::memchr(arena_base() + a, 0, n);
    return z ? uint32_t(static_cast<const uint8_t*>(z) - (arena_base() + a)) : n;
}

uint32_t arena_strlen(Addr a) { return arena_strnlen(a, ARENA_SIZE); }

void arena_get_cstr(Addr a, char* buf, uint32_t cap) {
    if (cap == 0) return;
    uint32_t n = arena_strlen(a);
    if (n > cap - 1) n = cap - 1;
    std::memcpy(buf, ptr(a), n);
    buf[n] = 0;
}

void arena_put_cstr(Addr a, const char* text, uint32_t cap) {
    if (cap == 0 || !arena_valid(a, cap)) return;
    uint32_t n = uint32_t(std::strlen(text));
    if (n > cap - 1) n = cap - 1;
    std::memcpy(ptr(a), text, n);
    stb(a + n, 0);
}

void* engine_memory_new(size_t size) {
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
#if VW_LSAN
    // The engine holds the only pointers to its parts: the leak checker is
    // to look in it as it looks in the heap.
    __lsan_register_root_region(p, size);
#endif
    return p;
}

void engine_memory_delete(void* p, size_t size) {
#if VW_LSAN
    __lsan_unregister_root_region(p, size);
#endif
    munmap(p, size);
}

void heap_init(Addr start, Addr end) {
    Heap& h = heap();
    ++h.changes;
    h.free_blocks.clear();
    h.used_blocks.clear();
    // Room for the blocks of a large application from the start: growing
    // the list by doubling would write every block again at each step.
    h.used_blocks.reserve(USED_BLOCKS_RESERVED);
    start = (start + 3) & ~3u;
    end &= ~3u;
    h.free_total = end > start ? end - start : 0;
    if (h.free_total) h.free_blocks.push_back({start, h.free_total, BlockKind::Other});
}

Addr heap_alloc(uint32_t n, BlockKind kind) {
    Heap& h = heap();
    if (++h.allocs == h.fail_at) return 0;
    if (n == 0) n = 4;
    if (n > ARENA_SIZE) return 0;
    n = (n + 3) & ~3u;
    for (auto it = h.free_blocks.begin(); it != h.free_blocks.end(); ++it) {
        if (it->size < n) continue;
        Addr a = it->start;
        it->start += n;
        it->size -= n;
        if (!it->size) h.free_blocks.erase(it);
        Block used{a, n, kind};
        if (h.used_blocks.empty() || h.used_blocks.back().start < a)
            h.used_blocks.push_back(used);
        else
            h.used_blocks.insert(std::lower_bound(h.used_blocks.begin(), h.used_blocks.end(), a,
                                                  starts_before),
                                 used);
        h.free_total -= n;
        ++h.changes;
        clear_block(h, a, n);
        return a;
    }
    return 0;
}

void heap_free(Addr a) {
    Heap& h = heap();
    Block* u = used_at(h, a);
    if (!u) return;
    uint32_t n = u->size;
    h.used_blocks.erase(h.used_blocks.begin() + (u - h.used_blocks.data()));
    h.free_total += n;
    ++h.changes;
    auto next = std::lower_bound(h.free_blocks.begin(), h.free_blocks.end(), a, starts_before);
    bool joins_next = next != h.free_blocks.end() && a + n == next->start;
    bool joins_prev = next != h.free_blocks.begin() && std::prev(next)->start + std::prev(next)->size == a;
    if (joins_prev && joins_next) {
        std::prev(next)->size += n + next->size;
        h.free_blocks.erase(next);
    } else if (joins_prev) {
        std::prev(next)->size += n;
    } else if (joins_next) {
        next->start = a;
        next->size += n;
    } else {
        h.free_blocks.insert(next, {a, n, BlockKind::Other});
    }
}

uint32_t heap_free_bytes() { return heap().free_total; }

bool heap_is_block(Addr a, BlockKind kind) {
    const Block* u = used_at(heap(), a);
    return u && u->kind == kind;
}

bool heap_block_at(Addr a, Addr* start, uint32_t* size, BlockKind* kind) {
    auto& used = heap().used_blocks;
    auto u = std::upper_bound(used.begin(), used.end(), a,
                              [](Addr x, const Block& b) { return x < b.start; });
    if (u == used.begin()) return false;
    --u;
    if (a - u->start >= u->size) return false;
    *start = u->start;
    *size = u->size;
    *kind = u->kind;
    return true;
}

uint32_t heap_changes() { return heap().changes; }

void heap_fail_at(uint64_t n) {
    heap().allocs = 0;
    heap().fail_at = n;
}

uint64_t heap_alloc_count() { return heap().allocs; }

void heap_populate_ahead(bool on) { heap().populate = on; }

void arena_will_write(Addr a, uint32_t n) {
    if (n < 4 * 4096 || !heap().populate) return;   // a few pages: a fault each is as cheap as the call
    uintptr_t mask = page_size() - 1;
    uintptr_t base = reinterpret_cast<uintptr_t>(arena_base());
    uintptr_t lo = (base + (a & ARENA_MASK) + mask) & ~mask;
    uintptr_t hi = std::min(base + (a & ARENA_MASK) + n, base + ARENA_SIZE) & ~mask;
    if (hi > lo) make_present(heap(), lo, hi);
}
