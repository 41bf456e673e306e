// machine.h - the machine: registers, data area, the two stacks, error
// output, the abort and the end, the checks of script-given addresses.
//
// Core's lowest layer besides the code numbers, the write barrier and the
// error places (where.h): every other module of core builds on it.
//
// Registers that a word exposes by address (BASE, IN, SPAN, the margins, the
// field cursor, the vectors ...) and every buffer live in the arena's data
// area at the fixed addresses of `da`; the others are plain C++ fields of the
// engine's machine record, `vm()` (engine.h). Both stacks are arena memory (`pstack`, `rstack`), indexed by
// `vm().SP` and `vm().RS`.
#pragma once
#include <csignal>
#include <cstdint>

#include "core/barrier.h"
#include "core/engine.h"
#include "platform/arena.h"

/** Data-area addresses. */
namespace da {
constexpr Addr BASE = 16;            // number conversion base
constexpr Addr IN = 20;              // parse offset in tib
constexpr Addr SPAN = 24;            // characters stored by the last expect
constexpr Addr LEFT_MARGIN = 28;
constexpr Addr RIGHT_MARGIN = 32;
constexpr Addr NEW_LINE_FLAG = 36;
constexpr Addr FMT_FLAG = 40;
constexpr Addr CURR_MARK = 44;
constexpr Addr THIS_FIELD = 48;      // the field cursor cell
constexpr Addr VECTORS = 52;         // the fifteen output vectors, one cell each
constexpr Addr TIB = 112;            // 256: text input buffer
constexpr Addr PAD = 368;            // 128: scratch, the parsed word
constexpr Addr HERE_HERE = 496;      // 128: the here buffer
constexpr Addr MARKER = 624;         // 32: mark-line prefix
constexpr Addr PFA_LIST = 656;       // 100 cells: the compile buffer
constexpr Addr PSTACK = 1056;        // 64 cells: parameter stack
constexpr Addr RSTACK = 1312;        // 32 cells: return stack
constexpr Addr SGML_FILE = 1440;     // 256: document file name
constexpr Addr KB_BUFF = 1696;       // 80: scratch text field
constexpr Addr MODE_R = 1776;        // "r"
constexpr Addr MODE_W = 1778;        // "w"
constexpr Addr MODE_A = 1780;        // "a"
constexpr Addr MODE_B = 1782;        // "b"
constexpr Addr HEAP_START = 1792;    // the heap runs from here to the arena's end

constexpr uint32_t TIB_SIZE = 256, PAD_SIZE = 128, HERE_SIZE = 128, MARKER_SIZE = 32;
constexpr uint32_t PFA_CELLS = 100, PSTACK_CELLS = 64, RSTACK_CELLS = 32;
constexpr uint32_t SGML_FILE_SIZE = 256, KB_BUFF_SIZE = 80;
}  // namespace da

/** The output vectors, in their declared order (cell k at da::VECTORS + 4k). */
enum Vector : uint32_t {
    next_line_vect, key_vect, cls_vect, bold_off_vect, bold_on_vect, wherey_vect,
    wherex_vect, gotoxy_vect, prints_vect, dot_vect, type_vect, dot_quote_vect,
    center_vect, display_vect, verbatim_vect, VECTOR_COUNT
};
/** Address of output vector v. */
constexpr Addr vect_addr(Vector v) { return da::VECTORS + 4 * v; }

// Layout of a dictionary entry (DictHeader) and a name record (NameField).
constexpr Addr CFA = 0, PFA = 4, NFA = 8, LFA = 12;    // field offsets in an entry
constexpr uint32_t ENTRY_SIZE = 16;
constexpr Addr NF_LEN = 0, NF_IMMEDIATE = 2, NF_SMUDGE = 4, NF_NAME = 6;
constexpr uint32_t NAMEFIELD_SIZE = 10;

/** The name record of entry e. */
inline Addr entry_nfa(Addr e) { return Addr(ld(e + NFA)); }
/** The immediate field of name record nf (-1 for an immediate word). */
inline int16_t nf_immediate(Addr nf) { return ld16(nf + NF_IMMEDIATE); }
/** The smudge field of name record nf (1 hides the entry from lookups). */
inline int16_t nf_smudge(Addr nf) { return ld16(nf + NF_SMUDGE); }
/** True when a is the address of a dictionary entry. */
inline bool is_entry(Addr a) { return heap_is_block(a, BlockKind::Entry); }



/** Reasons for an unwind. */
enum Unwind : int { UNWIND_NONE = 0, UNWIND_INTERRUPT = 1, UNWIND_DEPTH = 2 };

/** Clears QUIT, unless an unwind is under way (then it stays raised). */
inline void clear_quit() { vm().QUIT = vm().unwind ? 1 : 0; }

