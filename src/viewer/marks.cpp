// marks.cpp - paging a document by marks.
//
// The word of a section's tag records, with mark_position, where the
// section's text starts: the document position after the line holding the
// tag. prev_mark and seek_mark put the document back at a recorded position;
// the tokenizer reads on from there once the rest of its line is used up.
// Mark k is entry k of file_ptrs; curr_mark counts the marks met.
#include <cstdio>

#include "core/machine.h"
#include "core/where.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"
#include "viewer/viewer.h"

namespace {

// Row 24, column 1: where the mark words report.
void report(const char* text) {
    con_gotoxy(1, 24);
    out_puts(text);
    note_error(text);
}

void seek_entry(int32_t n) { stream_seek(V().fd_in, long(uint32_t(V().file_ptrs[n])), SEEK_SET); }

}  // namespace

int32_t curr_mark() { return ld(da::CURR_MARK); }
void set_curr_mark(int32_t n) { st(da::CURR_MARK, n); }
int32_t curr_mark_plus(int32_t d) { return int32_t(uint32_t(curr_mark()) + uint32_t(d)); }

bool document_open() {
    if (V().fd_in) return true;
    out_error("No document is open\n");
    return false;
}

int32_t document_position() { return int32_t(stream_tell(V().fd_in)); }

void X_seek_mark(int32_t n) {
    if (n < 0) n = 0;
    if (n <= V().last_mark && n < MARK_COUNT) seek_entry(n);
}

void increment_mark() {
    if (curr_mark() < 0) set_curr_mark(0);
    int32_t c = curr_mark();
    // The scan runs one behind: the mark line just read opens section c + 1.
    if (c >= V().last_mark && c < MARK_COUNT - 1) {
        V().last_mark = c;
        V().file_ptrs[c + 1] = document_position();
    }
    set_curr_mark(curr_mark_plus(1));
}

void mark_position() {
    if (!document_open()) return;
    int32_t c = curr_mark();
    if (V().direction == 0) {
        // Stepping back counts nothing; a mark never recorded (passed only
        // after a step back from the first section) is recorded all the same.
        if (c > V().last_mark && c < MARK_COUNT) {
            V().last_mark = c;
            V().file_ptrs[c] = document_position();
        }
        return;
    }
    if (c < V().last_mark) {
        set_curr_mark(c + 1);
        return;
    }
    if (c >= MARK_COUNT) {
        report("Too many marks!");
        vw_exit(0);
    }
    V().last_mark = c;
    V().file_ptrs[c] = document_position();
    set_curr_mark(c + 1);
}

void seek_mark() {
    int32_t n = popsp();
    if (!document_open()) return;
    if (n < 0) n = 0;
    if (n > curr_mark() || n >= MARK_COUNT) {
        report("Seek past EOF");
        return;
    }
    set_curr_mark(n + 1);
    seek_entry(n);
}

void next_mark() {
    if (V().direction != 0) return;
    V().direction = 1;
    set_curr_mark(curr_mark_plus(1));
}

void prev_mark() {
    if (!document_open()) return;
    if (V().direction == 1) {
        V().direction = 0;
        set_curr_mark(curr_mark_plus(-1));
    }
    if (curr_mark() > 1) set_curr_mark(curr_mark() - 1);
    // Back from the first section shows it again, as section 0 with the
    // counter 1, so that meeting mark 1 next keeps the count.
    if (curr_mark() < 1) set_curr_mark(1);
    X_seek_mark(curr_mark() - 1);
}

void curr_cit() { pushsp_A(da::CURR_MARK); }
