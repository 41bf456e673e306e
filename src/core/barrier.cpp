// barrier.cpp - the write marks and what a marked write tells.
#include "core/barrier.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t MARKED_RESERVED = 8192;

// The cache told for each bit: [0] the name index, [1] the decoded lists.
void (*listeners[2])() = {};

}  // namespace

void barrier_listen(WriteMark bit, void (*fn)()) { listeners[bit == MARK_INDEX ? 0 : 1] = fn; }

void mark_bytes(Addr a, uint32_t n, uint8_t bit, std::vector<uint32_t>& marked) {
    // Room for a large application's granules from the first on (for the
    // HTML reader the index marks some 4,700, the decoded lists 3,400): a
    // list grown by doubling is copied at each step, onto new pages.
    if (marked.capacity() == 0) marked.reserve(MARKED_RESERVED);
    a &= ARENA_MASK;
    uint8_t* marks = write_marks();
    uint8_t* areas = current_engine->mark_areas;
    uint32_t first = a >> MARK_AREA_SHIFT, last = (a + n - 1) >> MARK_AREA_SHIFT;
    areas[first] = 1;
    if (last != first) std::memset(areas + first + 1, 1, last - first);
    uint32_t g = a >> 2, end = ((a + n - 1) >> 2) + 1;
    // Eight granules at a time while none of them carries the bit (a new
    // list, a long name): one load and one store for their marks.
    const uint64_t lanes = uint64_t(bit) * 0x0101010101010101u;
    for (uint64_t word; end - g >= 8; g += 8) {
        std::memcpy(&word, marks + g, 8);
        if (word & lanes) break;
        word |= lanes;
        std::memcpy(marks + g, &word, 8);
        size_t k = marked.size();
        marked.resize(k + 8);
        for (uint32_t j = 0; j < 8; ++j) marked[k + j] = g + j;
    }
    for (; g < end; ++g) {
        if (marks[g] & bit) continue;
        marks[g] |= bit;
        marked.push_back(g);
    }
}

void unmark_all(std::vector<uint32_t>& marked, uint8_t bit) {
    uint8_t* marks = write_marks();
    for (uint32_t g : marked) marks[g] &= uint8_t(~bit);
    marked.clear();
}

namespace {

void tell(uint8_t bits) {
    if ((bits & MARK_INDEX) && listeners[0]) listeners[0]();
    if ((bits & MARK_CODE) && listeners[1]) listeners[1]();
}

// Tells the caches whose bits are in any byte of marks (8 granules' marks).
void marked_write_bits(uint64_t marks) {
    marks |= marks >> 32;
    marks |= marks >> 16;
    marks |= marks >> 8;
    tell(uint8_t(marks));
}

// The marks of granules [g, end) ORed together.
uint64_t marks_or(uint32_t g, uint32_t end) {
    const uint8_t* m = write_marks() + g;
    const uint8_t* stop = write_marks() + end;
    uint64_t bits = 0;
    for (; m + 8 <= stop; m += 8) {
        uint64_t word;
        std::memcpy(&word, m, 8);
        bits |= word;
    }
    for (; m < stop; ++m) bits |= *m;
    return bits;
}

}  // namespace

void marked_write(Addr a, uint32_t n) {
    const uint8_t* marks = write_marks();
    tell(uint8_t(marks[a >> 2] | marks[(a + n - 1) >> 2]));
}

void note_range(Addr a, uint32_t n) {
    // Most long writes (a new block, a buffer filled) land where no granule
    // was ever marked: the areas say so without reading the marks, whose
    // pages then stay untouched.
    const uint8_t* areas = current_engine->mark_areas;
    uint32_t first = a >> MARK_AREA_SHIFT, last = (a + n - 1) >> MARK_AREA_SHIFT;
    if (!(areas[first] | areas[last])) {
        if (last - first < 2) return;
    } else if (n <= 29) {   // at most 8 granules (a new entry, name record or short list): one load
        uint64_t word;
        std::memcpy(&word, write_marks() + (a >> 2), 8);
        uint32_t granules = ((a + n - 1) >> 2) - (a >> 2) + 1;
        word &= granules == 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * granules)) - 1;   // little-endian
        if (word) marked_write_bits(word);
        return;
    }
    uint64_t bits = 0;
    for (uint32_t i = first; i <= last; ++i) {
        if (!areas[i]) continue;
        Addr lo = std::max(a, i << MARK_AREA_SHIFT);
        Addr hi = std::min(a + n, (i + 1) << MARK_AREA_SHIFT);
        bits |= marks_or(lo >> 2, ((hi - 1) >> 2) + 1);
    }
    if (bits) marked_write_bits(bits);
}
