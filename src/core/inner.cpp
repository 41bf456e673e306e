// inner.cpp - do_colon and execute.
//
// do_colon walks a list with IP, SP and RS in locals, in one of two ways.
// Decoded (quick.h): from the instructions made of the list when it first
// ran, each ending in a jump to the next one's code. Plainly: reading each
// cell and the code field it names as it goes, one indirect jump per
// element through a table indexed by the code number (a GCC extension:
// labels as values). A list that cannot be decoded runs plainly, and so does
// the rest of a list from a cell decoded code cannot stand for; a call from
// either kind of code to a colon definition enters its decoded form when it
// has one. The words of hot.h run in line either way; a colon definition is
// entered without a native call, its caller's place kept in a return link;
// every other code number runs through the routine table with vm's
// registers (and WA, which only those routines read) brought up to date
// around the call.
//
// QUIT is tested after every element of plain code: the routines and a
// call (the nesting bound) can raise it, and the loop tests it after them; a
// word in line cannot; an interrupt, which can come at any moment, switches
// the jump table to one whose every entry ends the loop, so the next
// dispatch is the test. Decoded code tests it after a routine, at a call and
// at every branch taken: a run without either is a bounded stretch of
// in-line words.
//
// Decoded code stays true to the list while nothing it depends on is
// written; a write that touches it flushes every decoded form (quick.h). The
// loop then goes on from the list cell it stood at, in the list's fresh
// decoded form: after a store in line and after a routine, the only places
// such a write can happen while it runs.
#include "core/inner.h"

#include <algorithm>
#include <atomic>
#include <initializer_list>

#include "core/hot.h"
#include "core/quick.h"
#include "core/routines.h"
#include "core/machine.h"

namespace {

struct Inner {
    // Made without zeroing its tables: every slot is written before it is read.
    Inner() {}
    // Where each nesting level entered without a native call goes back to:
    // the nesting count before it was entered indexes its slot, so native
    // activations (interpreters, execute) and these levels share one bound.
    // A decoded caller's next instruction; or plain_caller, and the plain
    // caller's IP. The slot below a loop's first level holds `leave`.
    const Ins* return_pc[MAX_NEST];
    Addr return_ip[MAX_NEST];
    Ins plain_caller;   // goes on plainly at the return IP
    Ins leave;          // ends the loop

    InnerMode mode = InnerMode::decoded;
    bool labels_ready = false;   // the tables are refilled on a change of mode

    // The jump table plain code dispatches through: the code table, or, once
    // an interrupt has raised QUIT, the table whose every entry ends the loop.
    void* codes_table[CODE_SLOTS];
    void* stopping_table[CODE_SLOTS];
    std::atomic<void* const*> table{codes_table};
    // The return link from which a call in decoded code stops to look why:
    // the end of return_pc (the nesting bound), or, once an interrupt has
    // raised QUIT, its start, so that the next call is the test.
    std::atomic<const Ins**> call_limit{return_pc + MAX_NEST};