// ---- nesting -------------------------------------------------------------------

/** Bound on nesting: keeps deep or endless recursion off the native stack. */
constexpr int32_t MAX_NEST = 2000;

/**
 * Enters one level of nesting on the count `nest` (vm().nest, or the inner
 * interpreter's copy of it). Past the bound it starts an unwind and returns
 * false.
 */
VW_INLINE bool nest_enter_at(int32_t& nest) {
    if (nest >= MAX_NEST) [[unlikely]] {
        if (!vm().unwind) vm().unwind = UNWIND_DEPTH;
        vm().QUIT = 1;
        return false;
    }
    ++nest;
    return true;
}
/**
 * Enters one level of native nesting (a colon definition, an interpreter, a
 * compile loop, a word or vector run natively); see nest_enter_at. While an
 * unwind is under way it refuses too: a routine that runs itself through a
 * vector or execute has no list around it whose QUIT test would stop it.
 */
VW_INLINE bool nest_enter() {
    if (vm().unwind) [[unlikely]] {
        vm().QUIT = 1;
        return false;
    }
    return nest_enter_at(vm().nest);
}
/** Leaves one level of nesting. */
inline void nest_leave() { --vm().nest; }

// ---- the two stacks ----------------------------------------------------------
// Every word goes through these, so they are in line; the reports of a full or
// an empty stack are out of line, off the hot path. A depth only ever moves
// through them (and the warm and cold starts), so it stays within 0..cells,
// and a slot below it is addressed directly, without the arena mask.

/** Slot i of the stack at address stack in the arena at base (i from 0 to the stack's cell count). */
VW_INLINE uint8_t* stack_cell(uint8_t* base, Addr stack, int32_t i) { return base + stack + 4 * size_t(uint32_t(i)); }
/** Slot i of the parameter stack (0 = bottom) in the arena at base. */
VW_INLINE uint8_t* ps_cell(uint8_t* base, int32_t i) { return stack_cell(base, da::PSTACK, i); }
/** Slot i of the return stack (0 = bottom) in the arena at base. */
VW_INLINE uint8_t* rs_cell(uint8_t* base, int32_t i) { return stack_cell(base, da::RSTACK, i); }

/** Reports a full stack; returns the depth the push then uses (the top slot is replaced). */
[[gnu::cold, gnu::noinline]] int32_t stack_overflow(const char* message, int32_t cells);
/** Reports an empty stack; returns the depth 0 (the pop then takes the bottom slot). */
[[gnu::cold, gnu::noinline]] int32_t stack_underflow(const char* message);

/** Pushes v on the stack at address stack whose depth is `depth`; a full stack replaces its top. */
template <int32_t Cells>
VW_INLINE void push_on(uint8_t* base, int32_t& depth, Addr stack, const char* overflow, int32_t v) {
    if (depth >= Cells) [[unlikely]]
        depth = stack_overflow(overflow, Cells);
    st_at(stack_cell(base, stack, depth), v);
    ++depth;
}
/** Pops the stack at address stack; an empty stack reports and takes the bottom slot. */
VW_INLINE int32_t pop_from(uint8_t* base, int32_t& depth, Addr stack, const char* underflow) {
    if (--depth < 0) [[unlikely]]
        depth = stack_underflow(underflow);
    return ld_at(stack_cell(base, stack, depth));
}

constexpr const char* PS_OVERFLOW = "P Stack Overflow";
constexpr const char* PS_UNDERFLOW = "P Stack underflow.";
constexpr const char* RS_OVERFLOW = "R Stack Overflow";
constexpr const char* RS_UNDERFLOW = "R Stack underflow.";

/** Pushes v on the parameter stack of depth sp ("P Stack Overflow" when full: the top is replaced). */
VW_INLINE void ps_push(uint8_t* base, int32_t& sp, int32_t v) {
    push_on<int32_t(da::PSTACK_CELLS)>(base, sp, da::PSTACK, PS_OVERFLOW, v);
}
/** Pops the parameter stack of depth sp ("P Stack underflow." when empty: the bottom slot). */
VW_INLINE int32_t ps_pop(uint8_t* base, int32_t& sp) { return pop_from(base, sp, da::PSTACK, PS_UNDERFLOW); }
/** Pushes v on the return stack of depth rs ("R Stack Overflow" when full). */
VW_INLINE void rs_push(uint8_t* base, int32_t& rs, int32_t v) {
    push_on<int32_t(da::RSTACK_CELLS)>(base, rs, da::RSTACK, RS_OVERFLOW, v);
}
/** Pops the return stack of depth rs ("R Stack underflow." when empty). */
VW_INLINE int32_t rs_pop(uint8_t* base, int32_t& rs) { return pop_from(base, rs, da::RSTACK, RS_UNDERFLOW); }

