// routines.h - the table of native routines behind the code numbers.
//
// Running a code number is one indexed call. Slot 0, and every slot that no
// row of a word table binds (reserved codes included), holds `bad_code`,
// which refuses the number; numbers beyond the table run slot 0.
#pragma once
#include <array>

#include "core/codes.h"

using Routine = void (*)();

/** The table: one slot per code number; filled by add_words (registry.h). */
extern std::array<Routine, CODE_SLOTS> routines;

/** Runs the routine of code number c. */
inline void run_code(uint32_t c) { routines[c < CODE_SLOTS ? c : 0](); }

/** The routine of every unbound code: "Invalid code field" on the console, then the abort. */
void bad_code();
/** True when code c has a routine of its own. */
bool is_bound(uint32_t c);
