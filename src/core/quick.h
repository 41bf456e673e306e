// quick.h - decoded definitions: each colon definition's list, decoded once.
//
// The inner interpreter can run a list in two ways: plainly, reading each
// cell and the code field it names as it goes (inner.cpp), or from its
// decoded form, an array of instructions made the first time the list runs:
// each holds the address of the loop's code for its word, with its operand
// (a literal, a branch's target instruction, the entry of a word run
// through the routine table) taken out of the list already. Common
// sequences of words become one instruction.
//
// The decoded form is what the plain walk would do only as long as the
// bytes it was made from stay as they were: the list's cells, the code
// field of every entry it names and, once a call has been linked to its
// callee's decoded form, the callee's PFA. Those granules are marked in the
// write barrier (barrier.h); a write that touches one flushes every decoded
// form, and the loop that runs one goes on from the same list cell in a
// fresh one (or plainly). Only lists that lie in a list block of the heap,
// and words whose entries lie in entry blocks, are decoded: the program
// writes those itself only when it makes them, through the barrier, while
// fixed buffers and data blocks take text without a note. Anything else
// runs plainly.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/codes.h"
#include "core/parts.h"
#include "platform/arena.h"

// The in-line words (hot.h) without an operand, whose instruction is their
// body alone: code number, body.
#define QUICK_SIMPLE(X)                                                            \
    X(C_i, i) X(C_j, j) X(C_to_r, to_r) X(C_r_from, r_from) X(C_r_fetch, r_fetch)  \
    X(C_drop, drop) X(C_dup, dup) X(C_query_dup, query_dup) X(C_swap, swap)        \
    X(C_over, over) X(C_rot, rot) X(C_fetch, fetch) X(C_c_fetch, c_fetch)          \
    X(C_plus, plus) X(C_minus, minus) X(C_star, star) X(C_one_plus, one_plus)      \
    X(C_one_minus, one_minus) X(C_two_plus, two_plus) X(C_two_minus, two_minus)    \
    X(C_less, less) X(C_greater, greater) X(C_equal, equal)                        \
    X(C_zero_less, zero_less) X(C_zero_greater, zero_greater)                      \
    X(C_zero_equal, zero_equal) X(C_and, and_) X(C_or, or_) X(C_xor, xor_)         \
    X(C_not, not_) X(C_u_less, u_less) X(C_u_greater, u_greater) X(C_max, max_)    \
    X(C_min, min_) X(C_two_dup, two_dup)

// The other words decoded code runs in line: lit (quote and 0 to 3 too),
// the branches and loop ends, the code fields of variables and of constants
// (do_constant, do_allot).
#define QUICK_WORDS(X) X(lit) X(zero_bran) X(branch) X(do_loop) X(plus_loop) X(variable) X(constant)

// The in-line words that write memory: after them the loop looks whether the
// write flushed the decoded forms.
#define QUICK_STORES(X) X(C_store, store) X(C_plus_store, plus_store) X(C_c_store, c_store)

