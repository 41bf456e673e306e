// codes.h - the code numbers that code outside their own rows names.
//
// A code field (CFA) and an output vector hold a code number: an index into
// the table of native routines (routines.h). Every number is given once, in
// the row that binds it in its subsystem's word table (registry.h). Scripts
// store code numbers into code fields and vectors, so a number, once given,
// never changes. Named here are the numbers core and more than one subsystem
// refer to: the code fields of entries, the words the inner interpreter
// knows, the defaults of the output vectors, and the highlighting writer that
// a successful search installs.
#pragma once
#include <cstdint>

enum Code : uint32_t {
    // Code fields of entries.
    C_do_colon = 1,
    C_do_variable = 2,
    C_do_constant = 3,
    C_do_allot = 4,
    C_do_compile = 5,
    // The words the inner interpreter runs in line (hot.h).
    C_lit = 31,
    C_zero_less = 34,
    C_zero_greater = 35,
    C_zero_equal = 36,
    C_one_plus = 37,
    C_one_minus = 38,
    C_two_plus = 39,
    C_two_minus = 40,
    C_u_greater = 52,
    C_u_less = 53,
    C_equal = 54,
    C_greater = 55,
    C_less = 56,
    C_minus = 57,
    C_plus = 58,
    C_rot = 59,
    C_swap = 60,
    C_dup = 61,
    C_two_dup = 62,
    C_star = 64,
    C_c_store = 66,
    C_store = 67,
    C_c_fetch = 68,
    C_fetch = 69,
    C_r_fetch = 70,
    C_to_r = 71,
    C_r_from = 72,
    C_drop = 76,
    C_zero = 81,
    C_one = 82,
    C_two = 83,
    C_three = 84,
    C_quote = 98,
    C_plus_store = 100,
    C_query_dup = 106,
    C_max = 115,
    C_min = 116,
    C_not = 119,
    C_or = 120,
    C_xor = 121,
    C_and = 122,
    C_over = 123,
    C_zero_bran = 133,
    C_branch = 134,
    C_do_loop = 137,
    C_plus_loop = 138,
    C_i = 140,
    C_j = 141,
    // Run-time words that take the cell after them as their operand, besides
    // the in-line ones (decoded code skips it, quick.h).
    C_abort_quote = 86,
    // Default routines of the output vectors (init_vects).
    C_dot = 48,
    C_VW_prints = 73,
    C_dot_quote = 135,
    C_next_line = 231,
    C_key = 232,
    C_clrscr = 233,
    C_bold_off = 234,
    C_bold_on = 235,
    C_VW_wherey = 236,
    C_VW_wherex = 237,
    C_prim_gotoxy = 238,
    C_c_type = 239,
    C_SV_center = 240,
    C_simple_display = 241,
    C_verbatim_display = 243,
    // What a successful search stores in display_vect.
    C_highlight_display = 242,
};

/** Slots of the routine table: every code number is below this. */
constexpr uint32_t CODE_SLOTS = 256;
