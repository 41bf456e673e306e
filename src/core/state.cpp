// state.cpp - the machine record and the stack operations.
#include "core/state.h"

#include <cstdio>

#include "core/outer.h"
#include "platform/console.h"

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
    vm.R_addr = ld(ps_slot(vm.SP));
    return vm.R_addr;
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

void depth() { pushsp(vm.SP - 1); }

void dot_s() {
    if (vm.SP <= 0) {
        error_msg("Stack Empty\n");
        return;
    }
    int32_t base = ld(da::BASE);
    const char* fmt = base == 8 ? "%lo " : base == 16 ? "%lx " : "%ld ";
    for (int32_t i = vm.SP - 1; i >= 0; --i) {
        int32_t v = ld(ps_slot(i));
        if (base == 8 || base == 16)
            out_printf(fmt, (unsigned long)(uint32_t)v);
        else
            out_printf(fmt, (long)v);
    }
}
