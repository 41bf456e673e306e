// compiler.h - colon definitions, control structures, defining words and
// string literals, and the run-time words compiled code calls.
//
// A colon definition compiles into a threaded list: cells holding entry
// addresses, closed by a null cell; `lit`, `0bran`, `branch`, `quote`,
// `.quote`, `abort_quote`, `do_loop` and `plus_loop` own the operand cell
// after them. Branch offsets count cells from the operand cell. The list is
// built in the compile buffer `pfa_list` (at most 99 cells) and copied into a
// block of its own by `;`.
#pragma once
#include <cstdint>

#include "core/machine.h"
#include "core/parts.h"
#include "platform/arena.h"

/** An open control structure's reference on the return stack: its cell and its kind. */
struct OpenRef {
    int32_t cell;
    uint8_t kind;
};

/** The control structures open in the definition being compiled. */
struct Control {
    OpenRef refs[da::RSTACK_CELLS] = {};    // by return-stack depth
    int32_t lines[da::RSTACK_CELLS] = {};   // the file's line each opened on; 0 at the keyboard
    int open = 0;                            // references pushed and not yet resolved
    char opened_text[48] = {};               // control_opened_last's answer
};

/** The compiler's registers and the control structures open. */
struct Compiler {
    int32_t pfa_offset = 0;   // next free cell of the compile buffer
    // Entries of the run-time words the compiler appends, cached after
    // registration, so compiled code keeps calling the built-in ones even
    // after a script redefines their names.
    Addr LIT_WA = 0, ZERO_BRAN_WA = 0, BRANCH_WA = 0, QUOTE_WA = 0, DOT_QUOTE_WA = 0,
         ABORT_QUOTE_WA = 0, DO_WA = 0, LOOP_WA = 0, PLUS_LOOP_WA = 0, DO_COMPILE_WA = 0;
    Control ctl;
};

/** The current engine's compiler. */
inline Compiler& compiler() { return part<Compiler>(PART_COMPILER); }

/**
 * Installs the compiler: its words, the cache of run-time entries filled
 * after every registration, and the reset of its records.
 */
void install_compiler();

// ---- run-time words (runtime.cpp) -------------------------------------------
// Run from the keyboard (IP 0, no list around them) the words with an
// operand read none: they only take their stack operands.

/** "lit" and "quote" ( -- x ): push the operand cell (a number; a string block's address). */
void do_lit();
/** "0bran" ( flag -- ): branches by the operand's offset when flag is 0, else steps over it. */
void zero_bran();
/** "branch" ( -- ): branches by the operand's offset. */
void branch();
/** ".quote" ( -- ): writes the text of the operand's string block on the console. */
void dot_quote();
/** "abort_quote" ( flag -- ): writes the operand's text on standard output when flag is not 0. */
void abort_quote();
/**
 * "do_do" ( limit start -- R: index end ): opens a loop frame with end =
 * limit - 1. With no limit ("Stack is empty; loops require a count") or a
 * limit below 1 ("Loop arg must be > 0") it reports, aborts and leaves a
 * frame whose index is its end, so the body runs once.
 */
void do_do();
/** "do_loop" ( R: index end -- index+1 end | ): loops back by the operand, or drops the frame at the end. */
void do_loop();
/** "plus_loop" ( n -- R: index end -- index+n end | ): as do_loop, stepping by n while index < end. */
void do_plus_loop();
/** "i" ( -- index ): the innermost loop index; without one "I: DO LOOP NOT NESTED ENOUGH", nothing pushed. */
void do_i();
/** "j" ( -- index ): the second loop's index; refused as i is. */
void do_j();
/** "k" ( -- index ): the third loop's index; refused as i is. */
void do_k();
/** ">r" ( x -- R: x ): moves the top cell to the return stack. */
void to_r();
/** "r>" ( R: x -- x ): moves the return stack's top cell back. */
void r_from();
/** "r@" ( R: x -- x R: x ); on an empty return stack "R Stack underflow." and the bottom slot. */
void rfetch();
/** Code field of variables and created entries ( -- addr ): the address of the PFA. */
void do_variable();
/** Code field of constants ( -- x ): the value in the PFA. */
void do_constant();
/** Code field of allotted entries ( -- addr ): the data block's address. */
void do_allot();

// ---- colon definitions and compile state (colon.cpp) ---------------------------
/**
 * Appends one cell to the compile buffer. Past 99 cells it prints
 * "Definition too long. ", leaves compile state, aborts and returns false.
 */
bool compile_cell(int32_t cell);
/**
 * The compile loop: reads words until compile state ends, running immediate
 * words, appending the others' entries and numbers as lit and the number. A
 * word that is neither: "NAME: Word Not Found in Line", the line, the abort.
 */
