// arena.cpp - the arena bytes and the heap allocator.
//
// First fit over an address-ordered free list, coalescing freed neighbours.
// Bookkeeping lives in ordinary C++ maps, outside the arena.
#include "platform/arena.h"

#include <map>
#include <sys/mman.h>
#include <unistd.h>

// Page-aligned, so that a reset can hand the pages back instead of writing them.
alignas(4096) uint8_t arena[ARENA_SIZE + ARENA_PAD];

namespace {

struct Heap {
    std::map<Addr, uint32_t> free_blocks;   // start -> size
    struct Used { uint32_t size; BlockKind kind; };
    std::map<Addr, Used> used_blocks;
    uint32_t free_total = 0;
    uint64_t allocs = 0;     // heap_alloc calls since heap_fail_at
    uint64_t fail_at = 0;    // the call that fails (0: none)
};

Heap& heap() {
    static Heap h;
    return h;
}

}  // namespace

uint32_t arena_strlen(Addr a) {
    a &= ARENA_MASK;
    const void* z = std::memchr(arena + a, 0, ARENA_SIZE - a);
    return z ? uint32_t(static_cast<const uint8_t*>(z) - (arena + a)) : ARENA_SIZE - a;
}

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

void arena_reset() {
    // Pages handed back read as zero again; only the pages a run touched
    // cost anything. Where that fails, the bytes are written.
    size_t page = size_t(sysconf(_SC_PAGESIZE));
    size_t whole = page ? ARENA_SIZE / page * page : 0;
    if (whole == 0 || madvise(arena, whole, MADV_DONTNEED) != 0) whole = 0;
    std::memset(arena + whole, 0, sizeof arena - whole);
    heap_init(0, 0);
}

void heap_init(Addr start, Addr end) {
    Heap& h = heap();
    h.free_blocks.clear();
    h.used_blocks.clear();
    start = (start + 3) & ~3u;
    end &= ~3u;
    h.free_total = end > start ? end - start : 0;
    if (h.free_total) h.free_blocks[start] = h.free_total;
}

Addr heap_alloc(uint32_t n, BlockKind kind) {
    Heap& h = heap();
    if (++h.allocs == h.fail_at) return 0;
    if (n == 0) n = 4;
    if (n > ARENA_SIZE) return 0;
    n = (n + 3) & ~3u;
    for (auto it = h.free_blocks.begin(); it != h.free_blocks.end(); ++it) {
        if (it->second < n) continue;
        Addr a = it->first;
        uint32_t rest = it->second - n;
        h.free_blocks.erase(it);
        if (rest) h.free_blocks[a + n] = rest;
        h.used_blocks[a] = {n, kind};
        h.free_total -= n;
        std::memset(arena + a, 0, n);
        return a;
    }
    return 0;
}

void heap_free(Addr a) {
    Heap& h = heap();
    auto u = h.used_blocks.find(a);
    if (u == h.used_blocks.end()) return;
    uint32_t n = u->second.size;
    h.used_blocks.erase(u);
    h.free_total += n;
    auto next = h.free_blocks.lower_bound(a);
    if (next != h.free_blocks.end() && a + n == next->first) {
        n += next->second;
        next = h.free_blocks.erase(next);
    }
    if (next != h.free_blocks.begin()) {
        auto prev = std::prev(next);
        if (prev->first + prev->second == a) {
            prev->second += n;
            return;
        }
    }
    h.free_blocks[a] = n;
}

uint32_t heap_free_bytes() { return heap().free_total; }

bool heap_is_block(Addr a, BlockKind kind) {
    auto& used = heap().used_blocks;
    auto u = used.find(a);
    return u != used.end() && u->second.kind == kind;
}

bool heap_block_at(Addr a, Addr* start, uint32_t* size, BlockKind* kind) {
    auto& used = heap().used_blocks;
    auto u = used.upper_bound(a);
    if (u == used.begin()) return false;
    --u;
    if (a - u->first >= u->second.size) return false;
    *start = u->first;
    *size = u->second.size;
    *kind = u->second.kind;
    return true;
}

void heap_fail_at(uint64_t n) {
    heap().allocs = 0;
    heap().fail_at = n;
}

uint64_t heap_alloc_count() { return heap().allocs; }
