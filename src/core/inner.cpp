// inner.cpp - do_colon and execute.
#include "core/inner.h"

#include "core/dict.h"
#include "core/outer.h"
#include "core/routines.h"
#include "core/state.h"

void do_colon() {
    Addr list = Addr(ld(vm.WA + PFA));
    if (!list) return;   // an abandoned definition, or the root: an empty list
    if (!nest_enter()) return;
    Addr saved = vm.IP;
    vm.IP = list;
    vm.WA = 0;
    for (;;) {
        Addr element = Addr(ld(vm.IP));
        vm.IP += 4;
        if (!element) break;
        vm.WA = element;
        run_code(uint32_t(ld(element)));
        if (vm.QUIT) break;
    }
    vm.IP = saved;
    nest_leave();
}

void run_nested(uint32_t c) {
    if (!nest_enter()) return;
    run_code(c);
    nest_leave();
}

void execute() {
    // A pop of an empty stack gives the bottom slot again: run from there,
    // ' execute execute would run itself for ever.
    if (vm.SP <= 0) {
        drop();
        return;
    }
    Addr e = popsp_A();
    if (!is_entry(e)) {
        error_msg("execute: not a word");
        abort_F();
        return;
    }
    vm.WA = e;
    run_nested(uint32_t(ld(e + CFA)));
}

void f_exit() {}
