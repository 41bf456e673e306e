// machine.cpp - the machine record, the stack reports, the abort and the
// address checks.
#include "core/machine.h"

#include <cstdio>

#include "core/where.h"
#include "platform/console.h"
#include "platform/process.h"


// Returns cells - 1 so that push_on writes v into the top slot and its increment brings the depth
// back to cells; with 64 cells a push onto a full stack overwrites slot 63 and the depth stays 64.
int32_t stack_overflow(const char* message, int32_t cells) {
    error_msg(message);
    return cells - 1;
}

// Returning 0 makes pop_from read slot 0 and leave the depth at 0, so repeated pops on an empty
// stack keep giving the bottom slot.
int32_t stack_underflow(const char* message) {
    error_msg(message);
    return 0;
}

void drop() { ps_pop(arena_base(), vm().SP); }

void error_msg(const char* text) {
    con_printf("%s\n\r", text);
    note_error(text);
}

void abort_F() {
    vm().ABORT_FLAG = 1;
    vm().ABORT = 1;
    error_msg("Aborted\n");
}

void bye() {
    if (engine().checking) return;   // a script being checked is read to its end
    vm().QUIT = 1;
    vm().ABORT_FLAG = 1;
    vm().ABORT = 1;
}

bool address_fault() {
    error_msg("Address out of range");
    abort_F();
    return false;
}

// The first byte is checked before arena_strnlen so that the scan starts inside the arena; the
// second check then covers the bytes looked at, the terminator included.
bool check_cstr(Addr s, uint32_t limit, uint32_t* len) {
    if (!check_read(s, 1)) return false;
    *len = arena_strnlen(s, limit);
    // Counts the terminator when it lies within limit, else stops at limit; for "abc" with limit
    // 10, len 3 gives 4 bytes checked. The sum is done in 64 bits so that a len near 2^32 cannot
    // wrap.
    uint64_t seen = uint64_t(*len) + 1 < limit ? uint64_t(*len) + 1 : limit;
    return check_read(s, uint32_t(seen));
}

Addr heap_alloc_or_exit(uint32_t n, BlockKind kind, const char* who, const char* label,
                        const char* name) {
    Addr a = heap_alloc(n, kind);
    if (a) {
        // The block may reuse memory a cache depended on (a forgotten list).
        note_write(a, n);
        return a;
    }
    out_printf("ERROR - %s:malloc() unable to allocate memory!\n", who);
    if (label) out_printf("%s: %s\n\n", label, name);
    // The program could not do what it was asked: no success.
    vw_exit(1);
}

// Data-area addresses are matched against the listed text buffers only, so registers, vectors, the
// stacks and the compile buffer give 0; for a = PAD + 10 = 378 the result is 368 + 128 = 496.
Addr writable_end(Addr a) {
    static const struct { Addr start; uint32_t size; } buffers[] = {
        {da::TIB, da::TIB_SIZE},       {da::PAD, da::PAD_SIZE},
        {da::HERE_HERE, da::HERE_SIZE}, {da::MARKER, da::MARKER_SIZE},
        {da::SGML_FILE, da::SGML_FILE_SIZE}, {da::KB_BUFF, da::KB_BUFF_SIZE},
    };
    if (a < da::HEAP_START) {
        for (const auto& b : buffers)
            if (a >= b.start && a - b.start < b.size) return b.start + b.size;
        return 0;
    }
    Addr start;
    uint32_t size;
    BlockKind kind;
    if (!heap_block_at(a, &start, &size, &kind)) return 0;
    // Only Data, String and Other heap blocks count as writable text, so entries and other block
    // kinds give 0.
    bool text = kind == BlockKind::Data || kind == BlockKind::String || kind == BlockKind::Other;
    return text ? start + size : 0;
}

// The depth is read before the push, so an empty stack gives -1 and a stack of three cells gives
// 2.
void depth() { pushsp(vm().SP - 1); }

void print_cell(int32_t v) {
    int32_t base = ld(da::BASE);
    // The cast to uint32_t makes negative cells print in two's complement: -1 in base 16 prints
    // "ffffffff ".
    if (base == 16)
        out_printf("%lx ", (unsigned long)uint32_t(v));
    else if (base == 8)
        out_printf("%lo ", (unsigned long)uint32_t(v));
    else
        out_printf("%ld ", (long)v);
}

void dot_s() {
    if (vm().SP <= 0) {
        con_printf("%s\n\r", "Stack Empty\n");   // a listing, not an error
        return;
    }
    // Slot SP - 1 is the top, so the loop prints from the top down to slot 0.
    for (int32_t i = vm().SP - 1; i >= 0; --i) print_cell(ld(ps_slot(i)));
}
