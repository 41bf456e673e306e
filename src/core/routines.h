// routines.h - the table of native routines behind the code numbers.
//
// Running a code number is one indexed call. Numbers that are not bound to a
// routine (0, numbers beyond the table, routines not built in) run
// `bad_code`, which refuses them with a message and an abort.
#pragma once
#include "core/codes.h"

using Routine = void (*)();

/** The table: one slot per code number, plus the refusal slot at CODE_COUNT. */
extern Routine routines[CODE_COUNT + 1];

/** Runs the routine of code number c. */
inline void run_code(uint32_t c) { routines[c < CODE_COUNT ? c : CODE_COUNT](); }

/** Binds routine r to code c. */
void bind(Code c, Routine r);
/** True when code c has a routine of its own. */
bool is_bound(uint32_t c);
/** Fills the table: every subsystem binds its routines. Called once at start. */
void bind_all_routines();

// Each subsystem binds the routines it implements.
void bind_core();
void bind_compiler();
void bind_words();
void bind_io();
void bind_display();
void bind_viewer();
