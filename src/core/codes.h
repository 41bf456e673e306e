// codes.h - the code numbers.
//
// A code field (CFA) and an output vector hold a code number: an index into
// one table of native routines. The list below is that table's order; 0 is
// never a routine. Each subsystem binds the routines it implements at start
// (routines.h); a number without a routine is refused when run.
#pragma once
#include <cstdint>

#define VW_CODES(X)                                                                     \
    /* code fields of entries */                                                       \
    X(do_colon) X(do_variable) X(do_constant) X(do_allot) X(do_compile)                 \
    /* built-in words, in registration order */                                         \
    X(exec_cls) X(C_strncmp) X(C_strcmp) X(C_strncat) X(C_strcat) X(C_strncpy)          \
    X(C_strcpy) X(C_strlen) X(C_toupper) X(C_tolower) X(C_atol) X(do_system)            \
    X(do_shell) X(do_list) X(do_dir) X(do_create) X(do_edit) X(forget) X(prim_printf)   \
    X(less_sharp) X(sharp) X(sharp_greater) X(sharp_s) X(hold) X(sign) X(do_lit)       \
    X(outer) X(base) X(zero_less) X(zero_greater) X(zero_equal) X(one_plus)             \
    X(one_minus) X(two_plus) X(two_minus) X(two_slash) X(allot) X(execute) X(dump)      \
    X(Compile_variable) X(Compile_constant) X(Compile_string) X(dot) X(cr) X(emit)      \
    X(exec_key) X(u_greater) X(u_less) X(equal) X(greater) X(less) X(minus) X(plus)     \
    X(rot) X(swap) X(dup) X(two_dup) X(slash) X(star) X(minus_rot) X(c_store)           \
    X(store) X(c_fetch) X(fetch) X(rfetch) X(to_r) X(r_from) X(VW_prints)               \
    X(exec_type) X(minus_find) X(drop) X(word) X(cold) X(immediate) X(words) X(zero)    \
    X(one) X(two) X(three) X(abort_F) X(abort_quote) X(bye) X(dword) X(vword) X(tick)  \
    X(pad) X(to_in) X(tib) X(num_tib) X(count) X(dot_s) X(depth) X(quote)               \
    X(star_slash) X(plus_store) X(star_slash_mod) X(slash_mod) X(decimal) X(hex)        \
    X(binary) X(query_dup) X(abs) X(cmove) X(cmove_up) X(fill) X(forth) X(forth_83)     \
    X(here) X(load) X(max) X(min) X(mod) X(negate) X(not) X(or) X(xor) X(and) X(over)  \
    X(pick) X(roll) X(space) X(spaces) X(span) X(state_prim) X(u_dot) X(um_star)       \
    X(um_slash_mod) X(zero_bran) X(branch) X(dot_quote) X(do_do) X(do_loop)             \
    X(do_plus_loop) X(do_smudge) X(do_i) X(do_j) X(do_k) X(dash_trailing) X(f_exit)     \
    X(do_cstring) X(expect) X(file_fopen) X(file_fclose) X(file_fgetc) X(file_fgets)    \
    X(file_fputc) X(file_fputs) X(file_fcr) X(file_fflush) X(file_ftell) X(file_fseek)  \
    X(file_fread) X(file_fwrite) X(file_fputline) X(file_READ) X(file_WRITE)            \
    X(file_APPEND) X(file_BINARY) X(argc) X(argv) X(time) X(to_counted) X(to_null)      \
    X(null_to_counted) X(include) X(d_plus) X(d_minus) X(d_less) X(dnegate) X(query)    \
    X(query_terminal) X(seal) X(sgml_file) X(sviewer)                                   \
    X(right_margin) X(left_margin) X(new_line_flag) X(fmt_flag)                         \
    X(pause) X(exec_bold_on) X(exec_bold_off) X(exec_verbatim) X(exec_display)          \
    X(exec_center) X(exec_gotoxy) X(exec_next_line) X(read_into) X(clear_read)          \
    X(this_field) X(curr_cit) X(mark_position) X(seek_mark) X(next_mark) X(prev_mark)   \
    X(simple_find) X(type_vector) X(marker)                                             \
    X(builds) X(does) X(left_bracket) X(right_bracket) X(bracket_tick)                  \
    X(bracket_compile) X(compile) X(Compile_begin) X(Compile_until) X(Compile_while)    \
    X(Compile_repeat) X(dot_paren) X(backslash) X(literal) X(Compile_colon) X(semi)     \
    X(parens) X(ascii) X(Compile_if) X(Compile_else) X(Compile_then) X(Compile_quote)   \
    X(Compile_dot_quote) X(Compile_abort_quote) X(Compile_do) X(Compile_loop)           \
    X(Compile_plus_loop) X(fence)                                                       \
    /* default routines of the output vectors that are not words */                    \
    X(next_line) X(key) X(clrscr) X(bold_off) X(bold_on) X(VW_wherey) X(VW_wherex)      \
    X(prim_gotoxy) X(c_type) X(SV_center) X(simple_display) X(highlight_display)        \
    X(verbatim_display)

enum Code : uint32_t {
    CODE_NONE = 0,
#define VW_CODE_ENUM(name) C_##name,
    VW_CODES(VW_CODE_ENUM)
#undef VW_CODE_ENUM
    CODE_COUNT
};

/** The routine's name for code c (for listings and diagnostics). */
const char* code_name(uint32_t c);
