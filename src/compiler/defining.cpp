// defining.cpp - create, variable, constant, string, allot, here.
//
// Variables keep their value inside their own entry (the PFA cell); allotted
// areas are data blocks of n + 10 bytes: n, a zero cell, then n + 2 bytes.
#include "compiler/compiler.h"
#include "core/dict.h"
#include "core/machine.h"
#include "core/parser.h"
#include "core/routines.h"
#include "core/where.h"
#include "platform/console.h"

namespace {

// Reads a name and makes a visible entry for it; false when input ended.
bool make_entry() {
    if (!next_word()) return false;
    Create();
    Addr nf = entry_nfa(vm().DP);
    st16(nf + NF_SMUDGE, 0);
    st16(nf + NF_IMMEDIATE, 0);
    return true;
}

// Gives the newest entry a data block for n bytes (a negative n counts as 0).
void give_block(int32_t n, const char* who) {
    if (n < 0) n = 0;
    Addr block = heap_alloc_or_exit(uint32_t(n) + 10, BlockKind::Data, who);
    // The block a replaced PFA held stays: the entry may be running right now.
    entry_store(vm().DP, CFA, C_do_allot);
    entry_store(vm().DP, PFA, int32_t(block));
    st(block, n);
    st(block + 4, 0);
}

}  // namespace

void do_create() { make_entry(); }

void Compile_variable() {
    if (!make_entry()) return;
    entry_store(vm().DP, CFA, C_do_variable);
    entry_store(vm().DP, PFA, 0);
}

void Compile_constant() {
    if (!make_entry()) return;
    entry_store(vm().DP, CFA, C_do_constant);
    entry_store(vm().DP, PFA, popsp());
}

void Compile_string() {
    if (!make_entry()) return;
    give_block(popsp(), "Compile_string");
}

void allot() { give_block(popsp(), "allot"); }

void here() { pushsp_A(da::HERE_HERE); }

void builds() { out_error("Not Implemented.\n"); }
void does() { out_error("Not Implemented.\n"); }
