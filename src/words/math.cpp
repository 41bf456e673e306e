// math.cpp - 32-bit arithmetic, comparisons, logic, the number base and the
// double-number words.
//
// Cells are two's complement and every result wraps at 32 bits: sums,
// differences and products are formed unsigned. Divisions truncate toward
// zero; a zero divisor is reported ("Divide by zero!", ABORT_FLAG raised,
// both operands consumed, no abort) by every word that divides.
#include "core/hot.h"
#include "core/machine.h"
#include "core/where.h"
#include "platform/console.h"
#include "words/words.h"

namespace {

using hot::wrap;

// ( a -- f(a) ), as the hot words do it.
template <typename F>
inline void unary_op(F f) {
    hot::unary(vm_regs(), f);
}

bool divisor_ok(int32_t d) {
    if (d != 0) return true;
    out_error("Divide by zero!\n");
    vm().ABORT_FLAG = 1;
    return false;
}

// Truncating division that cannot trap: the minimum cell divided by -1
// wraps to itself with remainder 0. The divisor is not 0.
void divide(int32_t a, int32_t b, int32_t* q, int32_t* r) {
    if (b == -1) {
        *q = wrap(0u - uint32_t(a));
        *r = 0;
        return;
    }
    *q = a / b;
    *r = a % b;
}

int32_t product(int32_t a, int32_t b) { return wrap(uint32_t(a) * uint32_t(b)); }

}  // namespace

// ---- arithmetic ---------------------------------------------------------------------

// + - * 1+ 1- 2+ 2-, max, min, the comparisons and the logic words are in
// core/hot.h, where the inner interpreter runs them in line.
void plus() { hot::plus(vm_regs()); }
void minus() { hot::minus(vm_regs()); }
void star() { hot::star(vm_regs()); }

namespace {
// Pops the divisor and the dividend, for */ and */mod the wrapped product of
// two cells, and divides; false after reporting a zero divisor.
bool pop_and_divide(bool product_dividend, int32_t* q, int32_t* r) {
    int32_t d = popsp();
    int32_t a = popsp();
    if (product_dividend) a = product(popsp(), a);
    if (!divisor_ok(d)) return false;
    divide(a, d, q, r);
    return true;
}
}  // namespace

void slash() {
    int32_t q, r;
    if (pop_and_divide(false, &q, &r)) pushsp(q);
}

void mod() {
    int32_t q, r;
    if (pop_and_divide(false, &q, &r)) pushsp(r);
}

void slash_mod() {
    int32_t q, r;
    if (!pop_and_divide(false, &q, &r)) return;
    pushsp(r);
    pushsp(q);
}

void star_slash() {
    int32_t q, r;
    if (pop_and_divide(true, &q, &r)) pushsp(q);
}

void star_slash_mod() {
    int32_t q, r;
    if (!pop_and_divide(true, &q, &r)) return;
    pushsp(q);
    pushsp(r);
}

void one_plus() { hot::one_plus(vm_regs()); }
void one_minus() { hot::one_minus(vm_regs()); }
void two_plus() { hot::two_plus(vm_regs()); }
void two_minus() { hot::two_minus(vm_regs()); }
void two_slash() { unary_op([](int32_t a) { return a / 2; }); }
void abs_() { unary_op([](int32_t a) { return a < 0 ? wrap(0u - uint32_t(a)) : a; }); }
void negate() { unary_op([](int32_t a) { return wrap(0u - uint32_t(a)); }); }
void max_() { hot::max_(vm_regs()); }
void min_() { hot::min_(vm_regs()); }

// ---- comparisons: 1 for true, 0 for false -------------------------------------------

void less() { hot::less(vm_regs()); }
void greater() { hot::greater(vm_regs()); }
void equal() { hot::equal(vm_regs()); }
void u_less() { hot::u_less(vm_regs()); }
void u_greater() { hot::u_greater(vm_regs()); }
void zero_less() { hot::zero_less(vm_regs()); }
void zero_greater() { hot::zero_greater(vm_regs()); }
void zero_equal() { hot::zero_equal(vm_regs()); }

// ---- logic and the base ---------------------------------------------------------------

void and_() { hot::and_(vm_regs()); }
void or_() { hot::or_(vm_regs()); }
void xor_() { hot::xor_(vm_regs()); }
void not_() { hot::not_(vm_regs()); }

void decimal() { st(da::BASE, 10); }
void hex() { st(da::BASE, 16); }
void binary() { st(da::BASE, 2); }
void base() { pushsp_A(da::BASE); }

// ---- double numbers: the value lives in the low cell, the high cell is 0 -----------

namespace {
// Pops ( l1 h1 l2 h2 ) and returns l1 and l2; the high cells are ignored.
void double_operands(int32_t* l1, int32_t* l2) {
    drop();
    *l2 = popsp();
    drop();
    *l1 = popsp();
}

void push_double(int32_t low) {
    pushsp(low);
    pushsp(0);
}
}  // namespace

void d_plus() {
    int32_t l1, l2;
    double_operands(&l1, &l2);
    push_double(wrap(uint32_t(l1) + uint32_t(l2)));
}

void d_minus() {
    int32_t l1, l2;
    double_operands(&l1, &l2);
    push_double(wrap(uint32_t(l1) - uint32_t(l2)));
}

void d_less() {
    int32_t l1, l2;
    double_operands(&l1, &l2);
    pushsp(l1 < l2);
}

void dnegate() {
    drop();
    push_double(wrap(0u - uint32_t(popsp())));
}

void um_star() {
    int32_t u2 = popsp();
    int32_t u1 = popsp();
    push_double(product(u1, u2));
}

void um_slash_mod() {
    int32_t u = popsp();
    drop();
    uint32_t l = uint32_t(popsp());
    if (!divisor_ok(u)) return;
    uint32_t d = u < 0 ? 0u - uint32_t(u) : uint32_t(u);
    pushsp(wrap(l % d));
    pushsp(wrap(l / d));
}
