// state.cpp - the machine record and the stack operations.
#include "core/state.h"

#include <algorithm>
#include <cstdio>

#include "core/outer.h"
#include "platform/console.h"

Machine vm;

// On a full stack SP is pulled back to the last slot, so the store overwrites the top cell and SP
// ends at PSTACK_CELLS again: the stack stays at 64 cells and the previous top is lost.
void pushsp(int32_t v) {
    if (vm.SP >= int32_t(da::PSTACK_CELLS)) {
        error_msg("P Stack Overflow");
        vm.SP = da::PSTACK_CELLS - 1;
    }
    st(ps_slot(vm.SP), v);
    ++vm.SP;
}

// SP is lowered before the check, so on an empty stack it goes to -1, is clamped to 0, and slot 0
// is read and returned without being cleared.
int32_t popsp() {
    if (--vm.SP < 0) {
        error_msg("P Stack underflow.");
        vm.SP = 0;
    }
    vm.R_addr = ld(ps_slot(vm.SP));
    return vm.R_addr;
}

void drop() {
    if (--vm.SP < 0) {
        error_msg("P Stack underflow.");
        vm.SP = 0;
    }
}

// Same clamping as pushsp: a full return stack loses its top cell rather than writing past
// RSTACK_CELLS.
void pushrs(int32_t v) {
    if (vm.RS >= int32_t(da::RSTACK_CELLS)) {
        error_msg("R Stack Overflow");
        vm.RS = da::RSTACK_CELLS - 1;
    }
    st(rs_slot(vm.RS), v);
    ++vm.RS;
}

int32_t poprs() {
    if (--vm.RS < 0) {
        error_msg("R Stack underflow.");
        vm.RS = 0;
    }
    return ld(rs_slot(vm.RS));
}

void error_msg(const char* text) { con_printf("%s\n\r", text); }

bool check_addr(Addr a, uint32_t n) {
    if (arena_valid(a, n)) return true;
    error_msg("Address out of range");
    abort_F();
    return false;
}

// The first byte is checked before arena_strlen so the scan starts inside the arena. Then only the
// bytes a reader bounded by limit would touch are checked: length 10 with limit 5 checks 5 bytes.
// The 64-bit sum keeps a length of 0xFFFFFFFF from wrapping to 0.
bool check_cstr(Addr s, uint32_t limit, uint32_t* len) {
    if (!check_addr(s, 1)) return false;
    *len = arena_strlen(s);
    uint64_t seen = std::min<uint64_t>(uint64_t(*len) + 1, limit);
    return check_addr(s, uint32_t(seen));
}

Addr writable_end(Addr a) {
    static const struct { Addr start; uint32_t size; } buffers[] = {
        {da::TIB, da::TIB_SIZE},       {da::PAD, da::PAD_SIZE},
        {da::HERE_HERE, da::HERE_SIZE}, {da::MARKER, da::MARKER_SIZE},
        {da::SGML_FILE, da::SGML_FILE_SIZE}, {da::KB_BUFF, da::KB_BUFF_SIZE},
    };
    // Below the heap only the listed buffers count. For example, PAD + 10 = 378 gives 368 + 128 =
    // 496, and a register address such as BASE gives 0.
    if (a < da::HEAP_START) {
        for (const auto& b : buffers)
            if (a >= b.start && a - b.start < b.size) return b.start + b.size;
        return 0;
    }
    Addr start;
    uint32_t size;
    BlockKind kind;
    if (!heap_block_at(a, &start, &size, &kind)) return 0;
    // Heap blocks of any kind other than these three, such as entries or lists, give 0.
    bool text = kind == BlockKind::Data || kind == BlockKind::String || kind == BlockKind::Other;
    return text ? start + size : 0;
}

void depth() { pushsp(vm.SP - 1); }

void print_cell(int32_t v) {
    int32_t base = ld(da::BASE);
    if (base == 16)
        out_printf("%lx ", (unsigned long)uint32_t(v));
    else if (base == 8)
        out_printf("%lo ", (unsigned long)uint32_t(v));
    else
        out_printf("%ld ", (long)v);
}

// Cells are printed from slot SP-1 down to slot 0, so the top comes first.
void dot_s() {
    if (vm.SP <= 0) {
        error_msg("Stack Empty\n");
        return;
    }
    for (int32_t i = vm.SP - 1; i >= 0; --i) print_cell(ld(ps_slot(i)));
}