/** Pushes v; on a full stack reports "P Stack Overflow" and replaces the top. */
VW_INLINE void pushsp(int32_t v) { ps_push(arena_base(), vm().SP, v); }
/** Pushes an address. */
inline void pushsp_A(Addr a) { pushsp(int32_t(a)); }
/** Pops a cell; on underflow reports "P Stack underflow." and returns the bottom slot. */
VW_INLINE int32_t popsp() { return ps_pop(arena_base(), vm().SP); }
/** Pops a cell as an address. */
inline Addr popsp_A() { return Addr(popsp()); }
/** The word "drop" ( x -- ): removes the top cell. */
void drop();
/** Address of parameter-stack slot i (0 = bottom). */
inline Addr ps_slot(int32_t i) { return da::PSTACK + 4 * Addr(i); }
/** The cell i places below the top (0 = top); the caller checks the depth. */
inline int32_t ps_peek(int32_t i) { return ld(ps_slot(vm().SP - 1 - i)); }

/** Pushes v on the return stack ("R Stack Overflow" when full). */
VW_INLINE void pushrs(int32_t v) { rs_push(arena_base(), vm().RS, v); }
/** Pops the return stack ("R Stack underflow." when empty). */
VW_INLINE int32_t poprs() { return rs_pop(arena_base(), vm().RS); }
/** Address of return-stack slot i (0 = bottom). */
inline Addr rs_slot(int32_t i) { return da::RSTACK + 4 * Addr(i); }

// ---- errors, the abort and the end ------------------------------------------

/** Writes text, a line feed and a carriage return on the console, and notes it (where.h). */
void error_msg(const char* text);
/** The abort, the word "abort" ( -- ): "Aborted" on the console; the stacks and the line are dropped. */
void abort_F();
/** The end, the word "bye" ( -- ): QUIT, ABORT and ABORT_FLAG raised, so the program or the viewer ends. */
void bye();

/** Reports "Address out of range" and aborts; returns false (check_addr's refusal). */
[[gnu::cold, gnu::noinline]] bool address_fault();
/**
 * Checks that n bytes at a script-given address lie inside the arena. When
 * they do not, reports "Address out of range" and aborts; returns false.
 * The words may write the range: the write barrier notes it (barrier.h).
 */
VW_INLINE bool check_addr_in(uint8_t* base, Addr a, uint32_t n) {
    if (!arena_valid(a, n)) [[unlikely]]
        return address_fault();
    note_write_in(base, a, n);
    return true;
}
/** check_addr_in for the current engine. */
VW_INLINE bool check_addr(Addr a, uint32_t n) { return check_addr_in(arena_base(), a, n); }
/** check_addr for a word that only reads (@, c@): the same refusal, nothing noted. */
VW_INLINE bool check_read(Addr a, uint32_t n) { return arena_valid(a, n) || address_fault(); }

/**
 * Checks the zero-terminated string at a script-given address s for a reader
 * that stops after `limit` bytes: the bytes it looks at must lie in the arena.
 * Sets *len to the string's length, or to limit when it is longer (no more
 * than limit bytes are looked at). When they do not lie in the arena,
 * reports "Address out of range" and aborts; returns false. A read check:
 * the words write through check_addr.
 */
bool check_cstr(Addr s, uint32_t limit, uint32_t* len);

/**
 * The end (one past the last byte) of the writable object that holds a: a
 * text buffer of the data area (tib, pad, the here buffer, marker,
 * sgml_file, kb_buff) or a heap block holding data or strings. Returns 0 when
 * a lies in no such object: registers, vectors, stacks, dictionary entries,
 * names, threaded lists and free memory are never filled with text.
 */
Addr writable_end(Addr a);

/**
 * Allocates n bytes of the heap for an object of the given kind. When there
 * is no room, prints "ERROR - WHO:malloc() unable to allocate memory!\n"
 * (then "LABEL: NAME\n\n" when a label is given) on standard output and ends
 * the program with status 1.
 */
Addr heap_alloc_or_exit(uint32_t n, BlockKind kind, const char* who,
                        const char* label = nullptr, const char* name = nullptr);

/**
 * Prints v on standard output with a blank after it: unsigned lower-case
 * hexadecimal when BASE is 16, unsigned octal when it is 8, else signed
 * decimal.
 */
void print_cell(int32_t v);

// ---- the words of this module ------------------------------------------------
/** "depth" ( -- n ): the number of cells on the stack less one (an empty stack gives -1). */
void depth();
/** ".s" ( -- ): the cells, top first, as "." prints them; an empty stack: "Stack Empty" on the console. */
void dot_s();
