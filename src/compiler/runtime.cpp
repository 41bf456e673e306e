// runtime.cpp - the run-time words that compiled code calls.
//
// While a run-time word runs, IP addresses the cell after its own: its
// operand, if it has one. Run from the keyboard there is no list around them
// (IP is 0); the words with an operand then only take their stack operands.
#include "compiler/compiler.h"
#include "core/outer.h"
#include "core/state.h"
#include "platform/console.h"

namespace {

// Moves IP by the offset in the operand cell, counted from that cell.
inline void take_branch() { vm.IP += Addr(ld(vm.IP)) * 4u; }

// Writes the text of a string block (from its byte 1 to the zero byte).
void write_block_text(Addr block, void (*put)(const char*, size_t)) {
    Addr text = block + 1;
    put(reinterpret_cast<const char*>(ptr(text)), arena_strlen(text));
}

}  // namespace

void do_lit() {
    if (!vm.IP) return;
    pushsp(ld(vm.IP));
    vm.IP += 4;
}

void zero_bran() {
    int32_t flag = popsp();
    if (!vm.IP) return;
    if (flag == 0)
        take_branch();
    else
        vm.IP += 4;
}

void branch() {
    if (vm.IP) take_branch();
}

void dot_quote() {
    if (!vm.IP) return;
    Addr block = Addr(ld(vm.IP));
    vm.IP += 4;
    write_block_text(block, con_write);
}

void abort_quote() {
    int32_t flag = popsp();
    if (!vm.IP) return;
    Addr block = Addr(ld(vm.IP));
    vm.IP += 4;
    if (flag) write_block_text(block, out_write);
}

void do_do() {
    int32_t start = popsp();
    pushrs(start);
    const char* problem = nullptr;
    if (vm.SP == 0)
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

void do_loop() {
    if (!vm.IP) return;
    int32_t end = poprs();
    int32_t index = poprs();
    if (index == end) {
        vm.IP += 4;
        return;
    }
    pushrs(int32_t(uint32_t(index) + 1u));
    pushrs(end);
    take_branch();
}

void do_plus_loop() {
    if (!vm.IP) {
        popsp();
        return;
    }
    int32_t end = poprs();
    int32_t index = poprs();
    int32_t n = popsp();
    if (index < end) {
        pushrs(int32_t(uint32_t(index) + uint32_t(n)));
        pushrs(end);
        take_branch();
    } else {
        vm.IP += 4;
    }
}

// Copies the return-stack cell `depth` places from the top, when there is one.
static void copy_loop_index(int32_t depth, const char* message) {
    if (vm.RS < depth) {
        error_msg(message);
        return;
    }
    pushsp(ld(rs_slot(vm.RS - depth)));
}

void do_i() { copy_loop_index(2, "I: DO LOOP NOT NESTED ENOUGH\n"); }
void do_j() { copy_loop_index(4, "J: DO LOOP NOT NESTED ENOUGH\n"); }
void do_k() { copy_loop_index(6, "K: DO LOOP NOT NESTED ENOUGH\n"); }

void to_r() { pushrs(popsp()); }
void r_from() { pushsp(poprs()); }

void rfetch() {
    if (vm.RS == 0) {
        error_msg("R Stack underflow.");
        pushsp(ld(rs_slot(0)));
        return;
    }
    pushsp(ld(rs_slot(vm.RS - 1)));
}

void do_variable() { pushsp_A(vm.WA + PFA); }
void do_constant() { pushsp(ld(vm.WA + PFA)); }
void do_allot() { pushsp(ld(vm.WA + PFA)); }
