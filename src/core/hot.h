// hot.h - the words compiled code runs most, in line.
//
// Each body here is the one definition of its word: the word's routine (in
// its subsystem) calls it on vm's registers, and the inner interpreter's
// loop (inner.cpp) runs it on its own copies of IP, SP and RS, so that a
// pass of `i + loop` makes no call at all. The bodies keep every check of
// the routines: the stack messages and their recovery, the address checks,
// the operand rules when IP is 0, 32-bit wrapping. Their code numbers are in
// codes.h. Decoded code (quick.h) runs them too, often several in one
// instruction: it checks once that the stacks hold and have room for what
// the instruction's words take and give, and then runs the bodies without
// their own stack checks (Unchecked registers); when the stacks do not
// allow that, it runs them checked, one after the other, as plain code does.
#pragma once
#include "core/machine.h"

/**
 * The registers a hot word works on: vm's fields, or the inner loop's
 * copies, and the base of the arena they address. With Checked false the caller has made sure that the stacks hold
 * every cell the word takes and have room for every cell it gives: the
 * stack checks and their reports drop out.
 */
template <bool Checked>
struct RegsOf {
    Addr& ip;
    int32_t& sp;
    int32_t& rs;
    uint8_t* base;   // the engine's arena, kept in a register by the inner loop
    static constexpr bool checked = Checked;
};
using Regs = RegsOf<true>;
using Unchecked = RegsOf<false>;

/** vm's own registers. */
VW_INLINE Regs vm_regs() {
    Machine& m = vm();
    return {m.IP, m.SP, m.RS, arena_base()};
}

