// vectors.cpp - the words that call through the output vectors.
//
// Each word does nothing but run the routine its vector holds; the operands
// stay on the parameter stack for that routine.
#include <cstdio>

#include "core/dict.h"
#include "core/inner.h"
#include "core/machine.h"
#include "core/routines.h"
#include "display/display.h"

namespace {
const char* const vector_names[VECTOR_COUNT] = {
    "next_line_vect", "key_vect",   "cls_vect",       "bold_off_vect", "bold_on_vect",
    "wherey_vect",    "wherex_vect", "gotoxy_vect",   "prints_vect",   "dot_vect",
    "type_vect",      "dot_quote_vect", "center_vect", "display_vect", "verbatim_vect"};
}  // namespace

// A vector may hold its own word's code or entry: each call is one level of
// nesting, so such a vector ends at the nesting bound.
void run_vector(Vector v) {
    uint32_t c = uint32_t(ld(vect_addr(v)));
    if (is_bound(c)) {
        run_nested(c);
    } else if (is_entry(c)) {
        // A word stored in place of a routine: run it with its own entry,
        // so that a colon definition finds its own list.
        run_word(c);
    } else {
        char msg[64];
        std::snprintf(msg, sizeof msg, "%s holds no routine", vector_names[v]);
        error_msg(msg);
        abort_F();
    }
}

void exec_cls() { run_vector(cls_vect); }
void exec_key() { run_vector(key_vect); }
void exec_type() { run_vector(type_vect); }
void exec_bold_on() { run_vector(bold_on_vect); }
void exec_bold_off() { run_vector(bold_off_vect); }
void exec_verbatim() { run_vector(verbatim_vect); }
void exec_display() { run_vector(display_vect); }
void exec_center() { run_vector(center_vect); }
void exec_gotoxy() { run_vector(gotoxy_vect); }
void exec_next_line() { run_vector(next_line_vect); }

void type_vector() { pushsp_A(vect_addr(type_vect)); }
