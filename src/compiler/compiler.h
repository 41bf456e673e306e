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

#include "platform/arena.h"

/** The compiler's registers. */
struct Compiler {
    int32_t pfa_offset = 0;   // next free cell of the compile buffer
    // Entries of the run-time words the compiler appends, cached after
    // registration, so compiled code keeps calling the built-in ones even
    // after a script redefines their names.
    Addr LIT_WA = 0, ZERO_BRAN_WA = 0, BRANCH_WA = 0, QUOTE_WA = 0, DOT_QUOTE_WA = 0,
         ABORT_QUOTE_WA = 0, DO_WA = 0, LOOP_WA = 0, PLUS_LOOP_WA = 0, DO_COMPILE_WA = 0;
};

extern Compiler compiler;

/**
 * Installs the compiler: its words, the cache of run-time entries filled
 * after every registration, and the reset of its records.
 */
void install_compiler();

// ---- run-time words (runtime.cpp) -------------------------------------------
void do_lit();
void zero_bran();
void branch();
void dot_quote();
void abort_quote();
void do_do();
void do_loop();
void do_plus_loop();
void do_i();
void do_j();
void do_k();
void to_r();
void r_from();
void rfetch();
/** Code field of variables and created entries: pushes the address of the PFA. */
void do_variable();
/** Code field of constants: pushes the value in the PFA. */
void do_constant();
/** Code field of allotted entries: pushes the data block's address. */
void do_allot();

// ---- colon definitions and compile state (colon.cpp) ---------------------------
/**
 * Appends one cell to the compile buffer. Past 99 cells it prints
 * "Definition too long. ", leaves compile state, aborts and returns false.
 */
bool compile_cell(int32_t cell);
/** The compile loop: compiles words until compile state ends. */
void build_pfa_list();
void Compile_colon();
void semi();
void left_bracket();
void right_bracket();
void state_prim();
void literal();
void bracket_tick();
void bracket_compile();
void compile();
void do_compile();

// ---- control structures (control.cpp) -----------------------------------------
/** Forgets every open structure; a new definition starts with none. */
void control_reset();
/** Number of structures the current definition left open. */
int control_open();
void Compile_if();
void Compile_else();
void Compile_then();
void Compile_begin();
void Compile_until();
void Compile_while();
void Compile_repeat();
void Compile_do();
void Compile_loop();
void Compile_plus_loop();

// ---- defining words (defining.cpp) ---------------------------------------------
void do_create();
void Compile_variable();
void Compile_constant();
void Compile_string();
void allot();
void here();
void builds();
void does();

// ---- texts from the input (literals.cpp) --------------------------------------------
void Compile_quote();
void Compile_dot_quote();
void Compile_abort_quote();
void ascii();
void parens();
void dot_paren();
void backslash();
/** The word "{": parses up to "}" and copies the text into the here buffer. */
void do_cstring();