namespace hot {

// ---- the two stacks ------------------------------------------------------------

/** True when the parameter stack holds fewer than n cells (never, unchecked). */
template <class R>
VW_INLINE bool short_of(R r, int32_t n) { return R::checked && r.sp < n; }
/** True when the return stack holds fewer than n cells (never, unchecked). */
template <class R>
VW_INLINE bool rs_short_of(R r, int32_t n) { return R::checked && r.rs < n; }

template <class R>
VW_INLINE void push(R r, int32_t v) {
    if constexpr (R::checked) {
        ps_push(r.base, r.sp, v);
    } else {
        st_at(ps_cell(r.base, r.sp), v);
        ++r.sp;
    }
}
template <class R>
VW_INLINE int32_t pop(R r) {
    if constexpr (R::checked) return ps_pop(r.base, r.sp);
    --r.sp;
    return ld_at(ps_cell(r.base, r.sp));
}
template <class R>
VW_INLINE void rpush(R r, int32_t v) {
    if constexpr (R::checked) {
        rs_push(r.base, r.rs, v);
    } else {
        st_at(rs_cell(r.base, r.rs), v);
        ++r.rs;
    }
}
template <class R>
VW_INLINE int32_t rpop(R r) {
    if constexpr (R::checked) return rs_pop(r.base, r.rs);
    --r.rs;
    return ld_at(rs_cell(r.base, r.rs));
}
/** Address of the cell i places below the top (0 = top); the caller checks the depth. */
template <class R>
VW_INLINE uint8_t* below_top(R r, int32_t i) { return ps_cell(r.base, r.sp - 1 - i); }

/** ( a b -- f(a,b) ), in place; with fewer than two cells the pops report as ever. */
template <class R, typename F>
VW_INLINE void binary(R r, F f) {
    if (!short_of(r, 2)) [[likely]] {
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
template <class R, typename F>
VW_INLINE void unary(R r, F f) {
    if (!short_of(r, 1)) [[likely]] {
        uint8_t* a = below_top(r, 0);
        st_at(a, f(ld_at(a)));
        return;
    }
    push(r, f(pop(r)));
}

VW_INLINE int32_t wrap(uint32_t v) { return int32_t(v); }

// ---- threaded code: IP addresses the operand cell while these run ---------------

/** Moves IP by the offset in the operand cell, counted from that cell. */
template <class R>
VW_INLINE void take_branch(R r) { r.ip += Addr(ld_at(ptr_in(r.base, r.ip))) * 4u; }

/** What lit and quote do with their operand (and 0 to 3 with their value): push it. */
template <class R>
VW_INLINE void literal(R r, int32_t v) { push(r, v); }

template <class R>
VW_INLINE void lit(R r) {
    if (!r.ip) return;
    literal(r, ld_at(ptr_in(r.base, r.ip)));
    r.ip += 4;
}

/** 0bran's test: pops the flag; true when the branch is taken (the flag is 0). */
template <class R>
VW_INLINE bool zero_flag(R r) { return pop(r) == 0; }

template <class R>
VW_INLINE void zero_bran(R r) {
    bool taken = zero_flag(r);
    if (!r.ip) return;
    if (taken)
        take_branch(r);
    else
        r.ip += 4;
}

template <class R>
VW_INLINE void branch(R r) {
    if (r.ip) take_branch(r);
}

// The loop words update the frame (index, then end on top) in place. A frame
// of fewer than two cells (the return stack emptied under the loop) is popped
// as a whole frame would be: the pops report the underflow and both take the
// bottom slot, so index equals end and the loop ends.
template <class R>
VW_INLINE void short_frame(R r) {
    rpop(r);
    rpop(r);
}

/** do_loop's step on the frame: true while the loop goes on (the branch back is taken). */
template <class R>
VW_INLINE bool loop_step(R r) {
    if (rs_short_of(r, 2)) [[unlikely]] {
        short_frame(r);
        return false;
    }
    uint8_t* index_at = rs_cell(r.base, r.rs - 2);
    int32_t index = ld_at(index_at);
    if (index == ld_at(index_at + 4)) {
        r.rs -= 2;
        return false;
    }
    st_at(index_at, wrap(uint32_t(index) + 1u));
    return true;
}

template <class R>
VW_INLINE void do_loop(R r) {
    if (!r.ip) return;
    if (loop_step(r))
        take_branch(r);
    else
        r.ip += 4;
}

/** plus_loop's step: pops the increment; true while the loop goes on. */
template <class R>
VW_INLINE bool plus_loop_step(R r) {
    if (rs_short_of(r, 2)) [[unlikely]] {
        short_frame(r);
        pop(r);
        return false;
    }
    uint8_t* index_at = rs_cell(r.base, r.rs - 2);
    int32_t index = ld_at(index_at);
    int32_t n = pop(r);
    if (index < ld_at(index_at + 4)) {
        st_at(index_at, wrap(uint32_t(index) + uint32_t(n)));
        return true;
    }
    r.rs -= 2;
    return false;
}

template <class R>
VW_INLINE void plus_loop(R r) {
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
template <class R>
VW_INLINE void loop_index(R r, int32_t depth, const char* message) {
    if (rs_short_of(r, depth)) [[unlikely]] {
        error_msg(message);
        return;
    }
    push(r, ld_at(rs_cell(r.base, r.rs - depth)));
}

template <class R>
VW_INLINE void i(R r) { loop_index(r, 2, "I: DO LOOP NOT NESTED ENOUGH\n"); }
template <class R>
VW_INLINE void j(R r) { loop_index(r, 4, "J: DO LOOP NOT NESTED ENOUGH\n"); }

template <class R>
VW_INLINE void to_r(R r) { rpush(r, pop(r)); }
template <class R>
VW_INLINE void r_from(R r) { push(r, rpop(r)); }

template <class R>
VW_INLINE void r_fetch(R r) {
    if (rs_short_of(r, 1)) [[unlikely]] {
        error_msg(RS_UNDERFLOW);
        push(r, ld_at(rs_cell(r.base, 0)));
        return;
    }
    push(r, ld_at(rs_cell(r.base, r.rs - 1)));
}

// ---- code fields of data entries: wa is the entry being run --------------------

template <class R>
VW_INLINE void variable(R r, Addr wa) { push(r, int32_t(wa + PFA)); }
/** do_constant and do_allot: the PFA's value (a constant's value, a data block's address). */
template <class R>
VW_INLINE void constant(R r, Addr wa) { push(r, ld_at(ptr_in(r.base, wa + PFA))); }

// ---- the stack words --------------------------------------------------------------

/** dup and ?dup read the top in place: on an empty stack they report as a pop would. */
template <class R>
VW_INLINE bool have_top(R r) {
    if (!short_of(r, 1)) [[likely]]
        return true;
    error_msg(PS_UNDERFLOW);
    return false;
}

template <class R>
VW_INLINE void drop(R r) { pop(r); }

template <class R>
VW_INLINE void dup(R r) {
    if (have_top(r)) push(r, ld_at(below_top(r, 0)));
}

template <class R>
VW_INLINE void query_dup(R r) {
    if (!have_top(r)) return;
    int32_t x = ld_at(below_top(r, 0));
    if (x != 0) push(r, x);
}

template <class R>
VW_INLINE void swap(R r) {
    if (short_of(r, 2)) [[unlikely]] {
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
template <size_t N, class R, size_t M>
VW_INLINE void by_pops(R r, const int (&pos)[M]) {
    int32_t x[N];
    for (size_t k = N; k-- > 0;) x[k] = pop(r);
    for (int p : pos) push(r, x[p]);
}

// over and rot: with enough cells, in place.
template <class R>
VW_INLINE void over(R r) {
    if (!short_of(r, 2)) [[likely]]
        push(r, ld_at(below_top(r, 1)));
    else
        by_pops<2>(r, {0, 1, 0});
}

/** 2dup is over over, each reporting a short stack as ever. */
template <class R>
VW_INLINE void two_dup(R r) {
    over(r);
    over(r);
}

template <class R>
VW_INLINE void rot(R r) {
    if (short_of(r, 3)) [[unlikely]]
        return by_pops<3>(r, {1, 2, 0});
    uint8_t* a = below_top(r, 2);
    int32_t x1 = ld_at(a);
    st_at(a, ld_at(a + 4));
    st_at(a + 4, ld_at(a + 8));
    st_at(a + 8, x1);
}

// ---- memory: every address is checked against the arena first -----------------------

template <class R>
/** @ and c@ give false when the address was refused: they then push nothing. */
VW_INLINE bool fetch(R r) {
    Addr a = Addr(pop(r));
    if (!check_read(a, 4)) return false;
    push(r, ld_at(ptr_in(r.base, a)));
    return true;
}

template <class R>
VW_INLINE void store(R r) {
    Addr a = Addr(pop(r));
    int32_t x = pop(r);
    if (check_addr_in(r.base, a, 4)) st_at(ptr_in(r.base, a), x);
}

template <class R>
VW_INLINE void plus_store(R r) {
    Addr a = Addr(pop(r));
    int32_t n = pop(r);
    if (check_addr_in(r.base, a, 4)) {
        uint8_t* p = ptr_in(r.base, a);
        st_at(p, wrap(uint32_t(ld_at(p)) + uint32_t(n)));
    }
}

template <class R>
VW_INLINE bool c_fetch(R r) {
    Addr a = Addr(pop(r));
    if (!check_read(a, 1)) return false;
    push(r, int8_t(*ptr_in(r.base, a)));
    return true;
}

template <class R>
VW_INLINE void c_store(R r) {
    Addr a = Addr(pop(r));
    int32_t ch = pop(r);
    if (check_addr_in(r.base, a, 1)) *ptr_in(r.base, a) = uint8_t(ch);
}

// ---- arithmetic, comparisons (1 true, 0 false) and logic, wrapping at 32 bits ------

template <class R>
VW_INLINE void plus(R r) { binary(r, [](int32_t a, int32_t b) { return wrap(uint32_t(a) + uint32_t(b)); }); }
template <class R>
VW_INLINE void minus(R r) { binary(r, [](int32_t a, int32_t b) { return wrap(uint32_t(a) - uint32_t(b)); }); }
template <class R>
VW_INLINE void star(R r) { binary(r, [](int32_t a, int32_t b) { return wrap(uint32_t(a) * uint32_t(b)); }); }
template <class R>
VW_INLINE void one_plus(R r) { unary(r, [](int32_t a) { return wrap(uint32_t(a) + 1); }); }
template <class R>
VW_INLINE void one_minus(R r) { unary(r, [](int32_t a) { return wrap(uint32_t(a) - 1); }); }
template <class R>
VW_INLINE void two_plus(R r) { unary(r, [](int32_t a) { return wrap(uint32_t(a) + 2); }); }
template <class R>
VW_INLINE void two_minus(R r) { unary(r, [](int32_t a) { return wrap(uint32_t(a) - 2); }); }
template <class R>
VW_INLINE void less(R r) { binary(r, [](int32_t a, int32_t b) { return int32_t(a < b); }); }
template <class R>
VW_INLINE void greater(R r) { binary(r, [](int32_t a, int32_t b) { return int32_t(a > b); }); }
template <class R>
VW_INLINE void equal(R r) { binary(r, [](int32_t a, int32_t b) { return int32_t(a == b); }); }
template <class R>
VW_INLINE void u_less(R r) { binary(r, [](int32_t a, int32_t b) { return int32_t(uint32_t(a) < uint32_t(b)); }); }
template <class R>
VW_INLINE void u_greater(R r) { binary(r, [](int32_t a, int32_t b) { return int32_t(uint32_t(a) > uint32_t(b)); }); }
template <class R>
VW_INLINE void max_(R r) { binary(r, [](int32_t a, int32_t b) { return a > b ? a : b; }); }
template <class R>
VW_INLINE void min_(R r) { binary(r, [](int32_t a, int32_t b) { return a < b ? a : b; }); }
template <class R>
VW_INLINE void zero_less(R r) { unary(r, [](int32_t a) { return int32_t(a < 0); }); }
template <class R>
VW_INLINE void zero_greater(R r) { unary(r, [](int32_t a) { return int32_t(a > 0); }); }
template <class R>
VW_INLINE void zero_equal(R r) { unary(r, [](int32_t a) { return int32_t(a == 0); }); }
template <class R>
VW_INLINE void and_(R r) { binary(r, [](int32_t a, int32_t b) { return a & b; }); }
template <class R>
VW_INLINE void or_(R r) { binary(r, [](int32_t a, int32_t b) { return a | b; }); }
template <class R>
VW_INLINE void xor_(R r) { binary(r, [](int32_t a, int32_t b) { return a ^ b; }); }
template <class R>
VW_INLINE void not_(R r) { unary(r, [](int32_t a) { return ~a; }); }

}  // namespace hot
