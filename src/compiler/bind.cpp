// bind.cpp - binds the routines of the compiler to their code numbers.
#include "compiler/compiler.h"
#include "core/routines.h"

void bind_compiler() {
    // Code fields.
    bind(C_do_variable, do_variable);
    bind(C_do_constant, do_constant);
    bind(C_do_allot, do_allot);
    bind(C_do_compile, do_compile);
    // Run-time words.
    bind(C_do_lit, do_lit);
    bind(C_zero_bran, zero_bran);
    bind(C_branch, branch);
    // quote pushes its operand, the address of a string block, as lit pushes its number.
    bind(C_quote, do_lit);
    bind(C_dot_quote, dot_quote);
    bind(C_abort_quote, abort_quote);
    bind(C_do_do, do_do);
    bind(C_do_loop, do_loop);
    bind(C_do_plus_loop, do_plus_loop);
    bind(C_do_i, do_i);
    bind(C_do_j, do_j);
    bind(C_do_k, do_k);
    bind(C_to_r, to_r);
    bind(C_r_from, r_from);
    bind(C_rfetch, rfetch);
    // Colon definitions and compile state.
    bind(C_Compile_colon, Compile_colon);
    bind(C_semi, semi);
    bind(C_left_bracket, left_bracket);
    bind(C_right_bracket, right_bracket);
    bind(C_state_prim, state_prim);
    bind(C_literal, literal);
    bind(C_bracket_tick, bracket_tick);
    bind(C_bracket_compile, bracket_compile);
    bind(C_compile, compile);
    // Control structures.
    bind(C_Compile_if, Compile_if);
    bind(C_Compile_else, Compile_else);
    bind(C_Compile_then, Compile_then);
    bind(C_Compile_begin, Compile_begin);
    bind(C_Compile_until, Compile_until);
    bind(C_Compile_while, Compile_while);
    bind(C_Compile_repeat, Compile_repeat);
    bind(C_Compile_do, Compile_do);
    bind(C_Compile_loop, Compile_loop);
    bind(C_Compile_plus_loop, Compile_plus_loop);
    // Defining words.
    bind(C_do_create, do_create);
    bind(C_Compile_variable, Compile_variable);
    bind(C_Compile_constant, Compile_constant);
    bind(C_Compile_string, Compile_string);
    bind(C_allot, allot);
    bind(C_here, here);
    bind(C_builds, builds);
    bind(C_does, does);
    // Texts from the input.
    bind(C_Compile_quote, Compile_quote);
    bind(C_Compile_dot_quote, Compile_dot_quote);
    bind(C_Compile_abort_quote, Compile_abort_quote);
    bind(C_ascii, ascii);
    bind(C_parens, parens);
    bind(C_dot_paren, dot_paren);
    bind(C_backslash, backslash);
    bind(C_do_cstring, do_cstring);
}