// Sequences of words decoded into one instruction: its name, the words'
// instructions in order. Of the words that take an operand (lit, variable,
// constant) at most two; only the last word may branch or write memory.
// Where sequences start alike, the longest that fits is taken.
#define QUICK_SUPER(X)                                                               \
    /* conditions and loops */                                                       \
    X(dup_lit_greater_zero_bran, (dup, lit, greater, zero_bran))                     \
    X(dup_constant_less_zero_bran, (dup, constant, less, zero_bran))                 \
    X(lit_greater_zero_bran, (lit, greater, zero_bran))                              \
    X(lit_less_zero_bran, (lit, less, zero_bran))                                    \
    X(lit_equal_zero_bran, (lit, equal, zero_bran))                                  \
    X(variable_fetch_zero_bran, (variable, fetch, zero_bran))                        \
    X(variable_fetch_zero_equal_zero_bran, (variable, fetch, zero_equal, zero_bran)) \
    X(constant_fetch_zero_bran, (constant, fetch, zero_bran))                        \
    X(fetch_greater_zero_bran, (fetch, greater, zero_bran))                          \
    X(lit_u_less_zero_bran, (lit, u_less, zero_bran))                                \
    X(zero_equal_and_zero_bran, (zero_equal, and_, zero_bran))                       \
    X(variable_fetch_less_zero_bran, (variable, fetch, less, zero_bran))             \
    X(variable_fetch_greater_zero_bran, (variable, fetch, greater, zero_bran))       \
    X(variable_fetch_zero_less_zero_bran, (variable, fetch, zero_less, zero_bran))   \
    X(greater_zero_bran, (greater, zero_bran))                                       \
    X(less_zero_bran, (less, zero_bran))                                             \
    X(equal_zero_bran, (equal, zero_bran))                                           \
    X(zero_equal_zero_bran, (zero_equal, zero_bran))                                 \
    X(and_zero_bran, (and_, zero_bran))                                              \
    X(fetch_zero_bran, (fetch, zero_bran))                                           \
    X(c_fetch_zero_bran, (c_fetch, zero_bran))                                       \
    X(query_dup_zero_bran, (query_dup, zero_bran))                                   \
    X(one_plus_branch, (one_plus, branch))                                           \
    X(over_plus_branch, (over, plus, branch))                                        \
    X(i_plus_do_loop, (i, plus, do_loop))                                            \
    /* variables and constants */                                                    \
    X(variable_fetch, (variable, fetch))                                             \
    X(variable_fetch_variable_fetch, (variable, fetch, variable, fetch))             \
    X(variable_fetch_plus_c_store, (variable, fetch, plus, c_store))                 \
    X(variable_fetch_plus, (variable, fetch, plus))                                  \
    X(variable_fetch_minus, (variable, fetch, minus))                                \
    X(variable_fetch_less, (variable, fetch, less))                                  \
    X(variable_fetch_zero_equal, (variable, fetch, zero_equal))                      \
    X(constant_variable_fetch, (constant, variable, fetch))                          \
    X(variable_store, (variable, store))                                             \
    X(variable_plus_store, (variable, plus_store))                                   \
    X(lit_variable_store, (lit, variable, store))                                    \
    X(lit_variable_plus_store, (lit, variable, plus_store))                          \
    X(constant_fetch, (constant, fetch))                                             \
    X(constant_i_plus, (constant, i, plus))                                          \
    X(over_constant_plus, (over, constant, plus))                                    \
    /* literals and the stack */                                                     \
    X(dup_lit, (dup, lit))                                                           \
    X(swap_lit, (swap, lit))                                                         \
    X(lit_plus, (lit, plus))                                                         \
    X(lit_minus, (lit, minus))                                                       \
    X(lit_and, (lit, and_))                                                          \
    X(c_fetch_lit_equal, (c_fetch, lit, equal))                                      \
    X(c_fetch_lit_greater, (c_fetch, lit, greater))                                  \
    X(one_plus_dup, (one_plus, dup))                                                 \
    X(swap_minus, (swap, minus))                                                     \
    X(two_dup_swap, (two_dup, swap))                                                 \
    X(dup_constant, (dup, constant))                                                 \
    X(dup_c_fetch, (dup, c_fetch))                                                   \
    X(dup_c_fetch_lit_minus, (dup, c_fetch, lit, minus))                             \
    X(dup_r_fetch_less, (dup, r_fetch, less))                                        \
    X(lit_u_less, (lit, u_less))                                                     \
    X(dup_one_minus, (dup, one_minus))                                               \
    X(fetch_plus, (fetch, plus))                                                     \
    X(plus_c_store, (plus, c_store))                                                 \
    X(plus_c_fetch, (plus, c_fetch))

// Loops that scan bytes, `begin dup c@ TEST while 1+ repeat` with one of
// these tests, each decoded into one instruction that steps over the bytes
// in native code: its name, the test's words (c@ first), and the condition
// on the byte b (signed, as c@ gives it) and the test's literal n under
// which the loop goes on.
#define QUICK_SCANS(X)                                                          \
    X(scan_nonzero, (c_fetch), b != 0)                                          \
    X(scan_zero, (c_fetch, zero_equal), b == 0)                                 \
    X(scan_greater, (c_fetch, lit, greater), b > n)                             \
    X(scan_less, (c_fetch, lit, less), b < n)                                   \
    X(scan_equal, (c_fetch, lit, equal), b == n)                                \
    X(scan_u_less, (c_fetch, lit, u_less), uint32_t(b) < uint32_t(n))           \
    X(scan_u_greater, (c_fetch, lit, u_greater), uint32_t(b) > uint32_t(n))     \
    X(scan_minus, (c_fetch, lit, minus), b != n)                                \
    X(scan_xor, (c_fetch, lit, xor_), b != n)                                   \
    X(scan_not_equal, (c_fetch, lit, equal, zero_equal), b != n)                \
    X(scan_not_greater, (c_fetch, lit, greater, zero_equal), b <= n)            \
    X(scan_not_less, (c_fetch, lit, less, zero_equal), b >= n)

// Applies m to each element of a parenthesised list of one to four: QUICK_EACH(m, (a, b)).
#define QUICK_EACH(m, list) QUICK_EACH_(m, QUICK_UNPAREN list)
#define QUICK_UNPAREN(...) __VA_ARGS__
#define QUICK_EACH_(m, ...) QUICK_PICK(__VA_ARGS__, QUICK_EACH4, QUICK_EACH3, QUICK_EACH2, QUICK_EACH1)(m, __VA_ARGS__)
#define QUICK_PICK(a, b, c, d, name, ...) name
#define QUICK_EACH1(m, a) m(a)
#define QUICK_EACH2(m, a, b) m(a) m(b)
#define QUICK_EACH3(m, a, b, c) m(a) m(b) m(c)
#define QUICK_EACH4(m, a, b, c, d) m(a) m(b) m(c) m(d)
/** The instruction of a word, with a comma: for lists of them. */
#define QUICK_OP_OF(op) Q_##op,

