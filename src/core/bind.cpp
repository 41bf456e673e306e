// bind.cpp - the interpreter core's routines.
#include "core/dict.h"
#include "core/inner.h"
#include "core/outer.h"
#include "core/routines.h"
#include "core/state.h"

namespace {
void zero() { pushsp(0); }
void one() { pushsp(1); }
void two() { pushsp(2); }
void three() { pushsp(3); }
}  // namespace

void bind_core() {
    bind(C_do_colon, do_colon);
    bind(C_forget, forget);
    bind(C_outer, outer);
    bind(C_execute, execute);
    bind(C_minus_find, minus_find);
    bind(C_drop, drop);
    bind(C_word, word);
    bind(C_cold, cold);
    bind(C_immediate, immediate);
    bind(C_words, words);
    bind(C_zero, zero);
    bind(C_one, one);
    bind(C_two, two);
    bind(C_three, three);
    bind(C_abort_F, abort_F);
    bind(C_bye, bye);
    bind(C_dword, dword);
    bind(C_vword, vword);
    bind(C_tick, tick);
    bind(C_pad, pad);
    bind(C_to_in, to_in);
    bind(C_tib, tib);
    bind(C_num_tib, num_tib);
    bind(C_dot_s, dot_s);
    bind(C_depth, depth);
    bind(C_do_smudge, do_smudge);
    bind(C_f_exit, f_exit);
    bind(C_fence, fence);
}
