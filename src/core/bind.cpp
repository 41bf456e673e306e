// bind.cpp - the interpreter core's words: one row per word (registry.h).
#include "core/app_words.h"
#include "core/dict.h"
#include "core/start.h"
#include "core/hot.h"
#include "core/inner.h"
#include "core/machine.h"
#include "core/outer.h"
#include "core/parser.h"
#include "core/registry.h"

namespace {

void zero() { hot::push(vm_regs(), 0); }    ///< "0" ( -- 0 ): pushes 0.
void one() { hot::push(vm_regs(), 1); }     ///< "1" ( -- 1 ): pushes 1.
void two() { hot::push(vm_regs(), 2); }     ///< "2" ( -- 2 ): pushes 2.
void three() { hot::push(vm_regs(), 3); }   ///< "3" ( -- 3 ): pushes 3.

// Each row gives a word's name, its code number and its routine; the number is what code fields
// and scripts store, so once given it must never change, and it must not be given again elsewhere.
// The first row has no name: it binds do_colon to C_do_colon, the code field of colon definitions.
const WordRow core_words[] = {
    {nullptr, C_do_colon, do_colon},
    // the dictionary
    {"forget", 23, forget},
    {"-find", 75, minus_find},
    {"immediate", 79, immediate},
    {"words", 80, words},
    {"dword", 88, dword},
    {"vword", 89, vword},
    {"'", 90, tick},
    {"smudge", 139, do_smudge},
    {"fence", 230, fence},
    // the interpreters and start-up
    {"<outer>", 32, outer},
    {"execute", 43, execute},
    {"exit", 144, f_exit},
    {"word", 77, word},
    {"cold", 78, cold},
    {"abort", 85, abort_F},
    {"bye", 87, bye},
    {"pad", 91, pad},
    {">in", 92, to_in},
    {"tib", 93, tib},
    {"#tib", 94, num_tib},
    // the parameter stack
    {"drop", C_drop, drop},
    {".s", 96, dot_s},
    {"depth", 97, depth},
    {"0", C_zero, zero},
    {"1", C_one, one},
    {"2", C_two, two},
    {"3", C_three, three},
};

}  // namespace

// Hands the whole core_words table to add_words at once, in the order written; the entries it
// makes follow that order.
void install_core() {
    add_words(core_words);
}