    // The label of each instruction of decoded code.
    const void* ops[Q_COUNT];
};

const bool registered = add_part<Inner>(PART_INNER);
static_assert(std::atomic<void* const*>::is_always_lock_free, "the SIGINT handler stores it");
static_assert(std::atomic<const Ins**>::is_always_lock_free, "the SIGINT handler stores it");

// Sets the table from QUIT. An interrupt may come between the two steps;
// it then finds (or leaves) the stopping table in place.
void follow_quit() {
    Inner& inner = part<Inner>(PART_INNER);
    inner.table.store(inner.codes_table, std::memory_order_relaxed);
    inner.call_limit.store(inner.return_pc + MAX_NEST, std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (vm().QUIT) inner_interrupt();
}

// Whether one more nesting level may be entered with the return link rp: at
// the bound the unwind starts (nest_enter_at) and QUIT is raised.
VW_INLINE bool link_room(const Ins** rp) {
    Inner& inner = part<Inner>(PART_INNER);
    if (rp < inner.return_pc + MAX_NEST) [[likely]]
        return true;
    int32_t nest = MAX_NEST;
    return nest_enter_at(nest);
}

// After a flush: the return links of levels 0 .. nest - 1 that lead into
// decoded code no longer current lead to the same list cells plainly.
void relink(int32_t nest) {
    Inner& inner = part<Inner>(PART_INNER);
    for (int32_t k = 0; k < nest; ++k) {
        const Ins* pc = inner.return_pc[k];
        if (pc != &inner.plain_caller && pc != &inner.leave && quick_stale(pc)) {
            inner.return_ip[k] = quick_ip_of(pc);
            inner.return_pc[k] = &inner.plain_caller;
        }
    }
}

}  // namespace

void inner_set_mode(InnerMode mode) {
    Inner& inner = part<Inner>(PART_INNER);
    inner.mode = mode;
    inner.labels_ready = false;
}

void inner_interrupt() { inner_interrupt_of(engine()); }

void inner_interrupt_of(Engine& e) {
    Inner& inner = *static_cast<Inner*>(e.part[PART_INNER]);
    inner.table.store(inner.stopping_table, std::memory_order_relaxed);
    inner.call_limit.store(inner.return_pc, std::memory_order_relaxed);
}

namespace {

// What decoded code does after a word: the next word, the branch, a look
// whether the write flushed the decoded forms, or (unchecked) the rest of
// the instruction's words checked: @ or c@ refused its address and pushed
// nothing, so the stack holds a cell fewer than the instruction's check
// counted on.
enum class Flow { next, branch, wrote, fault };

// One word of decoded code: its body from hot.h, its operand (if it takes
// one) from the instruction's args in turn.
template <QuickOp op, class R>
VW_INLINE Flow step(R r, const int32_t*& arg) {
    if constexpr (op == Q_lit) {
        hot::literal(r, *arg++);
        return Flow::next;
    } else if constexpr (op == Q_variable) {
        hot::variable(r, Addr(*arg++));
        return Flow::next;
    } else if constexpr (op == Q_constant) {
        hot::constant(r, Addr(*arg++));
        return Flow::next;
    } else if constexpr (op == Q_zero_bran) {
        return hot::zero_flag(r) ? Flow::branch : Flow::next;
    } else if constexpr (op == Q_branch) {
        return Flow::branch;
    } else if constexpr (op == Q_do_loop) {
        return hot::loop_step(r) ? Flow::branch : Flow::next;
    } else if constexpr (op == Q_plus_loop) {
        return hot::plus_loop_step(r) ? Flow::branch : Flow::next;
    }
    else if constexpr (op == Q_fetch || op == Q_c_fetch) {
        bool pushed = op == Q_fetch ? hot::fetch(r) : hot::c_fetch(r);
        return pushed || R::checked ? Flow::next : Flow::fault;
    }
#define STEP(code, body)                        \
    else if constexpr (op == Q_##body) {        \
        hot::body(r);                           \
        return Flow::next;                      \
    }
    QUICK_SIMPLE(STEP)
#undef STEP
#define STEP(code, body)                        \
    else if constexpr (op == Q_##body) {        \
        hot::body(r);                           \
        return Flow::wrote;                     \
    }
    QUICK_STORES(STEP)
#undef STEP
    else {
        static_assert(op == Q_COUNT, "a word decoded code has no step for");
    }
}

// What a word does to the depth of each stack: the cells it needs there,
// and the fewest and the most it may leave, counted from what it found.
struct Effect {
    int need, lo, hi;      // the parameter stack
    int rneed, rlo, rhi;   // the return stack
};

constexpr Effect effect(QuickOp op) {
    switch (op) {
    case Q_lit: case Q_variable: case Q_constant: case Q_r_fetch: return {0, 1, 1, op == Q_r_fetch, 0, 0};
    case Q_zero_bran: case Q_drop: return {1, -1, -1, 0, 0, 0};
    case Q_branch: return {0, 0, 0, 0, 0, 0};
    case Q_do_loop: return {0, 0, 0, 2, -2, 0};
    case Q_plus_loop: return {1, -1, -1, 2, -2, 0};
    case Q_i: return {0, 1, 1, 2, 0, 0};
    case Q_j: return {0, 1, 1, 4, 0, 0};
    case Q_to_r: return {1, -1, -1, 0, 1, 1};
    case Q_r_from: return {0, 1, 1, 1, -1, -1};
    case Q_dup: return {1, 1, 1, 0, 0, 0};
    case Q_query_dup: return {1, 0, 1, 0, 0, 0};
    case Q_swap: return {2, 0, 0, 0, 0, 0};
    case Q_over: return {2, 1, 1, 0, 0, 0};
    case Q_rot: return {3, 0, 0, 0, 0, 0};
    case Q_fetch: case Q_c_fetch: case Q_one_plus: case Q_one_minus: case Q_two_plus:
    case Q_two_minus: case Q_zero_less: case Q_zero_greater: case Q_zero_equal: case Q_not_:
        return {1, 0, 0, 0, 0, 0};
    case Q_store: case Q_plus_store: case Q_c_store: return {2, -2, -2, 0, 0, 0};
    case Q_plus: case Q_minus: case Q_star: case Q_less: case Q_greater: case Q_equal:
    case Q_and_: case Q_or_: case Q_xor_: case Q_u_less: case Q_u_greater: case Q_max_: case Q_min_:
        return {2, -1, -1, 0, 0, 0};
    case Q_two_dup: return {2, 2, 2, 0, 0, 0};
    default: return {-1, 0, 0, 0, 0, 0};   // not a word of QUICK_WORDS, QUICK_SIMPLE, QUICK_STORES
    }
}

// The one check of an instruction: the depths of the two stacks at which
// none of its words can find a stack empty or full.
struct Guard {
    int need = 0, room = 0, rneed = 0, rroom = 0;

