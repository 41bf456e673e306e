// dict_index.cpp - the name index: a hash table over the chain, rebuilt from
// the chain whenever a write touches what it depends on.
#include "core/dict_index.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "core/barrier.h"
#include "core/machine.h"

namespace {

// One entry of the chain, filed under the hash of its name; the nodes of a
// bucket run newest first, as the chain does. The name record's address, the
// length and the text's address are the ones filed: a write to the bytes
// they came from makes the whole index stale.
struct Node {
    Addr entry;
    uint32_t hash;
    int32_t next;   // index of the next older node of the bucket, -1 at its end
    Addr nf;        // the entry's name record
    Addr text;      // its text, len bytes inside the arena
    int32_t len;
};

struct Index {
    std::vector<int32_t> heads;    // first node of each bucket (a power of two of them)
    std::vector<Node> nodes;       // in filing order: the oldest entry first
    std::vector<uint32_t> marked;  // the granules marked for the nodes
    bool stale = true;             // rebuild before the next lookup
    bool walking = false;          // the chain reaches outside the heap: lookups walk
};

const bool registered = add_part<Index>(PART_INDEX);

Index& index() { return part<Index>(PART_INDEX); }

// FNV-1a over four bytes at a time; a last part shorter than four is taken
// as the name's last four bytes. Reads only the name's own bytes (a name may
// be a C string of the program).
uint32_t name_hash(const uint8_t* p, int len) {
    uint32_t h = 2166136261u ^ uint32_t(len);
    uint32_t w;
    if (len < 4) {
        for (int i = 0; i < len; ++i) h = (h ^ p[i]) * 16777619u;
        return h;
    }
    int i = 0;
    for (; i + 4 <= len; i += 4) {
        std::memcpy(&w, p + i, 4);
        h = (h ^ w) * 16777619u;
    }
    if (i < len) {
        std::memcpy(&w, p + len - 4, 4);
        h = (h ^ w) * 16777619u;
    }
    return h;
}

bool name_matches(Addr nf, const char* name, int len) {
    if (ld16(nf + NF_LEN) != len || nf_smudge(nf) == 1) return false;
    Addr text = Addr(ld(nf + NF_NAME));
    return arena_valid(text, uint32_t(len)) && std::memcmp(ptr(text), name, size_t(len)) == 0;
}

// Marks the n bytes an access at a reads. Bytes outside the heap are
// written by the program without a check: the index then gives way to the
// walk.
void mark(Index& x, Addr a, uint32_t n) {
    a &= ARENA_MASK;
    if (a < da::HEAP_START || a + n > ARENA_SIZE) x.walking = true;
    mark_bytes(a, n, MARK_INDEX, x.marked);
}

void link_node(Index& x, int32_t i) {
    int32_t& head = x.heads[x.nodes[i].hash & (x.heads.size() - 1)];
    x.nodes[i].next = head;
    head = i;
}

// Marks what a walk reads of entry e and, when its name can match at all,
// files it as the newest node.
void file_entry(Index& x, Addr e) {
    static_assert(LFA == NFA + 4 && NF_LEN == 0 && NF_NAME + 4 == NAMEFIELD_SIZE);
    // What a walk reads: the entry's NFA and LFA; the record's length and
    // text address, whose granules hold immediate and smudge too, so the
    // record is marked whole; the text.
    Addr nf = entry_nfa(e);
    int len = ld16(nf + NF_LEN);
    Addr text = Addr(ld(nf + NF_NAME));
    bool can_match = len >= 0 && len <= INT8_MAX && arena_valid(text, uint32_t(len));
    constexpr Addr RECORD_BLOCK = (NAMEFIELD_SIZE + 3) & ~3u;
    if (can_match && len > 0 && nf == e + ENTRY_SIZE && text == nf + RECORD_BLOCK) {
        // As Create lays them out, back to back: one range holds all three.
        mark(x, e + NFA, text + uint32_t(len) - (e + NFA));
    } else {
        mark(x, e + NFA, 8);
        mark(x, nf, NAMEFIELD_SIZE);
        if (!can_match) return;
        if (len > 0) mark(x, text, uint32_t(len));
    }
    x.nodes.push_back({e, name_hash(ptr(text), len), -1, nf, text, len});
    if (x.nodes.size() > x.heads.size()) {
        x.heads.assign(x.heads.size() * 2, -1);
        for (int32_t i = 0; i < int32_t(x.nodes.size()); ++i) link_node(x, i);
    } else {
        link_node(x, int32_t(x.nodes.size()) - 1);
    }
}

void clear(Index& x) {
    unmark_all(x.marked, MARK_INDEX);
    x.nodes.clear();
    x.heads.assign(512, -1);
    x.walking = false;
}

// Files the chain as a walk meets it. An entry met again means a loop: the
// walk would only meet the same entries again, so its answers are decided.
[[gnu::noinline, gnu::cold]] void rebuild(Index& x) {
    clear(x);
    std::vector<Addr> chain;
    std::unordered_set<Addr> met;
    Addr e = vm().DP;
    for (int steps = 0; e && steps < MAX_WALK; ++steps) {
        mark(x, e + LFA, 4);   // the walk reads it to decide whether e is examined
        if (ld(e + LFA) == 0 || !met.insert(e & ARENA_MASK).second) break;
        chain.push_back(e);
        e = Addr(ld(e + LFA));
    }
    for (size_t i = chain.size(); i-- > 0;) file_entry(x, chain[i]);
    x.stale = false;
}

}  // namespace

void index_invalidate() { index().stale = true; }

namespace {
// A write to the bytes the index was built from makes it stale.
[[maybe_unused]] const bool listening = (barrier_listen(MARK_INDEX, index_invalidate), true);
}  // namespace

void index_reset() {
    Index& x = index();
    clear(x);
    x.stale = true;
}

void index_add(Addr e) {
    Index& x = index();
    if (!x.stale && !x.walking) file_entry(x, e);
}

namespace {

Addr lookup(const char* name, int len) {
    Index& x = index();
    if (x.stale) rebuild(x);
    if (x.walking) return walk_find(name, len);
    uint32_t h = name_hash(reinterpret_cast<const uint8_t*>(name), len);
    for (int32_t i = x.heads[h & (x.heads.size() - 1)]; i >= 0; i = x.nodes[i].next) {
        const Node& n = x.nodes[i];
        // Smudge is read afresh: it changes without making the index stale.
        if (n.hash == h && n.len == len && nf_smudge(n.nf) != 1 &&
            std::memcmp(ptr(n.text), name, size_t(len)) == 0)
            return n.entry;
    }
    return 0;
}

}  // namespace

Addr index_find(const char* name, int len) {
    Addr e = lookup(name, len);
#ifdef VW_CHECKING
    // The checking builds (sanitizers, fuzz targets) walk the chain too and
    // stop at the first answer the index gets wrong.
    if (e != walk_find(name, len)) {
        std::fprintf(stderr, "name index out of step with the chain: \"%.*s\"\n", len, name);
        std::abort();
    }
#endif
    return e;
}

Addr walk_find(const char* name, int len) {
    Addr e = vm().DP;
    for (int steps = 0; e && ld(e + LFA) != 0 && steps < MAX_WALK; ++steps) {
        if (name_matches(entry_nfa(e), name, len)) return e;
        e = Addr(ld(e + LFA));
    }
    return 0;
}