/** The instructions of decoded code; the loop gives each its label (quick_bind). */
enum QuickOp : uint16_t {
    Q_exit,          // the list's null cell: return
    Q_call,          // a colon definition, not linked yet: arg 0 = its entry
    Q_call_direct,   // a colon definition linked to its decoded form: to = its code
    Q_call_plain,    // a colon definition whose list runs plainly: arg 0 = its entry
    Q_other,         // a word run through the routine table: arg 0 = entry, 1 = IP while it runs
    Q_other_operand, // the same, for a word that takes the operand cell after it
    Q_to_plain,      // goes on plainly at the list cell arg 0
    // The words decoded code runs in line. The operand of lit, variable and
    // constant in arg 0 (the literal, the entry), a branch's target in to.
#define QUICK_OP(name) Q_##name,
    QUICK_WORDS(QUICK_OP)
#undef QUICK_OP
#define QUICK_OP(code, body) Q_##body,
    QUICK_SIMPLE(QUICK_OP) QUICK_STORES(QUICK_OP)
#undef QUICK_OP
#define QUICK_OP(name, words) Q_##name,
    QUICK_SUPER(QUICK_OP)
#undef QUICK_OP
    // Scan loops: the test's literal in arg 0, the loop's first cell in arg
    // 1, the loop's exit in to.
#define QUICK_OP(name, words, test) Q_##name,
    QUICK_SCANS(QUICK_OP)
#undef QUICK_OP
    Q_COUNT
};

/** One instruction: the loop's label for it and its operands. */
struct Ins {
    const void* op;
    const Ins* to;      // a branch's target, a linked call's callee code
    int32_t arg[2];     // literals, entries, list cells, in the order the words take them
};

/** One list's decoded form. */
struct Decoded {
    Addr head = 0;               // the list
    std::vector<Ins> code;       // empty when the list runs plainly
    std::vector<Addr> at;        // for each instruction, the list cell it starts at
    size_t words = 0;            // instructions made of list cells (the rest lead out of the list)
    bool retired = false;        // flushed: may still be running, never entered again
#ifdef VW_CHECKING
    // What it was made from (checking builds): the list's cells from its
    // head, and each code field or PFA it read, with their values then.
    std::vector<int32_t> cells;
    std::vector<std::pair<Addr, int32_t>> fields;
#endif
};

/** The cache: every decoded list, and what a flush left behind. */
struct QuickCache {
    uint32_t gen = 0;            // bumped by every flush: code of an older generation is stale
    int32_t running = 0;         // loops of the inner interpreter under way
    const void* const* labels = nullptr;   // the loop's label for each QuickOp
    std::unordered_map<Addr, std::unique_ptr<Decoded>> lists;   // by list address
    std::vector<std::unique_ptr<Decoded>> retired;   // flushed while loops ran
    std::vector<uint32_t> marked;                    // the granules marked MARK_CODE
    std::map<const Ins*, Decoded*> by_code;   // every decoded form alive, by its code's address
    size_t retired_size = 0;                   // instructions in retired
    bool paused = false;                       // too much retired code: nothing is decoded
    uint32_t checks = 0;                       // checking builds: quick_check calls
    // What decoding learnt of the heap addresses lists name, by address (a
    // direct-mapped cache: the address, the end of the entry block that
    // holds its code field or 0), valid while heap_changes() is entry_changes.
    std::vector<std::pair<Addr, Addr>> entry_ends;
    uint32_t entry_changes = 0;
};

/** The current engine's decoded lists. */
VW_INLINE QuickCache& quick() { return part<QuickCache>(PART_QUICK); }

/** Gives the cache the loop's labels, indexed by QuickOp. */
void quick_bind(const void* const* labels);
/**
 * The decoded code of the list at head, made now if the list was not
 * decoded yet; nullptr when it runs plainly.
 */
const Ins* quick_code(Addr head);
/** Links a Q_call instruction to its callee: Q_call_direct, or Q_call_plain. */
void quick_link_call(Ins* call);
/** Drops every decoded form (a write touched a marked granule). */
void quick_flush();
/** Empties the cache (engine reset); no loop runs. */
void quick_reset();

/** A loop of the inner interpreter starts; code it holds is never freed while it runs. */
inline void quick_loop_enter() { ++quick().running; }
/** A loop ends; with none left, what the flushes retired is freed. */
void quick_loop_leave();

/** True when pc lies in no current decoded form (flushed, or never made). */
bool quick_stale(const Ins* pc);
/** The list cell where instruction pc starts (its return point, for a call's next instruction); 0 when pc is unknown. */
Addr quick_ip_of(const Ins* pc);
/**
 * Where to go on at list cell ip in the list whose code held pc: the
 * instruction that starts there in the list's current decoded form, or
 * nullptr (run plainly from ip).
 */
const Ins* quick_resume(const Ins* pc, Addr ip);

/**
 * Checking builds: compares the decoded form that holds code with the arena
 * as it is now and stops the program at a difference: every cell it was
 * made from must hold what it held then, and now and then a fresh decoding
 * must give the same instructions.
 */
void quick_check(const Ins* code);