void build_pfa_list();
/** ":" ( -- ): makes an entry for the next word and compiles its definition. In compile state it first says "ERROR->Already in Compile Mode.". */
void Compile_colon();
/**
 * ";" ( -- ): ends the definition and copies its list into a block of its
 * own. Outside compile state "ERROR-> Not in Compile Mode."; with a control
 * structure open "NAME: control structure left open", and the definition is
 * abandoned with an abort.
 */
void semi();
/** "[" ( -- ): leaves compile state. */
void left_bracket();
/** "]" ( -- ): enters compile state and runs the compile loop. */
void right_bracket();
/** "state" ( -- flag ): 1 while compiling, else 0. */
void state_prim();
/** "literal" ( x -- ): compiles lit and x. */
void literal();
/** "[']" ( -- ): compiles lit and the next word's entry; an unknown word compiles pad's address and aborts. */
void bracket_tick();
/** "[compile]" ( -- ): compiles the next word's entry, immediate or not; an unknown word compiles nothing. */
void bracket_compile();
/** "compile" ( -- ): compiles the run-time half and the next word's entry; an unknown word: "Word Not Found...". */
void compile();
/**
 * Run-time half of compile: appends its operand (an entry) to the definition
 * being compiled; outside compile state "Not in compile mode!!" and the abort.
 */
void do_compile();

// ---- control structures (control.cpp) -----------------------------------------
// A resolving word that finds no reference of its kind prints "WORD without
// matching OPENER", leaves compile state and aborts (the definition is
// abandoned).

/** Forgets every open structure; a new definition starts with none. */
void control_reset();
/** Number of structures the current definition left open. */
int control_open();
/**
 * The innermost open structure, for a report: its opening word and, when a
 * file was read, its line ("if on line 5").
 */
const char* control_opened_last();
/** "if" at run time ( flag -- ): goes on after it when flag is not 0, else after else or then. Compiles 0bran with an operand to be patched. */
void Compile_if();
/** "else" ( -- ): what runs when the if's flag was 0. Compiles branch, patches the if to land after it. */
void Compile_else();
/** "then" and "endif" ( -- ): end an if. They patch the if or else to land here. */
void Compile_then();
/** "begin" ( -- ): starts a loop; marks the loop head. */
void Compile_begin();
/** "until" at run time ( flag -- ): repeats the loop from begin while flag is 0. Compiles 0bran back to the begin. */
void Compile_until();
/** "while" at run time ( flag -- ): leaves the loop after repeat when flag is 0. Compiles 0bran with an operand to be patched by repeat. */
void Compile_while();
/** "repeat" ( -- ): goes back to begin. Compiles branch back to the begin and patches the while to land after it. */
void Compile_repeat();
/** "do" at run time ( limit start -- ): runs the loop up to loop with i from start while i < limit, at least once. Compiles do_do and marks the loop head. */
void Compile_do();
/** "loop" ( -- ): adds 1 to i and repeats from do while i < limit. Compiles do_loop with the offset back to the body. */
void Compile_loop();
/** "+loop" at run time ( n -- ): adds n to i and repeats from do while i < limit. Compiles plus_loop with the offset back to the body. */
void Compile_plus_loop();

// ---- defining words (defining.cpp) ---------------------------------------------
/** "create" ( -- ): makes the next word an entry that pushes the address of its cell, as variable does. */
void do_create();
/** "variable" ( -- ): makes the next word a variable: a cell, 0 at first, whose address it pushes. */
void Compile_variable();
/** "constant" ( x -- ): makes the next word a constant that pushes x. */
void Compile_constant();
/** "string" ( n -- ): makes the next word a buffer of n bytes whose address it pushes (a negative n counts as 0). */
void Compile_string();
/** "allot" ( n -- ): gives the newest entry a data block of n bytes; the block it had stays. */
void allot();
/** "here" ( -- addr ): the 128-byte here buffer that { fills (not the dictionary's end). */
void here();
/** "<builds" ( -- ): "Not Implemented.". */
void builds();
/** "does>" ( -- ): "Not Implemented.". */
void does();

// ---- texts from the input (literals.cpp) --------------------------------------------
/** "\"" in a definition ( -- caddr ): the text up to the next double quote as a counted string; compiles quote with its string block. */
void Compile_quote();
/** ".\"" in a definition ( -- ): writes the text up to the next double quote on the console; compiles .quote with its string block. */
void Compile_dot_quote();
/** "abort\"" in a definition ( flag -- ): writes the text when flag is not 0, and goes on (no abort); compiles abort_quote with its string block. */
void Compile_abort_quote();
/** "ascii" ( -- ch ): the first character of the next word, pushed, or compiled as lit and ch. */
void ascii();
/** "(" ( -- ): skips the text up to ")". */
void parens();
/** ".(" ( -- ): writes the text up to ")" on standard output. */
void dot_paren();
/** "\\" ( -- ): skips the rest of the line. */
void backslash();
/** "{" ( -- ): parses up to "}" and copies the text (at most 127 characters) and a zero byte into the here buffer. */
void do_cstring();
