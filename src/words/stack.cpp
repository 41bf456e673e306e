// stack.cpp - the words that rearrange the parameter stack.
#include <cstring>

#include "core/hot.h"
#include "core/machine.h"
#include "words/words.h"

// dup, ?dup, swap, over, rot and 2dup are in core/hot.h, where the inner
// interpreter runs them in line.
void dup_() { hot::dup(vm_regs()); }
void query_dup() { hot::query_dup(vm_regs()); }
void swap() { hot::swap(vm_regs()); }
void over() { hot::over(vm_regs()); }
void rot() { hot::rot(vm_regs()); }

void two_dup() { hot::two_dup(vm_regs()); }

void minus_rot() { hot::by_pops<3>(vm_regs(), {2, 0, 1}); }

// The cells are moved in place rather than through the return stack, so
// loop frames and >r values there are never disturbed, whatever n is.
void roll() {
    int32_t n = popsp();
    if (n < 0) return;
    if (n >= vm().SP) {
        error_msg("P Stack underflow.");
        return;
    }
    Addr deepest = ps_slot(vm().SP - 1 - n);
    int32_t xn = ld(deepest);
    std::memmove(ptr(deepest), ptr(deepest + 4), 4 * size_t(n));
    st(ps_slot(vm().SP - 1), xn);
}

void pick() {}
