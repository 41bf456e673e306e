// control.cpp - if/else/then, begin/until/while/repeat, do/loop/+loop.
//
// Open structures are return-stack cells holding the address of a cell in
// the compile buffer: a pending operand (if, else, while) or a loop head
// (begin: the first cell of the body; do: the do_do cell). Each reference the
// compiler pushes is also noted here with its kind, so that a resolving word
// that meets no reference, or one of another kind, is refused instead of
// patching a cell outside the list or branching out of it.
#include <cstdio>
#include <cstring>

#include "compiler/compiler.h"
#include "core/machine.h"
#include "core/parser.h"
#include "core/where.h"
#include "platform/console.h"

namespace {

enum RefKind : uint8_t { REF_NONE = 0, REF_IF = 1, REF_ELSE = 2, REF_WHILE = 4, REF_BEGIN = 8, REF_DO = 16 };


Addr next_free() { return da::PFA_LIST + 4 * Addr(compiler().pfa_offset); }

void push_ref(Addr cell, RefKind kind) {
    pushrs(int32_t(cell));
    compiler().ctl.refs[vm().RS - 1] = {int32_t(cell), kind};
    compiler().ctl.lines[vm().RS - 1] = where().reading && where().reading->counted ? where().reading->line : 0;
    ++compiler().ctl.open;
}

// Pops a reference of one of the kinds in `accept`; on a mismatch reports,
// abandons the definition and returns 0.
Addr pop_ref(uint8_t accept, const char* word, const char* opener) {
    if (vm().RS > 0) {
        OpenRef& r = compiler().ctl.refs[vm().RS - 1];
        Addr cell = Addr(ld(rs_slot(vm().RS - 1)));
        bool inside = cell >= da::PFA_LIST && cell <= next_free();
        if ((r.kind & accept) && r.cell == int32_t(cell) && inside) {
            poprs();
            r = {0, REF_NONE};
            --compiler().ctl.open;
            return cell;
        }
    }
    out_error("%s without matching %s\n", word, opener);
    vm().STATE = 0;
    abort_F();
    return 0;
}

// Stores into `cell` the offset that leads from it to `target`.
void patch(Addr cell, Addr target) { st(cell, (int32_t(target) - int32_t(cell)) / 4); }

// Appends a run-time word and reserves its operand cell; returns that cell.
Addr append_pending(Addr runtime) {
    if (!compile_cell(int32_t(runtime))) return 0;
    Addr cell = next_free();
    return compile_cell(0) ? cell : 0;
}

// Appends a run-time word and the offset from its operand cell to target.
void append_branch_to(Addr runtime, Addr target) {
    if (!compile_cell(int32_t(runtime))) return;
    Addr cell = next_free();
    compile_cell((int32_t(target) - int32_t(cell)) / 4);
}

void open_pending(Addr runtime, RefKind kind) {
    if (Addr cell = append_pending(runtime)) push_ref(cell, kind);
}

}  // namespace

void control_reset() {
    Control& ctl = compiler().ctl;
    static_assert(REF_NONE == 0);
    std::memset(ctl.refs, 0, sizeof ctl.refs);   // every cell 0, every kind REF_NONE
    ctl.open = 0;
}

int control_open() { return compiler().ctl.open; }

const char* control_opened_last() {
    Control& ctl = compiler().ctl;
    char* text = ctl.opened_text;
    const char* name = "a structure";
    for (int d = vm().RS; d > 0; --d) {
        const OpenRef& r = ctl.refs[d - 1];
        if (r.kind == REF_NONE) continue;
        name = r.kind == REF_IF ? "if" : r.kind == REF_ELSE ? "else" : r.kind == REF_WHILE ? "while"
             : r.kind == REF_BEGIN ? "begin" : "do";
        if (ctl.lines[d - 1] > 0) {
            std::snprintf(text, sizeof ctl.opened_text, "%s on line %ld", name, long(ctl.lines[d - 1]));
            return text;
        }
        break;
    }
    return name;
}

void Compile_if() { open_pending(compiler().ZERO_BRAN_WA, REF_IF); }
void Compile_while() { open_pending(compiler().ZERO_BRAN_WA, REF_WHILE); }

void Compile_else() {
    Addr if_cell = pop_ref(REF_IF, "else", "if");
    if (!if_cell) return;
    open_pending(compiler().BRANCH_WA, REF_ELSE);
    patch(if_cell, next_free());
}

void Compile_then() {
    if (Addr cell = pop_ref(REF_IF | REF_ELSE, "then", "if")) patch(cell, next_free());
}

void Compile_begin() { push_ref(next_free(), REF_BEGIN); }

void Compile_until() {
    if (Addr head = pop_ref(REF_BEGIN, "until", "begin")) append_branch_to(compiler().ZERO_BRAN_WA, head);
}

void Compile_repeat() {
    Addr while_cell = pop_ref(REF_WHILE, "repeat", "while");
    if (!while_cell) return;
    Addr head = pop_ref(REF_BEGIN, "repeat", "begin");
    if (!head) return;
    append_branch_to(compiler().BRANCH_WA, head);
    patch(while_cell, next_free());
}

void Compile_do() {
    Addr cell = next_free();
    if (compile_cell(int32_t(compiler().DO_WA))) push_ref(cell, REF_DO);
}

void Compile_loop() {
    if (Addr head = pop_ref(REF_DO, "loop", "do")) append_branch_to(compiler().LOOP_WA, head + 4);
}

void Compile_plus_loop() {
    if (Addr head = pop_ref(REF_DO, "+loop", "do")) append_branch_to(compiler().PLUS_LOOP_WA, head + 4);
}
