// stack.cpp - the words that rearrange the parameter stack.
#include <cstring>

#include "core/state.h"
#include "words/words.h"

namespace {
// dup and ?dup read the top cell in place: on an empty stack there is no
// cell to read, so they report the underflow as a pop would and push nothing.
bool have_top() {
    if (vm.SP > 0) return true;
    error_msg("P Stack underflow.");
    return false;
}
}  // namespace

void dup_() {
    if (have_top()) pushsp(ps_peek(0));
}

void query_dup() {
    if (!have_top()) return;
    int32_t x = ps_peek(0);
    if (x != 0) pushsp(x);
}

void two_dup() {
    over();
    over();
}

void swap() {
    if (vm.SP < 2) {
        error_msg("P Stack: not enough entries.");
        return;
    }
    Addr a = ps_slot(vm.SP - 1), b = ps_slot(vm.SP - 2);
    int32_t t = ld(a);
    st(a, ld(b));
    st(b, t);
}

void over() {
    int32_t x2 = popsp();
    int32_t x1 = popsp();
    pushsp(x1);
    pushsp(x2);
    pushsp(x1);
}

void rot() {
    int32_t x3 = popsp();
    int32_t x2 = popsp();
    int32_t x1 = popsp();
    pushsp(x2);
    pushsp(x3);
    pushsp(x1);
}

void minus_rot() {
    int32_t x3 = popsp();
    int32_t x2 = popsp();
    int32_t x1 = popsp();
    pushsp(x3);
    pushsp(x1);
    pushsp(x2);
}

// The cells are moved in place rather than through the return stack, so
// loop frames and >r values there are never disturbed, whatever n is.
void roll() {
    int32_t n = popsp();
    if (n < 0) return;
    if (n >= vm.SP) {
        error_msg("P Stack underflow.");
        return;
    }
    Addr deepest = ps_slot(vm.SP - 1 - n);
    int32_t xn = ld(deepest);
    std::memmove(ptr(deepest), ptr(deepest + 4), 4 * size_t(n));
    st(ps_slot(vm.SP - 1), xn);
}

void pick() {}
