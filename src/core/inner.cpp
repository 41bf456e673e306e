// inner.cpp - do_colon and execute.
//
// do_colon walks a list with IP, SP and RS in locals. The words of hot.h run
// in line; a colon definition is entered without a native call, its caller's
// IP kept in a return link; every other code number runs through the routine
// table with vm's registers (and WA, which only those routines read) brought
// up to date around the call. Dispatch is one indirect jump per element, at
// the end of each word's own code (a GCC extension: labels as values), on the
// code number read from the entry each time.
//
// QUIT is tested after every element. The routines and a call (the nesting
// bound) can raise it: the loop tests it after them. A word in line cannot;
// an interrupt, which can come at any moment, switches the jump table to one
// whose every entry ends the loop, so the next dispatch is the test.
#include "core/inner.h"

#include <atomic>

#include "core/dict.h"
#include "core/hot.h"
#include "core/outer.h"
#include "core/routines.h"
#include "core/state.h"

namespace {

// The IP to go back to for each nesting level entered without a native call:
// the nesting count before it was entered indexes its slot, so native
// activations (interpreters, execute) and these levels share one bound.
Addr return_links[MAX_NEST];

// Whether the words of hot.h run in line (a test runs them through the
// routine table too, and compares); the jump table is refilled on a change.
bool run_inline = true;
bool labels_ready = false;

// The jump table the loop dispatches through: the code table, or, once an
// interrupt has raised QUIT, the table whose every entry ends the loop.
void* codes_table[CODE_SLOTS];
void* stopping_table[CODE_SLOTS];
std::atomic<void* const*> table{codes_table};
static_assert(std::atomic<void* const*>::is_always_lock_free, "the SIGINT handler stores it");

// Sets the table from QUIT. An interrupt may come between the two steps;
// it then finds (or leaves) the stopping table in place.
void follow_quit() {
    table.store(codes_table, std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (vm.QUIT) table.store(stopping_table, std::memory_order_relaxed);
}

}  // namespace

void inner_run_inline(bool on) {
    run_inline = on;
    labels_ready = false;
}

void inner_interrupt() { table.store(stopping_table, std::memory_order_relaxed); }

// The words run in line: code number, what runs.
#define HOT_WORDS(X)                                  \
    X(C_lit, hot::lit(r))                             \
    X(C_quote, hot::lit(r))                           \
    X(C_zero_bran, hot::zero_bran(r))                 \
    X(C_branch, hot::branch(r))                       \
    X(C_do_loop, hot::do_loop(r))                     \
    X(C_plus_loop, hot::plus_loop(r))                 \
    X(C_i, hot::i(r))                                 \
    X(C_j, hot::j(r))                                 \
    X(C_to_r, hot::to_r(r))                           \
    X(C_r_from, hot::r_from(r))                       \
    X(C_r_fetch, hot::r_fetch(r))                     \
    X(C_do_variable, hot::variable(r, running()))       \
    X(C_do_constant, hot::constant(r, running()))       \
    X(C_do_allot, hot::constant(r, running()))          \
    X(C_zero, hot::push(r, 0))                        \
    X(C_one, hot::push(r, 1))                         \
    X(C_two, hot::push(r, 2))                         \
    X(C_three, hot::push(r, 3))                       \
    X(C_drop, hot::drop(r))                           \
    X(C_dup, hot::dup(r))                             \
    X(C_query_dup, hot::query_dup(r))                 \
    X(C_swap, hot::swap(r))                           \
    X(C_over, hot::over(r))                           \
    X(C_rot, hot::rot(r))                             \
    X(C_fetch, hot::fetch(r))                         \
    X(C_store, hot::store(r))                         \
    X(C_plus_store, hot::plus_store(r))               \
    X(C_c_fetch, hot::c_fetch(r))                     \
    X(C_c_store, hot::c_store(r))                     \
    X(C_plus, hot::plus(r))                           \
    X(C_minus, hot::minus(r))                         \
    X(C_star, hot::star(r))                           \
    X(C_one_plus, hot::one_plus(r))                   \
    X(C_one_minus, hot::one_minus(r))                 \
    X(C_two_plus, hot::two_plus(r))                   \
    X(C_two_minus, hot::two_minus(r))                 \
    X(C_less, hot::less(r))                           \
    X(C_greater, hot::greater(r))                     \
    X(C_equal, hot::equal(r))                         \
    X(C_zero_less, hot::zero_less(r))                 \
    X(C_zero_greater, hot::zero_greater(r))           \
    X(C_zero_equal, hot::zero_equal(r))               \
    X(C_and, hot::and_(r))                            \
    X(C_or, hot::or_(r))                              \
    X(C_xor, hot::xor_(r))                            \
    X(C_not, hot::not_(r))

void do_colon() {
    Addr list = Addr(ld(vm.WA + PFA));
    if (!list) return;   // an abandoned definition, or the root: an empty list
    if (!nest_enter()) return;
    if (!labels_ready) {
        void** labels = codes_table;
        for (auto& l : stopping_table) l = &&done;
        for (int c = 0; c < int(CODE_SLOTS); ++c) labels[c] = &&other;
        if (run_inline) {
            labels[C_do_colon] = &&call;
#define LABEL(code, run) labels[code] = &&L_##code;
            HOT_WORDS(LABEL)
#undef LABEL
        }
        labels_ready = true;
    }
    follow_quit();
    Addr saved = vm.IP;
    Addr ip = list;
    int32_t sp = vm.SP, rs = vm.RS;
    Regs r{ip, sp, rs};
    // The nesting count, kept here too: levels above `base` are the ones
    // this loop entered without a native call.
    const int32_t base = vm.nest;
    int32_t nest = base;
    Addr cell;
    uint32_t code;
    // The element being run: the cell before IP, read again where it is
    // needed rather than kept in a register through every word.
    auto running = [&ip] { return Addr(ld(ip - 4)); };

// Fetches the next element and jumps to its code; the null cell ends a list.
#define NEXT                                                   \
    do {                                                       \
        cell = Addr(ld(ip));                                   \
        ip += 4;                                               \
        if (!cell) goto end_of_list;                           \
        code = uint32_t(ld(cell));                             \
        if (code >= CODE_SLOTS) goto other;                    \
        goto* table.load(std::memory_order_relaxed)[code];     \
    } while (0)

    NEXT;

end_of_list:
    if (nest == base) goto done;
    // The end of a called definition: back to its caller's next element.
    // QUIT was tested after the definition's last element.
    ip = return_links[--nest];
    NEXT;

call: {
        // As a native call of do_colon would: an empty list does nothing,
        // the nesting bound raises QUIT.
        Addr body = Addr(ld(running() + PFA));
        if (body) {
            if (!nest_enter_at(nest)) goto done;   // QUIT is raised
            return_links[nest - 1] = ip;
            ip = body;
        }
        NEXT;
    }

other:
    if (vm.QUIT) goto done;   // reached without the table for a code beyond it
    vm.WA = running();
    vm.IP = ip;
    vm.SP = sp;
    vm.RS = rs;
    vm.nest = nest;
    run_code(uint32_t(ld(vm.WA)));
    ip = vm.IP;
    sp = vm.SP;
    rs = vm.RS;
    nest = vm.nest;
    if (vm.QUIT) goto done;
    follow_quit();
    NEXT;

#define HANDLER(code, run) \
    L_##code:              \
    run;                   \
    NEXT;
    HOT_WORDS(HANDLER)
#undef HANDLER
#undef NEXT

done:
    // Every level this loop entered ends with it (QUIT unwinds them all).
    vm.nest = base;
    vm.SP = sp;
    vm.RS = rs;
    vm.IP = saved;
    nest_leave();
}

void run_nested(uint32_t c) {
    if (!nest_enter()) return;
    run_code(c);
    nest_leave();
}

void run_word(Addr e) {
    vm.WA = e;
    run_nested(uint32_t(ld(e + CFA)));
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
    run_word(e);
}

void f_exit() {}
