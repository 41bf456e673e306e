// bind.cpp - the compiler's words: one row per word (registry.h), and what
// the compiler adds to registration and to the engine reset.
#include "compiler/compiler.h"
#include "core/dict.h"
#include "core/start.h"
#include "core/registry.h"
#include "core/slots.h"
#include "core/machine.h"

namespace {

const WordRow compiler_words[] = {
    // Code fields.
    {nullptr, C_do_variable, do_variable},
    {nullptr, C_do_constant, do_constant},
    {nullptr, C_do_allot, do_allot},
    {nullptr, C_do_compile, do_compile},
    // Run-time words.
    {"lit", C_lit, do_lit},
    {"0bran", C_zero_bran, zero_bran},
    {"branch", C_branch, branch},
    // quote pushes its operand, the address of a string block, as lit pushes its number.
    {"quote", C_quote, do_lit},
    {".quote", C_dot_quote, dot_quote},
    {"abort_quote", C_abort_quote, abort_quote},
    {"do_do", 136, do_do},
    {"do_loop", C_do_loop, do_loop},
    {"plus_loop", C_plus_loop, do_plus_loop},
    {"i", C_i, do_i},
    {"j", C_j, do_j},
    {"k", 142, do_k},
    {">r", C_to_r, to_r},
    {"r>", C_r_from, r_from},
    {"r@", C_r_fetch, rfetch},
    // Colon definitions and compile state.
    {":", 217, Compile_colon, IMMEDIATE},
    {";", 218, semi, IMMEDIATE},
    {"[", 205, left_bracket, IMMEDIATE},
    {"]", 206, right_bracket, IMMEDIATE},
    {"state", 129, state_prim},
    {"literal", 216, literal, IMMEDIATE},
    {"[']", 207, bracket_tick, IMMEDIATE},
    {"[compile]", 208, bracket_compile, IMMEDIATE},
    {"compile", 209, compile, IMMEDIATE},
    // Control structures.
    {"if", 221, Compile_if, IMMEDIATE},
    {"else", 222, Compile_else, IMMEDIATE},
    {"then", 223, Compile_then, IMMEDIATE},
    {"endif", 223, Compile_then, IMMEDIATE},
    {"begin", 210, Compile_begin, IMMEDIATE},
    {"until", 211, Compile_until, IMMEDIATE},
    {"while", 212, Compile_while, IMMEDIATE},
    {"repeat", 213, Compile_repeat, IMMEDIATE},
    {"do", 227, Compile_do, IMMEDIATE},
    {"loop", 228, Compile_loop, IMMEDIATE},
    {"+loop", 229, Compile_plus_loop, IMMEDIATE},
    // Defining words.
    {"create", 21, do_create},
    {"variable", 45, Compile_variable},
    {"constant", 46, Compile_constant},
    {"string", 47, Compile_string},
    {"allot", 42, allot},
    {"here", 113, here},
    {"<builds", 203, builds, IMMEDIATE},
    {"does>", 204, does, IMMEDIATE},
    // Texts from the input.
    {"\"", 224, Compile_quote, IMMEDIATE},
    {".\"", 225, Compile_dot_quote, IMMEDIATE},
    {"abort\"", 226, Compile_abort_quote, IMMEDIATE},
    {"ascii", 220, ascii, IMMEDIATE},
    {"(", 219, parens, IMMEDIATE},
    {".(", 214, dot_paren, IMMEDIATE},
    {"\\", 215, backslash, IMMEDIATE},
    {"{", 145, do_cstring},
};

// The run-time half of compile gets an entry of its own, outside the chain.
Addr make_do_compile_entry() {
    Addr e = heap_alloc_or_exit(ENTRY_SIZE, BlockKind::Entry, "Create 1");
    Addr nf = CreateNFA("do_compile");
    st16(nf + NF_SMUDGE, 0);
    st(e + CFA, C_do_compile);
    st(e + NFA, int32_t(nf));
    st(e + LFA, int32_t(vm().DP));
    return e;
}

// After the rows are registered: the entries the compiler appends.
void cache_runtime_entries() {
    compiler().DO_COMPILE_WA = make_do_compile_entry();
    compiler().LIT_WA = set_WA("lit");
    compiler().ZERO_BRAN_WA = set_WA("0bran");
    compiler().BRANCH_WA = set_WA("branch");
    compiler().QUOTE_WA = set_WA("quote");
    compiler().DOT_QUOTE_WA = set_WA(".quote");
    compiler().ABORT_QUOTE_WA = set_WA("abort_quote");
    compiler().DO_WA = set_WA("do_do");
    compiler().LOOP_WA = set_WA("do_loop");
    compiler().PLUS_LOOP_WA = set_WA("plus_loop");
}

}  // namespace

void install_compiler() {
    add_words(compiler_words);
    slots.registered = cache_runtime_entries;
}