    VW_INLINE bool fits(int32_t sp, int32_t rs) const {
        return (need == 0 || sp >= need) && (room == 0 || sp <= int32_t(da::PSTACK_CELLS) - room) &&
               (rneed == 0 || rs >= rneed) && (rroom == 0 || rs <= int32_t(da::RSTACK_CELLS) - rroom);
    }
};

constexpr Guard guard(std::initializer_list<QuickOp> ops) {
    Guard g;
    int lo = 0, hi = 0, rlo = 0, rhi = 0;
    for (QuickOp op : ops) {
        Effect e = effect(op);
        if (e.need < 0) throw "a word without its stack effect";   // fails the constant evaluation
        g.need = std::max(g.need, e.need - lo);
        g.rneed = std::max(g.rneed, e.rneed - rlo);
        lo += e.lo;
        hi += e.hi;
        rlo += e.rlo;
        rhi += e.rhi;
        g.room = std::max(g.room, hi);
        g.rroom = std::max(g.rroom, rhi);
    }
    return g;
}

// Whether a scan loop's test pushes a literal.
constexpr bool has_literal(std::initializer_list<QuickOp> test) {
    for (QuickOp op : test)
        if (op == Q_lit) return true;
    return false;
}

// A scan loop (QUICK_SCANS) in native code: steps over the bytes from the
// address on top of the parameter stack of depth sp while go(b, n) holds for
// the byte b as c@ gives it, and leaves the stack as the loop's last pass
// does: the address of the byte that ended it on top, and above the top the
// 0 that its test gave and (Literal) n. False when plain code is to go on
// from the address reached: the stacks lack what the loop's words take or
// give, or the next byte is one that c@ refuses (outside the arena) or one
// of the cells the loop's words write (the address and the two above it).
template <bool Literal, class Go>
VW_INLINE bool scan_bytes(uint8_t* mem, int32_t sp, int32_t n, Go go) {
    if (sp < 1 || sp > int32_t(da::PSTACK_CELLS) - 2) [[unlikely]]
        return false;
    uint8_t* top = ps_cell(mem, sp - 1);
    Addr a = Addr(ld_at(top));
    Addr busy = Addr(top - mem);
    Addr end = a < busy ? busy : a >= busy + 12 ? ARENA_SIZE : 0;
    if (a < NULL_REGION_END || a >= end) [[unlikely]]
        return false;
    const uint8_t* p = mem + a;
    const uint8_t* stop = mem + end;
    while (p < stop && go(int32_t(int8_t(*p)), n)) ++p;
    st_at(top, int32_t(p - mem));
    if (p == stop) [[unlikely]]
        return false;
    st_at(top + 4, 0);
    if constexpr (Literal) st_at(top + 8, n);
    return true;
}

}  // namespace

// The words run in line in plain code besides QUICK_SIMPLE and QUICK_STORES:
// code number, what runs.
#define HOT_WORDS(X)                                 \
    X(C_lit, hot::lit(r))                            \
    X(C_quote, hot::lit(r))                          \
    X(C_zero_bran, hot::zero_bran(r))                \
    X(C_branch, hot::branch(r))                      \
    X(C_do_loop, hot::do_loop(r))                    \
    X(C_plus_loop, hot::plus_loop(r))                \
    X(C_do_variable, hot::variable(r, running()))    \
    X(C_do_constant, hot::constant(r, running()))    \
    X(C_do_allot, hot::constant(r, running()))       \
    X(C_zero, hot::literal(r, 0))                    \
    X(C_one, hot::literal(r, 1))                     \
    X(C_two, hot::literal(r, 2))                     \
    X(C_three, hot::literal(r, 3))

void do_colon() {
    // The engine's arena, its machine registers and the loop's records are
    // reached from registers through the loop: none of them moves while it
    // runs.
    Engine& eng = engine();
    uint8_t* const mem = eng.arena;
    Machine& m = eng.vm;
    Inner& inner = part<Inner>(PART_INNER);
    QuickCache& quick = part<QuickCache>(PART_QUICK);
    Addr list = Addr(ld_in(mem, m.WA + PFA));
    if (!list) return;   // an abandoned definition, or the root: an empty list
    if (!nest_enter()) return;
    if (!inner.labels_ready) {
        void** labels = inner.codes_table;
        for (auto& l : inner.stopping_table) l = &&done;
        for (int c = 0; c < int(CODE_SLOTS); ++c) labels[c] = &&other;
        if (inner.mode != InnerMode::routines) {
            labels[C_do_colon] = &&call;
#define LABEL(code, ...) labels[code] = &&L_##code;
            HOT_WORDS(LABEL)
            QUICK_SIMPLE(LABEL)
            QUICK_STORES(LABEL)
#undef LABEL
        }
        const void** ops = inner.ops;
        ops[Q_exit] = &&q_exit;
        ops[Q_call] = &&q_call;
        ops[Q_call_direct] = &&q_call_direct;
        ops[Q_call_plain] = &&q_call_plain;
        ops[Q_other] = &&q_other;
        ops[Q_other_operand] = &&q_other_operand;
        ops[Q_to_plain] = &&q_to_plain;
#define OP_LABEL(name) ops[Q_##name] = &&q_##name;
#define OP_LABEL_BODY(code, body) OP_LABEL(body)
#define OP_LABEL_SUPER(name, words) OP_LABEL(name)
#define OP_LABEL_SCAN(name, words, test) OP_LABEL(name)
        QUICK_WORDS(OP_LABEL)
        QUICK_SIMPLE(OP_LABEL_BODY)
        QUICK_STORES(OP_LABEL_BODY)
        QUICK_SUPER(OP_LABEL_SUPER)
        QUICK_SCANS(OP_LABEL_SCAN)
#undef OP_LABEL
#undef OP_LABEL_BODY
#undef OP_LABEL_SUPER
#undef OP_LABEL_SCAN
        quick_bind(inner.ops);
        inner.plain_caller.op = &&q_plain_caller;
        inner.leave.op = &&done;
        inner.labels_ready = true;
    }
    follow_quit();
    quick_loop_enter();
    Addr saved = m.IP;
    Addr ip = list;
    int32_t sp = m.SP, rs = m.RS;
    Regs r{ip, sp, rs, mem};
    Unchecked u{ip, sp, rs, mem};   // for words whose instruction has checked the stacks
    // The nesting count, kept here as the next free return link: levels
    // above `base` are the ones this loop entered without a native call.
    const int32_t base = m.nest;
    const Ins** rp = inner.return_pc + base;
    rp[-1] = &inner.leave;   // the link of the level that entered this loop
    Addr cell;
    uint32_t code;
    // Decoded code: the instruction being run, and the cache's generation
    // it belongs to.
    const Ins* pc = nullptr;
    volatile uint32_t gen = quick.gen;   // read only after writes: kept out of the registers
    Addr expect;             // the IP a routine run from decoded code should leave
    const int32_t* arg;      // the next operand of the instruction being run
    int from;                // the word an instruction's checked steps start at
    // The element being run in plain code: the cell before IP, read again
    // where it is needed rather than kept in a register through every word.
    auto running = [&ip, mem] { return Addr(ld_in(mem, ip - 4)); };

// Fetches the next element and jumps to its code; the null cell ends a list.
#define NEXT                                                   \
    do {                                                       \
        cell = Addr(ld_in(mem, ip));                                   \
        ip += 4;                                               \
        if (!cell) goto end_of_list;                           \
        code = uint32_t(ld_in(mem, cell));                             \
        if (code >= CODE_SLOTS) goto other;                    \
        goto* inner.table.load(std::memory_order_relaxed)[code]; \
    } while (0)
// Decoded code: on to the next instruction, or to the one at pc.
// Runs the routine of the entry in m.WA (m.IP already set): the loop's
// registers go to the machine record and come back from it, since a routine
// may move any of them. A routine that ran a loop of its own may return with
// QUIT cleared and the stopping tables still in place (an interrupt it
// caught): they are set from QUIT again.
#define RUN_ROUTINE                              \
    m.SP = sp;                                  \
    m.RS = rs;                                  \
    m.nest = int32_t(rp - inner.return_pc);     \
    run_code(uint32_t(ld_in(mem, m.WA)));               \
    ip = m.IP;                                  \
    sp = m.SP;                                  \
    rs = m.RS;                                  \
    rp = inner.return_pc + m.nest;              \
    if (m.QUIT) goto done;                      \
    if (inner.table.load(std::memory_order_relaxed) != inner.codes_table) [[unlikely]] \
        follow_quit()
#define NEXT_Q goto*(++pc)->op
#define JUMP_Q goto* pc->op
// A branch taken in decoded code: the QUIT test.
#define BRANCH_Q          \
    do {                  \
        pc = pc->to;      \
        if (m.QUIT) goto done; \
        JUMP_Q;           \
    } while (0)

    if (inner.mode == InnerMode::decoded && (pc = quick_code(list))) {
        if (m.QUIT) goto done;
#ifdef VW_CHECKING
        quick_check(pc);
#endif
        JUMP_Q;
    }
    NEXT;

end_of_list:
    // The end of a definition: back to its caller's next element, or out of
    // the loop. QUIT was tested after the definition's last element.
    pc = *--rp;
    if (pc != &inner.plain_caller && gen != quick.gen) {
        // Back into decoded code, which a write in plain code may have made stale.
        relink(int32_t(rp - inner.return_pc) + 1);
        gen = quick.gen;
        pc = *rp;
    }
    JUMP_Q;

call: {
        // As a native call of do_colon would: an empty list does nothing,
        // the nesting bound raises QUIT.
        Addr body = Addr(ld_in(mem, running() + PFA));
        if (body) {
            if (!link_room(rp)) goto done;   // QUIT is raised
            inner.return_ip[rp - inner.return_pc] = ip;
            *rp++ = &inner.plain_caller;
            if (inner.mode == InnerMode::decoded && (pc = quick_code(body))) {
                if (gen != quick.gen) {
                    relink(int32_t(rp - inner.return_pc));
                    gen = quick.gen;
                }
                JUMP_Q;
            }
            ip = body;
        }
        NEXT;
    }

other:
    if (m.QUIT) goto done;   // reached without the table for a code beyond it
    m.WA = running();
    m.IP = ip;
    RUN_ROUTINE;
    NEXT;

#define HANDLER(code, run) \
    L_##code:              \
    run;                   \
    NEXT;
    HOT_WORDS(HANDLER)
#undef HANDLER
#define HANDLER(code, body) \
    L_##code:               \
    hot::body(r);           \
    NEXT;
    QUICK_SIMPLE(HANDLER)
    QUICK_STORES(HANDLER)
#undef HANDLER

    // ---- decoded code ------------------------------------------------------------

q_exit:
    pc = *--rp;
    JUMP_Q;

q_plain_caller:
    ip = inner.return_ip[rp - inner.return_pc];
    NEXT;

q_call:
    quick_link_call(const_cast<Ins*>(pc));
    JUMP_Q;

q_call_direct:
    if (rp >= inner.call_limit.load(std::memory_order_relaxed)) [[unlikely]]
        if (m.QUIT || !link_room(rp)) goto done;
    *rp++ = pc + 1;
    pc = pc->to;
#ifdef VW_CHECKING
    quick_check(pc);
#endif
    JUMP_Q;

q_call_plain: {
        Addr body = Addr(ld_in(mem, Addr(pc->arg[0]) + PFA));
        if (!body) NEXT_Q;
        if (m.QUIT || !link_room(rp)) goto done;
        *rp++ = pc + 1;
        ip = body;
        NEXT;
    }

q_other_operand:
    expect = Addr(pc->arg[1]) + 4;
    goto run_other;
q_other:
    expect = Addr(pc->arg[1]);
run_other:
    m.WA = Addr(pc->arg[0]);
    m.IP = Addr(pc->arg[1]);
    RUN_ROUTINE;
    if (ip == expect && gen == quick.gen) NEXT_Q;
    goto resume;   // the routine moved IP, or flushed the decoded forms

q_to_plain:
    ip = Addr(pc->arg[0]);
    NEXT;

// Applies m(name, position, word) to each word of a list of one to four.
#define EACH_AT(m, name, list) EACH_AT_(m, name, QUICK_UNPAREN list)
#define EACH_AT_(m, name, ...) QUICK_PICK(__VA_ARGS__, EACH_AT4, EACH_AT3, EACH_AT2, EACH_AT1)(m, name, __VA_ARGS__)
#define EACH_AT1(m, n, a) m(n, 0, a)
#define EACH_AT2(m, n, a, b) m(n, 0, a) m(n, 1, b)
#define EACH_AT3(m, n, a, b, c) m(n, 0, a) m(n, 1, b) m(n, 2, c)
#define EACH_AT4(m, n, a, b, c, d) m(n, 0, a) m(n, 1, b) m(n, 2, c) m(n, 3, d)

// Every other instruction: one check of the stacks, then its words' steps
// in turn without theirs; where the stacks do not allow that, each step with
// its checks, as plain code runs them. A refused fetch goes on checked from
// the next word.
#define STEP(op, regs, refused)                       \
    switch (step<Q_##op>(regs, arg)) {                \
    case Flow::next:                                  \
        break;                                        \
    case Flow::branch:                                \
        BRANCH_Q;                                     \
        break;                                        \
    case Flow::wrote:                                 \
        if (gen != quick.gen) goto wrote;             \
        break;                                        \
    case Flow::fault:                                 \
        refused;                                      \
    }
#define FAST(name, at, op) STEP(op, u, from = at + 1; goto slow_##name)
#define SLOW(name, at, op) \
    case at:               \
        STEP(op, r, break) \
        [[fallthrough]];
#define OP_HANDLER(name, words)                                             \
    q_##name : {                                                            \
        constexpr Guard g = guard({QUICK_EACH(QUICK_OP_OF, words)});        \
        arg = pc->arg;                                                      \
        if (g.fits(sp, rs)) [[likely]] {                                    \
            EACH_AT(FAST, name, words)                                      \
            NEXT_Q;                                                         \
        }                                                                   \
        from = 0;                                                           \
    slow_##name:                                                            \
        switch (from) {                                                     \
            EACH_AT(SLOW, name, words)                                      \
        default:                                                            \
            break;                                                          \
        }                                                                   \
        NEXT_Q;                                                             \
    }
#define SINGLE(name) OP_HANDLER(name, (name))
#define SINGLE2(code, name) SINGLE(name)
    QUICK_WORDS(SINGLE)
    QUICK_SIMPLE(SINGLE2)
    QUICK_STORES(SINGLE2)
    QUICK_SUPER(OP_HANDLER)
#undef SINGLE
#undef SINGLE2
#undef OP_HANDLER
#undef FAST
#undef SLOW
#undef STEP
#undef EACH_AT
#undef EACH_AT_
#undef EACH_AT1
#undef EACH_AT2
#undef EACH_AT3
#undef EACH_AT4

// A scan loop: the loop's exit is a branch taken; plain code goes on from the
// loop's first cell where the scan cannot.
#define SCAN_HANDLER(name, words, test)                                                       \
    q_##name:                                                                                 \
    if (scan_bytes<has_literal({QUICK_EACH(QUICK_OP_OF, words)})>(                            \
            mem, sp, pc->arg[0], [](int32_t b, [[maybe_unused]] int32_t n) { return test; })) \
        BRANCH_Q;                                                                             \
    ip = Addr(pc->arg[1]);                                                                    \
    NEXT;
    QUICK_SCANS(SCAN_HANDLER)
#undef SCAN_HANDLER

wrote:
    // A write flushed the decoded forms: on at the cell after the instruction.
    ip = quick_ip_of(pc + 1);
resume:
    // Decoded code goes on at list cell ip: in the list's current decoded
    // form when a word starts there, else plainly.
    if (gen != quick.gen) {
        relink(int32_t(rp - inner.return_pc));
        gen = quick.gen;
    }
    if ((pc = quick_resume(pc, ip))) JUMP_Q;
    NEXT;

#undef NEXT
#undef NEXT_Q
#undef JUMP_Q
#undef BRANCH_Q

done:
    // Every level this loop entered ends with it (QUIT unwinds them all).
    quick_loop_leave();
    m.nest = base;
    m.SP = sp;
    m.RS = rs;
    m.IP = saved;
    nest_leave();
}

void run_nested(uint32_t c) {
    if (!nest_enter()) return;
    run_code(c);
    nest_leave();
}

void run_word(Addr e) {
    vm().WA = e;
    run_nested(uint32_t(ld(e + CFA)));
}

void call_word(Addr e) {
    Addr ip = vm().IP;
    vm().IP = 0;
    run_word(e);
    vm().IP = ip;
}

void execute() {
    // A pop of an empty stack gives the bottom slot again: run from there,
    // ' execute execute would run itself for ever.
    if (vm().SP <= 0) {
        drop();
        return;
    }
    Addr e = popsp_A();
    if (!is_entry(e)) {
        error_msg("execute: not a word");
        abort_F();
        return;
    }
    run_word(e);
}

void f_exit() {}
