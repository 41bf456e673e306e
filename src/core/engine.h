// engine.h - the engine: one object that holds everything a running engine
// keeps, and the one pointer through which its routines reach it.
//
// An Engine is the platform's part (the arena, the write marks, the heap's
// books: platform/arena.h), the machine's registers, whether the script is
// only checked, and one part per module that keeps a record (parts.h). It
// is made and ended as a whole: engine_new makes every part registered,
// engine_delete drops them all, and nothing of it outlives it. The engine a
// thread runs is `current_engine`; whoever enters the engine (the program,
// a test, a host through the library) sets it with engine_enter, and the
// inner interpreter keeps its arena's base in a register.
#pragma once
#include <csignal>
#include <cstdint>

#include "core/parts.h"
#include "platform/arena.h"

/** Core's registers that live outside the arena (each subsystem keeps its own in its own record). */
struct Machine {
    int32_t SP = 0;            // cells on the parameter stack
    int32_t RS = 0;            // cells on the return stack
    Addr WA = 0;               // entry being executed / found
    Addr IP = 0;               // next element of the list being walked
    Addr DP = 0;               // newest entry
    Addr DP0 = 0;              // root entry
    Addr Name0 = 0;            // root entry's name record
    int32_t STATE = 0;         // 0 interpreting, 1 compiling
    int32_t tib_len = 0;       // characters in tib
    volatile sig_atomic_t QUIT = 0;
    int32_t ABORT = 0;
    int32_t ABORT_FLAG = 0;
    // Why QUIT is being raised besides bye: a pending unwind (interrupt or
    // nesting bound) that the outermost interpreter turns into an abort.
    volatile sig_atomic_t unwind = 0;
    int32_t nest = 0;          // active nested interpreter calls (do_colon, outer, compile loops)
    int32_t outer_level = 0;   // active outer interpreters
    int32_t started = 0;
    int (*READ_WA)() = nullptr;    // reader of the current source
    void (*FREAD_WA)() = nullptr;  // refill that word calls
    int (*KEYBOARD_WA)() = nullptr;   // reader of the source below every file; null: the keyboard (read_stdin)
};


/** One engine: the platform's part, the machine's registers and the modules' parts. */
struct Engine : EngineBase {
    Machine vm;
    /**
     * True while an application's script is only checked (vweaver --check):
     * the words that act on the world do nothing (sviewer shows no document,
     * seal writes no file, bye ends nothing, so the script is read to its
     * end); its host (platform/host.h) takes keys, commands and file writes.
     * An engine reset keeps it.
     */
    bool checking = false;
};

/** The engine the calling thread runs. */
VW_INLINE Engine& engine() { return *static_cast<Engine*>(current_engine); }
/** The current engine's machine registers. */
VW_INLINE Machine& vm() { return engine().vm; }

/**
 * Makes an engine: its memory from the system (zeroed, page-aligned), the
 * heap empty, the registers at their start values, every registered part
 * made. Returns null when the system has no memory for it. It does not
 * become current.
 */
Engine* engine_new();
/** Ends engine e: drops its parts (the last made first) and hands its memory back. Null is ignored. */
void engine_delete(Engine* e);
/** Makes e the engine of the calling thread (null: none). */
inline void engine_enter(Engine* e) { current_engine = e; }
