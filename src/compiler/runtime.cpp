// runtime.cpp - the run-time words that compiled code calls.
//
// While a run-time word runs, IP addresses the cell after its own: its
// operand, if it has one. Run from the keyboard there is no list around them
// (IP is 0); the words with an operand then only take their stack operands.
#include "compiler/compiler.h"
#include "core/hot.h"
#include "core/machine.h"
#include "platform/console.h"

namespace {

// Writes the text of a string block (from its byte 1 to the zero byte).
void write_block_text(Addr block, void (*put)(const char*, size_t)) {
    Addr text = block + 1;
    put(reinterpret_cast<const char*>(ptr(text)), arena_strlen(text));
}

}  // namespace

// The bodies of lit, 0bran, branch, the loop words, i, j, the transfers and
// the data code fields are in core/hot.h, where the inner interpreter runs
// them in line.
void do_lit() { hot::lit(vm_regs()); }
void zero_bran() { hot::zero_bran(vm_regs()); }
void branch() { hot::branch(vm_regs()); }

void dot_quote() {
    if (!vm().IP) return;
    Addr block = Addr(ld(vm().IP));
    vm().IP += 4;
    write_block_text(block, con_write);
}

void abort_quote() {
    int32_t flag = popsp();
    if (!vm().IP) return;
    Addr block = Addr(ld(vm().IP));
    vm().IP += 4;
    if (flag) write_block_text(block, out_write);
}

void do_do() {
    int32_t start = popsp();
    pushrs(start);
    const char* problem = nullptr;
    if (vm().SP == 0)
        problem = "Stack is empty; loops require a count\n";
    else if (ps_peek(0) < 1)
        problem = "Loop arg must be > 0\n";
    if (problem) {
        // A complete frame whose index is its end: the loop ends after one pass.
        pushrs(start);
        error_msg(problem);
        abort_F();
        return;
    }
    pushrs(popsp() - 1);
}

void do_loop() { hot::do_loop(vm_regs()); }
void do_plus_loop() { hot::plus_loop(vm_regs()); }
void do_i() { hot::i(vm_regs()); }
void do_j() { hot::j(vm_regs()); }
void do_k() { hot::loop_index(vm_regs(), 6, "K: DO LOOP NOT NESTED ENOUGH\n"); }

void to_r() { hot::to_r(vm_regs()); }
void r_from() { hot::r_from(vm_regs()); }
void rfetch() { hot::r_fetch(vm_regs()); }

void do_variable() { hot::variable(vm_regs(), vm().WA); }
void do_constant() { hot::constant(vm_regs(), vm().WA); }
void do_allot() { hot::constant(vm_regs(), vm().WA); }
