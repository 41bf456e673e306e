// user.cpp - the registration table.
#include "core/user.h"

#include "core/dict.h"
#include "core/outer.h"
#include "core/routines.h"
#include "core/state.h"
#include "platform/console.h"

namespace {

struct Row {
    const char* name;
    Code code;
};

// Registered by make_prims, ordinary.
const Row core_rows[] = {
    {"cls", C_exec_cls}, {"strncmp", C_C_strncmp}, {"strcmp", C_C_strcmp},
    {"strncat", C_C_strncat}, {"strcat", C_C_strcat}, {"strncpy", C_C_strncpy},
    {"strcpy", C_C_strcpy}, {"strlen", C_C_strlen}, {"toupper", C_C_toupper},
    {"tolower", C_C_tolower}, {"atol", C_C_atol}, {"system", C_do_system},
    {"shell", C_do_shell}, {"list", C_do_list}, {"dir", C_do_dir}, {"create", C_do_create},
    {"edit", C_do_edit}, {"forget", C_forget}, {"printf", C_prim_printf},
    {"<#", C_less_sharp}, {"#", C_sharp}, {"#>", C_sharp_greater}, {"#s", C_sharp_s},
    {"hold", C_hold}, {"sign", C_sign}, {"lit", C_do_lit}, {"<outer>", C_outer},
    {"base", C_base}, {"0<", C_zero_less}, {"0>", C_zero_greater}, {"0=", C_zero_equal},
    {"1+", C_one_plus}, {"1-", C_one_minus}, {"2+", C_two_plus}, {"2-", C_two_minus},
    {"2/", C_two_slash}, {"allot", C_allot}, {"execute", C_execute}, {"dump", C_dump},
    {"variable", C_Compile_variable}, {"constant", C_Compile_constant},
    {"string", C_Compile_string}, {".", C_dot}, {"cr", C_cr}, {"emit", C_emit},
    {"key", C_exec_key}, {"u>", C_u_greater}, {"u<", C_u_less}, {"=", C_equal},
    {">", C_greater}, {"<", C_less}, {"-", C_minus}, {"+", C_plus}, {"rot", C_rot},
    {"swap", C_swap}, {"dup", C_dup}, {"2dup", C_two_dup}, {"/", C_slash}, {"*", C_star},
    {"-rot", C_minus_rot}, {"c!", C_c_store}, {"!", C_store}, {"c@", C_c_fetch},
    {"@", C_fetch}, {"r@", C_rfetch}, {">r", C_to_r}, {"r>", C_r_from},
    {"prints", C_VW_prints}, {"type", C_exec_type}, {"-find", C_minus_find},
    {"drop", C_drop}, {"word", C_word}, {"cold", C_cold}, {"immediate", C_immediate},
    {"words", C_words}, {"0", C_zero}, {"1", C_one}, {"2", C_two}, {"3", C_three},
    {"abort", C_abort_F}, {"abort_quote", C_abort_quote}, {"bye", C_bye},
    {"dword", C_dword}, {"vword", C_vword}, {"'", C_tick}, {"pad", C_pad},
    {">in", C_to_in}, {"tib", C_tib}, {"#tib", C_num_tib}, {"count", C_count},
    {".s", C_dot_s}, {"depth", C_depth}, {"quote", C_quote}, {"*/", C_star_slash},
    {"+!", C_plus_store}, {"*/mod", C_star_slash_mod}, {"/mod", C_slash_mod},
    {"decimal", C_decimal}, {"hex", C_hex}, {"binary", C_binary}, {"?dup", C_query_dup},
    {"abs", C_abs}, {"cmove", C_cmove}, {"cmove>", C_cmove_up}, {"fill", C_fill},
    {"forth", C_forth}, {"forth-83", C_forth_83}, {"here", C_here}, {"load", C_load},
    {"max", C_max}, {"min", C_min}, {"mod", C_mod}, {"negate", C_negate}, {"not", C_not},
    {"or", C_or}, {"xor", C_xor}, {"and", C_and}, {"over", C_over}, {"pick", C_pick},
    {"roll", C_roll}, {"space", C_space}, {"spaces", C_spaces}, {"span", C_span},
    {"state", C_state_prim}, {"u.", C_u_dot}, {"um*", C_um_star},
    {"um/mod", C_um_slash_mod}, {"0bran", C_zero_bran}, {"branch", C_branch},
    {".quote", C_dot_quote}, {"do_do", C_do_do}, {"do_loop", C_do_loop},
    {"plus_loop", C_do_plus_loop}, {"smudge", C_do_smudge}, {"i", C_do_i}, {"j", C_do_j},
    {"k", C_do_k}, {"-trailing", C_dash_trailing}, {"exit", C_f_exit}, {"{", C_do_cstring},
    {"expect", C_expect}, {"fopen", C_file_fopen}, {"fclose", C_file_fclose},
    {"fgetc", C_file_fgetc}, {"fgets", C_file_fgets}, {"fputc", C_file_fputc},
    {"fputs", C_file_fputs}, {"fcr", C_file_fcr}, {"fflush", C_file_fflush},
    {"ftell", C_file_ftell}, {"fseek", C_file_fseek}, {"fread", C_file_fread},
    {"fwrite", C_file_fwrite}, {"fputline", C_file_fputline}, {"READ", C_file_READ},
    {"WRITE", C_file_WRITE}, {"APPEND", C_file_APPEND}, {"BINARY", C_file_BINARY},
    {"argc", C_argc}, {"argv", C_argv}, {"time", C_time}, {">counted", C_to_counted},
    {">null", C_to_null}, {"null->counted", C_null_to_counted}, {"include", C_include},
    {"d+", C_d_plus}, {"d-", C_d_minus}, {"d<", C_d_less}, {"dnegate", C_dnegate},
    {"?", C_query}, {"?terminal", C_query_terminal}, {"seal", C_seal},
    {"sgml_file", C_sgml_file}, {"sviewer", C_sviewer},
};

// Registered by viewer_make_prims.
const Row viewer_rows[] = {
    {"right_margin", C_right_margin}, {"left_margin", C_left_margin},
    {"new_line_flag", C_new_line_flag}, {"fmt_flag", C_fmt_flag},
};

// Registered by local_make_prims.
const Row local_rows[] = {
    {"pause", C_pause}, {"bold_on", C_exec_bold_on}, {"bold_off", C_exec_bold_off},
    {"verbatim", C_exec_verbatim}, {"display", C_exec_display}, {"center", C_exec_center},
    {"gotoxy", C_exec_gotoxy}, {"next_line", C_exec_next_line}, {"read_into", C_read_into},
    {"clear_read", C_clear_read}, {"this_field", C_this_field}, {"curr_cit", C_curr_cit},
    {"mark_position", C_mark_position}, {"seek_mark", C_seek_mark},
    {"next_mark", C_next_mark}, {"prev_mark", C_prev_mark}, {"simple_find", C_simple_find},
    {"type_vector", C_type_vector}, {"marker", C_marker},
};

// Registered by make_prims, immediate.
const Row immediate_rows[] = {
    {"<builds", C_builds}, {"does>", C_does}, {"[", C_left_bracket}, {"]", C_right_bracket},
    {"[']", C_bracket_tick}, {"[compile]", C_bracket_compile}, {"compile", C_compile},
    {"begin", C_Compile_begin}, {"until", C_Compile_until}, {"while", C_Compile_while},
    {"repeat", C_Compile_repeat}, {".(", C_dot_paren}, {"\\", C_backslash},
    {"literal", C_literal}, {":", C_Compile_colon}, {";", C_semi}, {"(", C_parens},
    {"ascii", C_ascii}, {"if", C_Compile_if}, {"else", C_Compile_else},
    {"then", C_Compile_then}, {"endif", C_Compile_then}, {"\"", C_Compile_quote},
    {".\"", C_Compile_dot_quote}, {"abort\"", C_Compile_abort_quote}, {"do", C_Compile_do},
    {"loop", C_Compile_loop}, {"+loop", C_Compile_plus_loop},
};

template <size_t N>
void register_rows(const Row (&rows)[N], bool imm) {
    for (const Row& r : rows) {
        if (!is_bound(r.code)) continue;
        if (imm)
            build_iprim(r.name, r.code);
        else
            build_primitive(r.name, r.code);
    }
}

// The cache of a run-time word: its entry, when the word is built in.
Addr cache(const char* name, Code code) { return is_bound(code) ? set_WA(name) : 0; }

// The run-time half of compile gets an entry of its own, outside the chain.
Addr make_do_compile_entry() {
    Addr e = heap_alloc_or_exit(ENTRY_SIZE, BlockKind::Entry, "Create 1");
    Addr nf = CreateNFA("do_compile");
    st16(nf + NF_SMUDGE, 0);
    st(e + CFA, C_do_compile);
    st(e + NFA, int32_t(nf));
    st(e + LFA, int32_t(vm.DP));
    return e;
}

}  // namespace

