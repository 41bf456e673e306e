// routines.cpp - the code-number table.
#include "core/routines.h"

#include "core/machine.h"

// A code field or vector that holds no routine: refuse it.
void bad_code() {
    error_msg("Invalid code field");
    abort_F();
}

std::array<Routine, CODE_SLOTS> routines = [] {
    std::array<Routine, CODE_SLOTS> table;
    table.fill(bad_code);
    return table;
}();

bool is_bound(uint32_t c) { return c > 0 && c < CODE_SLOTS && routines[c] != bad_code; }
