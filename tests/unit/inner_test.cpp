// Tests of the inner interpreter: the words it runs in line do exactly what
// their routines do, and colon definitions nest, unwind and keep the bound
// without native recursion.
#include <gtest/gtest.h>

#include <string>

#include "core/codes.h"
#include "core/inner.h"
#include "core/state.h"
#include "unit/support.h"

namespace {

// Everything a script can see after it ran.
struct Outcome {
    std::string output;
    Cells stack, rstack;
    int32_t abort_flag, nest, unwind;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "output \"" << o.output << "\" stack";
    for (int32_t c : o.stack) *os << ' ' << c;
    *os << " rstack";
    for (int32_t c : o.rstack) *os << ' ' << c;
    *os << " abort_flag " << o.abort_flag << " nest " << o.nest << " unwind " << o.unwind;
}

Outcome run_fresh(const std::string& script, InnerMode mode) {
    boot_machine();
    inner_set_mode(mode);
    interpret(script);
    inner_set_mode(InnerMode::decoded);
    Outcome o{take_output(), stack(), {}, vm.ABORT_FLAG, vm.nest, vm.unwind};
    for (int32_t i = 0; i < vm.RS; ++i) o.rstack.push_back(ld(rs_slot(i)));
    vm.unwind = 0;
    return o;
}

struct Script {
    const char* text;
};

void PrintTo(const Script& s, std::ostream* os) { *os << s.text; }

class InLineWords : public ::testing::TestWithParam<Script> {};

// Each script runs from decoded lists, plainly with the words of hot.h in
// line, and plainly with every word through the routine table; the three
// must agree in everything.
TEST_P(InLineWords, RunAsTheirRoutinesDo) {
    Outcome routines = run_fresh(GetParam().text, InnerMode::routines);
    EXPECT_EQ(run_fresh(GetParam().text, InnerMode::in_line), routines);
    EXPECT_EQ(run_fresh(GetParam().text, InnerMode::decoded), routines);
}

const Script scripts[] = {
    // arithmetic, comparisons and logic, wrapping at 32 bits
    {": t 2147483647 1 + -2147483648 1 - 65536 65536 * 7 1+ 7 1- 7 2+ 7 2- ; t"},
    {": t -1 0 < -1 0 > 3 3 = 0 0= 5 0= -4 0< 4 0> -4 0> ; t"},
    {": t 12 10 and 12 10 or 12 10 xor 0 not ; t"},
    // each of them short of operands: the pops report and take the bottom slot
    {": t + ; 9 drop t"},
    {": t - ; t"},
    {": t * ; 3 t"},
    {": t 1+ ; t"},
    {": t < ; t"},
    {": t 0= ; t"},
    {": t not ; t"},
    // the stack words, with and without enough cells
    {": t 1 2 3 rot swap over dup drop ?dup 0 ?dup ; t"},
    {": t dup ; t"},
    {": t ?dup ; t"},
    {": t swap ; 1 t"},
    {": t over ; 1 t"},
    {": t over ; t"},
    {": t rot ; 1 2 t"},
    {": t drop drop ; 5 t"},
    {": t 0 1 2 3 ; t"},
    // a full stack: the push replaces the top
    {": fill 64 0 do i loop ; : t fill 99 ; t"},
    {": fill 63 0 do i loop ; : t fill over dup 3 ; t"},
    // memory: good addresses, and addresses outside the arena
    {"variable v : t 5 v ! v @ 3 v +! v @ 65 v c! v c@ 200 v c! v c@ ; t"},
    {": t 4 @ 99 ; t"},
    {": t 7 4 ! 99 ; t"},
    {": t 1 16777215 ! ; t"},
    {": t 16777215 c@ -1 c@ ; t"},
    {": t 1 -1 +! ; t"},
    {": t @ ; t"},
    // data code fields
    {"variable v 7 constant c 10 string s : t v c s @ ; t"},
    // literals, branches and loops
    {": t 65536 if 1 else 2 then 0 if 3 else 4 then ; t"},
    {": t 10 0 do i 4 +loop 1 10 do i -1 +loop ; t"},
    {": t 3 0 do 2 0 do j i loop loop ; t"},
    {": t begin dup 1- dup 0= until ; 5 t"},
    // loop words on a frame the body took away, and indices without a loop
    {": t 3 0 do r> r> drop drop loop 7 ; t"},
    {": t 3 0 do r> r> drop drop 1 +loop 7 ; t"},
    {": t i j 5 ; t"},
    {": t 1 0 do j loop ; t"},
    // the return stack: transfers, an empty one, a full one
    {": t 1 >r 2 >r r@ r> r> ; t"},
    {": t r> r@ ; t"},
    {": t 40 0 do i >r loop 9 ; t"},
    // calls: nesting, returns, and words that are no in-line words between them
    {": a 1 ; : b a 2 a ; : c b depth b ; c"},
    {": e ; : t e e 5 ; t"},
    {": c 7 . ; : b ['] c execute 8 ; : a b b ; a"},
    // bye and abort in nested definitions: bye stops every level
    {": c 1 bye 2 ; : b c 3 ; : a b 4 ; a"},
    {": c 1 bye 2 ; : b ['] c execute 3 ; : a b 4 ; a"},
    {": c 1 abort 2 ; : b c 3 ; : a b 4 ; a"},
    // the nesting bound: 2000 levels run, one more unwinds them all
    {": r dup if 1- r then ; 1999 r"},
    {": r dup if 1- r then ; 2000 r"},
    {": r r ; r"},
    {": r ['] r execute ; r"},
    // a code number that no routine has
    {": t 1 ; 12345 ' t ! : u t 5 ; u"},
};

INSTANTIATE_TEST_SUITE_P(Inner, InLineWords, ::testing::ValuesIn(scripts),
                         CaseNamedBy<&Script::text>());

class InnerTest : public MachineTest {};

TEST_F(InnerTest, NestedCallsLeaveIpAndTheNestingCountAsTheyFoundThem) {
    interpret(": c 1 ; : b c c ; : a b b ;");
    vm.IP = 1234;
    interpret("a");
    EXPECT_EQ(stack(), (Cells{1, 1, 1, 1}));
    EXPECT_EQ(vm.IP, 1234u);
    EXPECT_EQ(vm.nest, 0);
    interpret(": r dup if 1- r then ; 1999 r");
    EXPECT_EQ(vm.nest, 0);
    EXPECT_EQ(vm.unwind, UNWIND_NONE) << "2000 levels are allowed";
    interpret(": d 1 d ; d");
    EXPECT_EQ(vm.unwind, UNWIND_DEPTH);
    EXPECT_EQ(vm.nest, 0) << "every level unwound";
    EXPECT_EQ(vm.IP, 1234u);
    vm.unwind = 0;
}

TEST_F(InnerTest, ListCellsAndCodeFieldsAreReadEachTimeTheyRun) {
    // A script patches a list and a code field between runs: the loop runs
    // what is there now, never what it decoded before.
    interpret(": one 1 ; : two 2 ; : t one ; t");
    interpret("' two ' t 4 + @ ! t");   // t's list now holds two
    interpret("3 ' two ! t");           // two is now a constant (code 3): its PFA, the list
    EXPECT_EQ(stack(), (Cells{1, 2, int32_t(ld(entry_of("two") + PFA))}));
}

}  // namespace
