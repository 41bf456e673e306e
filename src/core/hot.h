// hot.h - the words compiled code runs most, in line.
//
// Each body here is the one definition of its word: the word's routine (in
// its subsystem) calls it on vm's registers, and the inner interpreter's
// loop (inner.cpp) runs it on its own copies of IP, SP and RS, so that a
// pass of `i + loop` makes no call at all. The bodies keep every check of
// the routines: the stack messages and their recovery, the address checks,
// the operand rules when IP is 0, 32-bit wrapping. Their code numbers are in
// codes.h; the loop dispatches on the code number it reads from the entry
// each time, never on anything cached.
#pragma once
#include "core/state.h"

/** The registers a hot word works on: vm's fields, or the inner loop's copies. */
struct Regs {
    Addr& ip;
    int32_t& sp;
    int32_t& rs;
};

/** vm's own registers. */
VW_INLINE Regs vm_regs() { return {vm.IP, vm.SP, vm.RS}; }

namespace hot {

// ---- the parameter stack ------------------------------------------------------

VW_INLINE void push(Regs r, int32_t v) { ps_push(r.sp, v); }
VW_INLINE int32_t pop(Regs r) { return ps_pop(r.sp); }
/** Address of the cell i places below the top (0 = top); the caller checks the depth. */
VW_INLINE uint8_t* below_top(Regs r, int32_t i) { return ps_cell(r.sp) - 4 * (1 + i); }

/** ( a b -- f(a,b) ), in place; with fewer than two cells the pops report as ever. */
template <typename F>
VW_INLINE void binary(Regs r, F f) {
    if (r.sp >= 2) [[likely]] {
        uint8_t* a = below_top(r, 1);
        st_at(a, f(ld_at(a), ld_at(a + 4)));
        --r.sp;
        return;
    }
    int32_t b = pop(r);
    int32_t a = pop(r);
    push(r, f(a, b));
}

/** ( a -- f(a) ), in place; on an empty stack the pop reports as ever. */
template <typename F>
VW_INLINE void unary(Regs r, F f) {
    if (r.sp >= 1) [[likely]] {
        uint8_t* a = below_top(r, 0);
        st_at(a, f(ld_at(a)));
        return;
    }
    push(r, f(pop(r)));
}

VW_INLINE int32_t wrap(uint32_t v) { return int32_t(v); }

// ---- threaded code: IP addresses the operand cell while these run ---------------

/** Moves IP by the offset in the operand cell, counted from that cell. */
VW_INLINE void take_branch(Regs r) { r.ip += Addr(ld(r.ip)) * 4u; }

/** What lit and quote do with their operand (and 0 to 3 with their value): push it. */
VW_INLINE void literal(Regs r, int32_t v) { push(r, v); }

VW_INLINE void lit(Regs r) {
    if (!r.ip) return;
    literal(r, ld(r.ip));
    r.ip += 4;
}

/** 0bran's test: pops the flag; true when the branch is taken (the flag is 0). */
VW_INLINE bool zero_flag(Regs r) { return pop(r) == 0; }

VW_INLINE void zero_bran(Regs r) {
    bool taken = zero_flag(r);
    if (!r.ip) return;
    if (taken)
        take_branch(r);
    else
        r.ip += 4;
}

VW_INLINE void branch(Regs r) {
    if (r.ip) take_branch(r);
}

// The loop words update the frame (index, then end on top) in place. A frame
// of fewer than two cells (the return stack emptied under the loop) is popped
// as a whole frame would be: the pops report the underflow and both take the
// bottom slot, so index equals end and the loop ends.
VW_INLINE void short_frame(Regs r) {
    rs_pop(r.rs);
    rs_pop(r.rs);
}

/** do_loop's step on the frame: true while the loop goes on (the branch back is taken). */
VW_INLINE bool loop_step(Regs r) {
    if (r.rs < 2) [[unlikely]] {
        short_frame(r);
        return false;
    }
    uint8_t* index_at = rs_cell(r.rs) - 8;
    int32_t index = ld_at(index_at);
    if (index == ld_at(index_at + 4)) {
        r.rs -= 2;
        return false;
    }
    st_at(index_at, wrap(uint32_t(index) + 1u));
    return true;
}

VW_INLINE void do_loop(Regs r) {
    if (!r.ip) return;
    if (loop_step(r))
        take_branch(r);
    else
        r.ip += 4;
}

/** plus_loop's step: pops the increment; true while the loop goes on. */
VW_INLINE bool plus_loop_step(Regs r) {
    if (r.rs < 2) [[unlikely]] {
        short_frame(r);
        pop(r);
        return false;
    }
    uint8_t* index_at = rs_cell(r.rs) - 8;
    int32_t index = ld_at(index_at);
    int32_t n = pop(r);
    if (index < ld_at(index_at + 4)) {
        st_at(index_at, wrap(uint32_t(index) + uint32_t(n)));
        return true;
    }
    r.rs -= 2;
    return false;
}

VW_INLINE void plus_loop(Regs r) {
    if (!r.ip) {
        pop(r);
        return;
    }
    if (plus_loop_step(r))
        take_branch(r);
    else
        r.ip += 4;
}

/** Copies the return-stack cell `depth` places from the top, when there is one. */
VW_INLINE void loop_index(Regs r, int32_t depth, const char* message) {
    if (r.rs < depth) [[unlikely]] {
        error_msg(message);
        return;
    }
    push(r, ld_at(rs_cell(r.rs) - 4 * depth));
}

VW_INLINE void i(Regs r) { loop_index(r, 2, "I: DO LOOP NOT NESTED ENOUGH\n"); }
VW_INLINE void j(Regs r) { loop_index(r, 4, "J: DO LOOP NOT NESTED ENOUGH\n"); }

VW_INLINE void to_r(Regs r) { rs_push(r.rs, pop(r)); }
VW_INLINE void r_from(Regs r) { push(r, rs_pop(r.rs)); }

VW_INLINE void r_fetch(Regs r) {
    if (r.rs == 0) [[unlikely]] {
        error_msg(RS_UNDERFLOW);
        push(r, ld_at(rs_cell(0)));
        return;
    }
    push(r, ld_at(rs_cell(r.rs) - 4));
}

// ---- code fields of data entries: wa is the entry being run --------------------

VW_INLINE void variable(Regs r, Addr wa) { push(r, int32_t(wa + PFA)); }
/** do_constant and do_allot: the PFA's value (a constant's value, a data block's address). */
VW_INLINE void constant(Regs r, Addr wa) { push(r, ld(wa + PFA)); }

// ---- the stack words --------------------------------------------------------------

/** dup and ?dup read the top in place: on an empty stack they report as a pop would. */
VW_INLINE bool have_top(Regs r) {
    if (r.sp > 0) [[likely]]
        return true;
    error_msg(PS_UNDERFLOW);
    return false;
}

VW_INLINE void drop(Regs r) { pop(r); }

VW_INLINE void dup(Regs r) {
    if (have_top(r)) push(r, ld_at(below_top(r, 0)));
}

VW_INLINE void query_dup(Regs r) {
    if (!have_top(r)) return;
    int32_t x = ld_at(below_top(r, 0));
    if (x != 0) push(r, x);
}

VW_INLINE void swap(Regs r) {
    if (r.sp < 2) [[unlikely]] {
        error_msg("P Stack: not enough entries.");
        return;
    }
    uint8_t* a = below_top(r, 1);
    int32_t t = ld_at(a);
    st_at(a, ld_at(a + 4));
    st_at(a + 4, t);
}

/**
 * Takes the top N cells off by pops (each reporting an empty stack as ever)
 * and pushes them back in the order pos gives (0 the deepest): over and rot
 * with too few cells, -rot always.
 */
template <size_t N, size_t M>
VW_INLINE void by_pops(Regs r, const int (&pos)[M]) {
    int32_t x[N];
    for (size_t k = N; k-- > 0;) x[k] = pop(r);
    for (int p : pos) push(r, x[p]);
}

// over and rot: with enough cells, in place.
VW_INLINE void over(Regs r) {
    if (r.sp >= 2) [[likely]]
        push(r, ld_at(below_top(r, 1)));
    else
        by_pops<2>(r, {0, 1, 0});
}

VW_INLINE void rot(Regs r) {
    if (r.sp < 3) [[unlikely]]
        return by_pops<3>(r, {1, 2, 0});
    uint8_t* a = below_top(r, 2);
    int32_t x1 = ld_at(a);
    st_at(a, ld_at(a + 4));
    st_at(a + 4, ld_at(a + 8));
    st_at(a + 8, x1);
}

// ---- memory: every address is checked against the arena first -----------------------

VW_INLINE void fetch(Regs r) {
    Addr a = Addr(pop(r));
    if (check_read(a, 4)) push(r, ld(a));
}

VW_INLINE void store(Regs r) {
    Addr a = Addr(pop(r));
    int32_t x = pop(r);
    if (check_addr(a, 4)) st(a, x);
}

VW_INLINE void plus_store(Regs r) {
    Addr a = Addr(pop(r));
    int32_t n = pop(r);
    if (check_addr(a, 4)) st(a, wrap(uint32_t(ld(a)) + uint32_t(n)));
}

VW_INLINE void c_fetch(Regs r) {
    Addr a = Addr(pop(r));
    if (check_read(a, 1)) push(r, int8_t(ldb(a)));
}

VW_INLINE void c_store(Regs r) {
    Addr a = Addr(pop(r));
    int32_t ch = pop(r);
    if (check_addr(a, 1)) stb(a, ch);
}

// ---- arithmetic, comparisons (1 true, 0 false) and logic, wrapping at 32 bits ------

VW_INLINE void plus(Regs r) { binary(r, [](int32_t a, int32_t b) { return wrap(uint32_t(a) + uint32_t(b)); }); }
VW_INLINE void minus(Regs r) { binary(r, [](int32_t a, int32_t b) { return wrap(uint32_t(a) - uint32_t(b)); }); }
VW_INLINE void star(Regs r) { binary(r, [](int32_t a, int32_t b) { return wrap(uint32_t(a) * uint32_t(b)); }); }
VW_INLINE void one_plus(Regs r) { unary(r, [](int32_t a) { return wrap(uint32_t(a) + 1); }); }
VW_INLINE void one_minus(Regs r) { unary(r, [](int32_t a) { return wrap(uint32_t(a) - 1); }); }
VW_INLINE void two_plus(Regs r) { unary(r, [](int32_t a) { return wrap(uint32_t(a) + 2); }); }
VW_INLINE void two_minus(Regs r) { unary(r, [](int32_t a) { return wrap(uint32_t(a) - 2); }); }
VW_INLINE void less(Regs r) { binary(r, [](int32_t a, int32_t b) { return int32_t(a < b); }); }
VW_INLINE void greater(Regs r) { binary(r, [](int32_t a, int32_t b) { return int32_t(a > b); }); }
VW_INLINE void equal(Regs r) { binary(r, [](int32_t a, int32_t b) { return int32_t(a == b); }); }
VW_INLINE void zero_less(Regs r) { unary(r, [](int32_t a) { return int32_t(a < 0); }); }
VW_INLINE void zero_greater(Regs r) { unary(r, [](int32_t a) { return int32_t(a > 0); }); }
VW_INLINE void zero_equal(Regs r) { unary(r, [](int32_t a) { return int32_t(a == 0); }); }
VW_INLINE void and_(Regs r) { binary(r, [](int32_t a, int32_t b) { return a & b; }); }
VW_INLINE void or_(Regs r) { binary(r, [](int32_t a, int32_t b) { return a | b; }); }
VW_INLINE void xor_(Regs r) { binary(r, [](int32_t a, int32_t b) { return a ^ b; }); }
VW_INLINE void not_(Regs r) { unary(r, [](int32_t a) { return ~a; }); }

}  // namespace hot
