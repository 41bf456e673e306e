// state.h - the machine: registers, data area, the two stacks, error output.
//
// Registers that a word exposes by address (BASE, IN, SPAN, the margins, the
// field cursor, the vectors ...) and every buffer live in the arena's data
// area at the fixed addresses of `da`; the others are plain C++ fields of the
// record `vm`. Both stacks are arena memory (`pstack`, `rstack`), indexed by
// `vm.SP` and `vm.RS`.
#pragma once
#include <csignal>
#include <cstdint>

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

/** Core's registers that live outside the arena (each subsystem keeps its own in its own record). */
struct Machine {
    int32_t SP = 0;            // cells on the parameter stack
    int32_t RS = 0;            // cells on the return stack
    Addr WA = 0;               // entry being executed / found
    Addr IP = 0;               // next element of the list being walked
    Addr DP = 0;               // newest entry
    Addr DP0 = 0;              // root entry
    Addr Name0 = 0;            // root entry's name record
    int32_t STATE = 0;         // 0 interpreting, 1 compiling
    int32_t tib_len = 0;       // characters in tib
    volatile sig_atomic_t QUIT = 0;
    int32_t ABORT = 0;
    int32_t ABORT_FLAG = 0;
    // Why QUIT is being raised besides bye: a pending unwind (interrupt or
    // nesting bound) that the outermost interpreter turns into an abort.
    volatile sig_atomic_t unwind = 0;
    int32_t nest = 0;          // active nested interpreter calls (do_colon, outer, compile loops)
    int32_t outer_level = 0;   // active outer interpreters
    int32_t started = 0;
    int (*READ_WA)() = nullptr;    // reader of the current source
    void (*FREAD_WA)() = nullptr;  // refill that word calls
};

extern Machine vm;

/** Reasons for an unwind. */
enum Unwind : int { UNWIND_NONE = 0, UNWIND_INTERRUPT = 1, UNWIND_DEPTH = 2 };

/** Clears QUIT, unless an unwind is under way (then it stays raised). */
inline void clear_quit() { vm.QUIT = vm.unwind ? 1 : 0; }

// ---- the parameter stack ----------------------------------------------------

/** Pushes v; on a full stack reports "P Stack Overflow" and replaces the top. */
void pushsp(int32_t v);
/** Pushes an address. */
inline void pushsp_A(Addr a) { pushsp(int32_t(a)); }
/** Pops a cell; on underflow reports "P Stack underflow." and returns the bottom slot. */
int32_t popsp();
/** Pops a cell as an address. */
inline Addr popsp_A() { return Addr(popsp()); }
/** Removes the top cell; the word "drop". */
void drop();
/** Address of parameter-stack slot i (0 = bottom). */
inline Addr ps_slot(int32_t i) { return da::PSTACK + 4 * Addr(i); }
/** The cell i places below the top (0 = top); the caller checks the depth. */
inline int32_t ps_peek(int32_t i) { return ld(ps_slot(vm.SP - 1 - i)); }

// ---- the return stack -------------------------------------------------------

/** Pushes v on the return stack ("R Stack Overflow" when full). */
void pushrs(int32_t v);
/** Pops the return stack ("R Stack underflow." when empty). */
int32_t poprs();
/** Address of return-stack slot i (0 = bottom). */
inline Addr rs_slot(int32_t i) { return da::RSTACK + 4 * Addr(i); }

// ---- errors ------------------------------------------------------------------

/** Writes text, a line feed and a carriage return on the console. */
void error_msg(const char* text);

/**
 * Checks that n bytes at a script-given address lie inside the arena. When
 * they do not, reports "Address out of range" and aborts; returns false.
 */
bool check_addr(Addr a, uint32_t n);

/**
 * Checks the zero-terminated string at a script-given address s for a reader
 * that stops after `limit` bytes: the bytes it looks at must lie in the arena.
 * Sets *len to the string's length (which may exceed limit). When they do
 * not, reports "Address out of range" and aborts; returns false.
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
 * the program with status 0.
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
