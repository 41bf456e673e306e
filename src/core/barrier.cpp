// barrier.cpp - the write marks and what a marked write tells.
#include "core/barrier.h"

#include <cstring>

namespace {

// The cache told for each bit: [0] the name index, [1] the decoded lists.
void (*listeners[2])() = {};

}  // namespace

void barrier_listen(WriteMark bit, void (*fn)()) { listeners[bit == MARK_INDEX ? 0 : 1] = fn; }

void mark_bytes(Addr a, uint32_t n, uint8_t bit, std::vector<uint32_t>& marked) {
    a &= ARENA_MASK;
    uint8_t* marks = write_marks();
    for (uint32_t g = a >> 2; g <= (a + n - 1) >> 2; ++g) {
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

}  // namespace

void marked_write(Addr a, uint32_t n) {
    const uint8_t* marks = write_marks();
    tell(uint8_t(marks[a >> 2] | marks[(a + n - 1) >> 2]));
}

void note_range(Addr a, uint32_t n) {
    if (n <= 29) {   // at most 8 granules (a new entry, name record or short list): one load
        uint64_t word;
        std::memcpy(&word, write_marks() + (a >> 2), 8);
        uint32_t granules = ((a + n - 1) >> 2) - (a >> 2) + 1;
        word &= granules == 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * granules)) - 1;   // little-endian
        if (word) marked_write_bits(word);
        return;
    }
    const uint8_t* marks = write_marks();
    const uint8_t* g = marks + (a >> 2);
    const uint8_t* end = marks + ((a + n - 1) >> 2) + 1;
    uint64_t bits = 0;
    for (; g + 8 <= end; g += 8) {
        uint64_t word;
        std::memcpy(&word, g, 8);
        bits |= word;
    }
    for (; g < end; ++g) bits |= *g;
    if (bits) marked_write_bits(bits);
}