void viewer_make_prims() { register_rows(viewer_rows, false); }
void local_make_prims() { register_rows(local_rows, false); }

void make_prims() {
    out_puts("\nBuild primitives...\n");
    register_rows(core_rows, false);
    viewer_make_prims();
    local_make_prims();
    register_rows(immediate_rows, true);
    build_primitive("fence", C_fence);
    vm.DO_COMPILE_WA = make_do_compile_entry();
    vm.LIT_WA = cache("lit", C_do_lit);
    vm.ZERO_BRAN_WA = cache("0bran", C_zero_bran);
    vm.BRANCH_WA = cache("branch", C_branch);
    vm.QUOTE_WA = cache("quote", C_quote);
    vm.DOT_QUOTE_WA = cache(".quote", C_dot_quote);
    vm.ABORT_QUOTE_WA = cache("abort_quote", C_abort_quote);
    vm.DO_WA = cache("do_do", C_do_do);
    vm.LOOP_WA = cache("do_loop", C_do_loop);
    vm.PLUS_LOOP_WA = cache("plus_loop", C_do_plus_loop);
    out_puts("...Done\n");
}

void init_vects() {
    vm.READ_WA = read_stdin;
    vm.FREAD_WA = read_next_line;
    static const Code defaults[VECTOR_COUNT] = {
        C_next_line, C_key, C_clrscr, C_bold_off, C_bold_on, C_VW_wherey, C_VW_wherex,
        C_prim_gotoxy, C_VW_prints, C_dot, C_c_type, C_dot_quote, C_SV_center,
        C_simple_display, C_verbatim_display};
    for (uint32_t v = 0; v < VECTOR_COUNT; ++v) st(vect_addr(Vector(v)), defaults[v]);
}
