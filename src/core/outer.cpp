// outer.cpp - start-up and the outer interpreter.
#include "core/outer.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/app_words.h"
#include "core/dict.h"
#include "core/dict_index.h"
#include "core/inner.h"
#include "core/input.h"
#include "core/machine.h"
#include "core/parser.h"
#include "core/registry.h"
#include "core/routines.h"
#include "core/slots.h"
#include "core/user.h"
#include "core/where.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/process.h"

namespace {
// Registers the StartUp record under PART_OUTER during static initialisation, so autoload() and
// command_line() can reach it.
const bool registered = add_part<StartUp>(PART_OUTER);
}  // namespace

void engine_interrupt(Engine& e) {
    // An unwind that is already pending keeps its reason, so a nesting-depth unwind is not
    // relabelled as an interrupt.
    if (!e.vm.unwind) e.vm.unwind = UNWIND_INTERRUPT;
    e.vm.QUIT = 1;
    inner_interrupt_of(e);
}

void on_interrupt() {
    // A signal may reach a thread that runs no engine.
    if (current_engine) engine_interrupt(engine());
}

namespace {

const char DEFAULT_AUTOLOAD[] = "calc.app";

// The outermost interpreter turns a pending unwind into a message and an abort.
bool take_unwind() {
    // Only the outermost interpreter (outer_level 1) takes the unwind; nested ones return with
    // QUIT still raised, so every level between unwinds first.
    if (!vm().unwind || vm().outer_level != 1) return false;
    int reason = vm().unwind;
    vm().unwind = UNWIND_NONE;
    vm().QUIT = 0;
    // Clears the pending interrupt along with QUIT so that the next line is not stopped at once.
    interrupt_pending = 0;
    error_msg(reason == UNWIND_DEPTH ? "Nesting too deep" : "Interrupted");
    abort_F();
    return true;
}

}  // namespace

void outer_restart(int (*reader)()) {
    // Closes sources one after another until close_source reports none is left; an unbound slot
    // closes nothing.
    while (slots.close_source && slots.close_source()) {
    }
    vm().READ_WA = reader;
    vm().FREAD_WA = read_next_line;
    // Both counts restart at 0, so the next outer call is again the outermost one (outer_level 1).
    vm().nest = vm().outer_level = 0;
    vm().unwind = UNWIND_NONE;
    vm().QUIT = vm().ABORT = 0;
    vm().IP = 0;
}

void interpret_word() {
    // A found entry is run through its code field with WA pointing at it; any other word goes to
    // convert_number, which reports and aborts on failure itself.
    if (Addr e = find_parsed()) {
        vm().WA = e;
        run_code(uint32_t(ld(e + CFA)));
    } else {
        int32_t v;
        if (convert_number(da::PAD, &v)) pushsp(v);
    }
}

// ---- start-up ------------------------------------------------------------------

void machine_init() {
    // An empty string from check_codes means no fault was found.
    std::string fault = check_codes();
    if (!fault.empty()) {
        std::fprintf(stderr, "vweaver: %s\n", fault.c_str());
        vw_exit(1);
    }
    std::strcpy(autoload(), DEFAULT_AUTOLOAD);
    platform_set_interrupt(on_interrupt);
    command_line() = CommandLine();
    // The heap takes everything from the end of the data area to the end of the arena.
    heap_init(da::HEAP_START, ARENA_SIZE);
    // Each mode text is one letter and its zero, 2 bytes, which fits the 2-byte gap between the
    // MODE_ addresses.
    arena_put_cstr(da::MODE_R, "r", 2);
    arena_put_cstr(da::MODE_W, "w", 2);
    arena_put_cstr(da::MODE_A, "a", 2);
    arena_put_cstr(da::MODE_B, "b", 2);
}

void oi_init() {
    // The started flag makes start-up run once; outer tests the same flag, so calling outer
    // directly still starts the machine.
    if (!vm().started) {
        vm().started = 1;
        startup();
        show_core();
    }
    outer();
}

void startup() {
    cold();
    // The start-up script is opened only when its name is not empty and the slot is bound.
    if (autoload()[0] && slots.open_startup_file) slots.open_startup_file();
}

void show_core() { out_printf("Core: %lu\n", (unsigned long)heap_free_bytes()); }

void cold() {
    st(da::LEFT_MARGIN, 1);
    st(da::RIGHT_MARGIN, 80);
    vm().ABORT_FLAG = 0;
    clear_quit();
    // The root entry, named "Name0", has a colon code field and zero parameter and link fields;
    // DP0 and DP both start from it, so the built-in words made below are added after it.
    Addr root = heap_alloc_or_exit(ENTRY_SIZE, BlockKind::Entry, "cold");
    vm().Name0 = CreateNFA("Name0");
    st(root + NFA, int32_t(vm().Name0));
    st(root + CFA, C_do_colon);
    st(root + PFA, 0);
    st(root + LFA, 0);
    vm().DP0 = vm().DP = root;
    index_reset();
    builtins_reset();
    vm().tib_len = 0;
    st(da::IN, 0);
    vm().SP = vm().RS = 0;
    vm().STATE = 0;
    app_words_recheck();   // a new dictionary has none of the application's words
    // Forgetting the recorded sources follows the new dictionary, and the vectors are set before
    // make_prims adds the primitives.
    if (slots.forget_sources) slots.forget_sources();
    st(da::BASE, 10);
    init_vects();
    make_prims();
    prompt();
}

void warm() {
    vm().tib_len = 0;
    st(da::IN, 0);
    vm().SP = vm().RS = 0;
    vm().STATE = 0;
    clear_quit();
}

// ---- the outer interpreter ------------------------------------------------------

void outer() {
    if (!vm().started) {
        vm().started = 1;
        startup();
    }
    // nest_enter refuses past MAX_NEST or during an unwind, and then the interpreter returns
    // without reading anything.
    if (!nest_enter()) return;
    ++vm().outer_level;
    // Words run from here have no list around them.
    Addr saved_ip = vm().IP;
    vm().IP = 0;
    clear_quit();
    while (!vm().QUIT) {
        // Each pass of the outer loop starts from a warm start, so an abort drops the rest of the
        // line and both stacks.
        warm();
        do {
            bool parsed = parse_word(' ') != 0;
            if (parsed) interpret_word();
            report_noted();
            // parse_word gives 0 only when QUIT stopped a refill, so a failed parse also ends the
            // outer loop.
            if (take_unwind() || !parsed) break;
            // A QUIT left by a nested interpreter ends this one too, before
            // it would read (and lose) another line.
        } while (!vm().ABORT && !vm().QUIT);
        // ABORT is cleared here so that the next pass can read new input; QUIT is not cleared and
        // ends the loop.
        vm().ABORT = 0;
    }
    vm().IP = saved_ip;
    --vm().outer_level;
    nest_leave();
}
