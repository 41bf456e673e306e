// routines.cpp - the code-number table.
#include "core/routines.h"

#include "core/state.h"
#include "core/outer.h"

Routine routines[CODE_COUNT + 1];

namespace {

const char* const names[] = {
    "none",
#define VW_CODE_NAME(name) #name,
    VW_CODES(VW_CODE_NAME)
#undef VW_CODE_NAME
};

// A code field or vector that holds no routine: refuse it.
void bad_code() {
    error_msg("Invalid code field");
    abort_F();
}

}  // namespace

const char* code_name(uint32_t c) { return c < CODE_COUNT ? names[c] : "invalid"; }

void bind(Code c, Routine r) { routines[c] = r ? r : bad_code; }

bool is_bound(uint32_t c) { return c > 0 && c < CODE_COUNT && routines[c] != bad_code; }

void bind_all_routines() {
    for (auto& r : routines) r = bad_code;
    bind_core();
    bind_compiler();
    bind_words();
    bind_io();
    bind_display();
    bind_viewer();
}
