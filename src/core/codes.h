// codes.h - the code numbers that code outside their own rows names.
//
// A code field (CFA) and an output vector hold a code number: an index into
// the table of native routines (routines.h). Every number is given once, in
// the row that binds it in its subsystem's word table (registry.h). Scripts
// store code numbers into code fields and vectors, so a number, once given,
// never changes. Named here are the numbers core and more than one subsystem
// refer to: the code fields of entries, the defaults of the output vectors,
// and the highlighting writer that a successful search installs.
#pragma once
#include <cstdint>

enum Code : uint32_t {
    CODE_NONE = 0,   // never a routine
    // Code fields of entries.
    C_do_colon = 1,
    C_do_variable = 2,
    C_do_constant = 3,
    C_do_allot = 4,
    C_do_compile = 5,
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
