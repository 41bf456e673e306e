// registry.cpp - the rows of every subsystem's word table, in code order.
#include "core/registry.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

bool by_code(const WordRow* a, const WordRow* b) { return a->code < b->code; }

// Every row added, sorted by code (stable: rows sharing a code keep their
// table order) when first asked for. Installed once; an engine reset leaves
// it as it is.
std::vector<const WordRow*> all_rows;
bool rows_sorted = true;

std::vector<const WordRow*>& rows_by_code() {
    if (!rows_sorted) {
        // A counting sort by code (add_words kept every code below
        // CODE_SLOTS): stable, and two passes over the rows at start.
        std::array<uint32_t, CODE_SLOTS + 1> next{};
        for (const WordRow* r : all_rows) ++next[r->code + 1];
        for (uint32_t c = 1; c <= CODE_SLOTS; ++c) next[c] += next[c - 1];
        std::vector<const WordRow*> sorted(all_rows.size());
        for (const WordRow* r : all_rows) sorted[next[r->code]++] = r;
        all_rows.swap(sorted);
        rows_sorted = true;
    }
    return all_rows;
}

}  // namespace

void add_words(std::span<const WordRow> rows) {
    for (const WordRow& r : rows) {
        if (r.code == 0 || r.code >= CODE_SLOTS) {
            std::fprintf(stderr, "vweaver: code %u of %s is outside the routine table\n",
                         unsigned(r.code), r.name ? r.name : "a routine");
            std::exit(1);
        }
        if (r.routine) routines[r.code] = r.routine;
        all_rows.push_back(&r);
    }
    rows_sorted = false;
}

void for_each_word(void (*visit)(const WordRow&)) {
    for (const WordRow* r : rows_by_code())
        if (r->name && r->routine) visit(*r);
}

namespace {

// The first fault of rows sorted by code (stably), or "".
std::string first_fault(const std::vector<const WordRow*>& rows) {
    uint32_t expected = 1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const WordRow& r = *rows[i];
        char fault[160];
        if (i > 0 && r.code == rows[i - 1]->code) {
            if (r.routine == rows[i - 1]->routine) continue;
            std::snprintf(fault, sizeof fault, "code %u has two routines (%s)", unsigned(r.code),
                          r.name ? r.name : "a routine");
            return fault;
        }
        if (r.code != expected) {
            std::snprintf(fault, sizeof fault, "code %u is neither bound nor reserved",
                          unsigned(expected));
            return fault;
        }
        ++expected;
    }
    return "";
}

}  // namespace

std::string code_fault(std::vector<WordRow> rows) {
    std::vector<const WordRow*> sorted;
    for (const WordRow& r : rows) sorted.push_back(&r);
    std::stable_sort(sorted.begin(), sorted.end(), by_code);
    return first_fault(sorted);
}

// The rows are checked where they are, in their order by code: nothing is
// copied at start.
std::string check_codes() { return first_fault(rows_by_code()); }
