// colon.cpp - colon definitions, the compile loop and compile state.
#include <cstdio>
#include <cstring>

#include "compiler/compiler.h"
#include "core/dict.h"
#include "core/machine.h"
#include "core/parser.h"
#include "core/routines.h"
#include "core/where.h"
#include "platform/console.h"

namespace {

const bool registered = add_part<Compiler>(PART_COMPILER);

constexpr int32_t MAX_LIST_CELLS = int32_t(da::PFA_CELLS) - 1;   // one is the terminator

// Compiles one word taken from the input.
void compile_word() {
    // prim_find's answer picks the case: -1 runs the found word's code field at once, 1 appends
    // its entry to the list, and 0 means no word matched, so the text in PAD is tried as a number.
    switch (prim_find()) {
    case -1:
        run_code(uint32_t(ld(vm().WA + CFA)));
        break;
    case 1:
        compile_cell(int32_t(vm().WA));
        break;
    case 0: {
        vm().ABORT_FLAG = 0;
        int32_t value;
        if (convert_number(da::PAD, &value)) {
            // The value is appended only if lit was, so a full buffer never keeps a lone number
            // cell without its lit.
            if (compile_cell(int32_t(compiler().LIT_WA))) compile_cell(value);
            break;
        }
        char name[128];
        counted_text(da::PAD, name);
        out_printf("%s: Word Not Found in Line\n", name);
        char line[da::TIB_SIZE];
        arena_get_cstr(da::TIB, line, sizeof line);
        out_printf("%s", line);
        // Leaving compile state makes build_pfa_list stop after this word, so the rest of the line
        // is not compiled.
        vm().STATE = 0;
        abort_F();
        break;
    }
    default:
        out_error("Invalid prim_find return in build_pfa_list\n");
        break;
    }
}

}  // namespace

bool compile_cell(int32_t cell) {
    // A negative offset is refused too; with MAX_LIST_CELLS one less than the buffer, one cell
    // always stays free for the terminator that semi stores.
    if (compiler().pfa_offset < 0 || compiler().pfa_offset >= MAX_LIST_CELLS) {
        out_error("Definition too long. \n");
        vm().STATE = 0;
        abort_F();
        return false;
    }
    st(da::PFA_LIST + 4 * Addr(compiler().pfa_offset), cell);
    ++compiler().pfa_offset;
    return true;
}

void build_pfa_list() {
    // When nesting is refused, compile state is dropped so the caller is not left compiling with
    // no loop running.
    if (!nest_enter()) {
        vm().STATE = 0;
        return;
    }
    while (!vm().QUIT && next_word()) {
        compile_word();
        report_noted();
        // STATE becomes 0 through semi, left_bracket or an error; QUIT or the end of the input
        // also end the loop.
        if (vm().STATE == 0) break;
    }
    nest_leave();
}

void Compile_colon() {
    // The message does not stop the new definition: pfa_offset is reset below, so whatever was
    // being compiled is dropped.
    if (vm().STATE == 1) out_error("ERROR->Already in Compile Mode.\n");
    if (!next_word()) return;
    note_definition(noted_word());
    Create();
    vm().STATE = 1;
    Addr nf = entry_nfa(vm().DP);
    // The new entry starts with its smudge and immediate fields cleared, do_colon as its code and
    // PFA 0 until semi stores the list block.
    st16(nf + NF_SMUDGE, 0);
    st16(nf + NF_IMMEDIATE, 0);
    entry_store(vm().DP, CFA, C_do_colon);
    entry_store(vm().DP, PFA, 0);
    compiler().pfa_offset = 0;
    control_reset();
    build_pfa_list();
}

void semi() {
    if (vm().STATE == 0) {
        out_error("ERROR-> Not in Compile Mode.\n");
        return;
    }
    if (control_open() > 0) {
        // A pending branch would lead out of the list: the definition is abandoned.
        char name[128], reason[200];
        entry_name(vm().DP, name, sizeof name);
        std::snprintf(reason, sizeof reason, "%s: control structure left open (%s)", name,
                      control_opened_last());
        note_error(reason);
        out_printf("%s: control structure left open\n", name);
        vm().STATE = 0;
        abort_F();
        return;
    }
    st(da::PFA_LIST + 4 * Addr(compiler().pfa_offset), 0);
    vm().STATE = 0;
    // With 3 cells compiled, cells is 4: the block is 5 cells (20 bytes) and 16 bytes are copied
    // into it.
    uint32_t cells = uint32_t(compiler().pfa_offset) + 1;
    // One more null cell after the terminator: a run-time word named as the
    // last element takes the terminator as its operand and steps past it,
    // and then meets this cell instead of whatever follows the list.
    Addr list = heap_alloc_or_exit((cells + 1) * 4, BlockKind::List, "semi 1");
    std::memcpy(ptr(list), ptr(da::PFA_LIST), cells * 4);
    entry_store(vm().DP, PFA, int32_t(list));
}

void left_bracket() { vm().STATE = 0; }

void right_bracket() {
    vm().STATE = 1;
    build_pfa_list();
}

void state_prim() { pushsp(vm().STATE); }

void literal() {
    int32_t n = popsp();
    if (compile_cell(int32_t(compiler().LIT_WA))) compile_cell(n);
}

void bracket_tick() {
    if (!next_word()) return;
    Addr e = find_parsed();
    if (!e) {
        e = da::PAD;   // as ' leaves it: the name's address, and an abort
        abort_F();
    }
    if (compile_cell(int32_t(compiler().LIT_WA))) compile_cell(int32_t(e));
}

void bracket_compile() {
    if (!next_word()) return;
    // An unknown word compiles nothing and prints nothing.
    if (Addr e = find_parsed()) compile_cell(int32_t(e));
}

void compile() {
    if (!next_word()) return;
    Addr e = find_parsed();
    if (!e) {
        out_error("Word Not Found...\n");
        return;
    }
    if (compile_cell(int32_t(compiler().DO_COMPILE_WA))) compile_cell(int32_t(e));
}

void do_compile() {
    // Run from the keyboard, IP is 0, so there is no operand to read and nothing is done.
    if (!vm().IP) return;
    int32_t entry = ld(vm().IP);
    // IP steps past the operand so the entry is only appended to the definition, never run.
    vm().IP += 4;
    if (vm().STATE == 1) {
        compile_cell(entry);
    } else {
        out_error("Not in compile mode!!\n");
        abort_F();
    }
}
