// state.cpp - the machine record and the stack operations.
#include "core/state.h"

#include <cstdio>

#include "core/outer.h"
#include "platform/console.h"
#include "platform/process.h"

Machine vm;

void pushsp(int32_t v) {
    if (vm.SP >= int32_t(da::PSTACK_CELLS)) {
        error_msg("P Stack Overflow");
        vm.SP = da::PSTACK_CELLS - 1;
    }
    st(ps_slot(vm.SP), v);
    ++vm.SP;
}

int32_t popsp() {
    if (--vm.SP < 0) {
        error_msg("P Stack underflow.");
        vm.SP = 0;
    }
    return ld(ps_slot(vm.SP));
}

void drop() {
    if (--vm.SP < 0) {
        error_msg("P Stack underflow.");
        vm.SP = 0;
    }
}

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

bool check_cstr(Addr s, uint32_t limit, uint32_t* len) {
    if (!check_addr(s, 1)) return false;
    *len = arena_strlen(s);
    uint64_t seen = uint64_t(*len) + 1 < limit ? uint64_t(*len) + 1 : limit;
    return check_addr(s, uint32_t(seen));
}

Addr heap_alloc_or_exit(uint32_t n, BlockKind kind, const char* who, const char* label,
                        const char* name) {
    Addr a = heap_alloc(n, kind);
    if (a) return a;
    out_printf("ERROR - %s:malloc() unable to allocate memory!\n", who);
    if (label) out_printf("%s: %s\n\n", label, name);
    vw_exit(0);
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

void dot_s() {
    if (vm.SP <= 0) {
        error_msg("Stack Empty\n");
        return;
    }
    for (int32_t i = vm.SP - 1; i >= 0; --i) print_cell(ld(ps_slot(i)));
}
