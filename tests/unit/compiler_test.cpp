// Tests of the compiler: list layouts, the run-time words, control
// structures and their misuse, defining words and string literals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "core/dict.h"
#include "core/machine.h"
#include "unit/support.h"

namespace {

// The cells of a colon definition's list, up to and including the terminator.
std::vector<int32_t> list_of(const char* name) {
    std::vector<int32_t> cells;
    Addr list = Addr(ld(entry_of(name) + PFA));
    if (!list) return cells;
    for (Addr a = list;; a += 4) {
        cells.push_back(ld(a));
        if (ld(a) == 0) break;
    }
    return cells;
}

// Gives the entry address as a signed cell, so it compares directly with the int32_t cells that
// list_of returns.
int32_t E(const char* name) { return int32_t(entry_of(name)); }

class CompilerTest : public MachineTest {};

// Each branch offset counts cells from its own operand: 0bran's 4 in cell 1 lands on beta in cell
// 5, and branch's 2 in cell 4 lands on gamma in cell 6.
TEST_F(CompilerTest, IfElseThenCompilesToTheDocumentedCells) {
    interpret(": alpha ; : beta ; : gamma ;");
    interpret(": x if alpha else beta then gamma ;");
    EXPECT_EQ(list_of("x"), (Cells{int32_t(compiler().ZERO_BRAN_WA), 4, E("alpha"), int32_t(compiler().BRANCH_WA), 2,
                                   E("beta"), E("gamma"), 0}));
    // t runs twice. On 0 it takes the else path and leaves 2; on 5 it takes the if path and leaves
    // 1, so the stack reads 2, 1.
    interpret(": t if 1 else 2 then ; 0 t 5 t");
    EXPECT_EQ(stack(), (Cells{2, 1}));
}

// 5 compiles as LIT and its operand, while 0 is found as a word of its own; loop's -3 in cell 7
// goes back to i in cell 4, the first cell of the body.
TEST_F(CompilerTest, DoLoopCompilesToTheDocumentedCells) {
    interpret(": y 5 0 do i depth loop ;");
    EXPECT_EQ(list_of("y"), (Cells{int32_t(compiler().LIT_WA), 5, E("0"), int32_t(compiler().DO_WA), E("i"),
                                   E("depth"), int32_t(compiler().LOOP_WA), -3, 0}));
}

struct RunCase {
    const char* source;   // definitions and a call
    Cells stack;          // the parameter stack afterwards
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.source; }

// The expected stacks fix how +loop ends: stepping 4 from 0 with limit 10 leaves 0, 4, 8, 12, and
// stepping -1 from 10 with limit 1 leaves only 10. On an empty stack, depth leaves -1, as the
// "nothing depth" case shows.
const RunCase run_cases[] = {
    {": y 5 0 do i loop ; y", {0, 1, 2, 3, 4}},
    {": y 1 0 do i loop ; y", {0}},
    {": z 10 0 do i 4 +loop ; z", {0, 4, 8, 12}},
    {": z 1 10 do i -1 +loop ; z", {10}},
    {": nest 3 0 do 2 0 do j i loop loop ; nest", {0, 0, 0, 1, 1, 0, 1, 1, 2, 0, 2, 1}},
    {": show i ; : outer 3 0 do show loop ; outer", {0, 1, 2}},
    {": u begin until ; 1 0 0 u depth", {-1}},
    {": w begin while repeat ; 0 1 1 w depth", {-1}},
    {": r 7 >r 8 r@ r> ; r", {8, 7, 7}},
    {": m 5 0 do 9 >r i r> drop loop ; m", {4, 4, 4, 4, 4}},
    {": nothing ; nothing depth", {-1}},
    {": t [ 1 2 ] literal ; t", {1, 2}},
    {": e [ ' depth ] literal execute ; e", {-1}},
    {": q ['] depth ; q execute", {-1}},
    {": my-depth compile depth ; immediate : t my-depth ; t", {-1}},
    {": lit ; : n 7 ; n", {7}},
    // Run-time words named as the last element: they take the terminator as
    // their operand and the walk still ends inside the list.
    {": t lit ; : u 7 ; t", {0}},
    {": t 0bran ; : u 7 ; 1 t depth", {-1}},
    {": t 1 0 do_do do_loop ; : u 7 ; t depth", {-1}},
    {": a ascii A ; a ascii B", {65, 66}},
    {"ascii \xc3\xa9 ascii ABC", {-61, 65}},
    {"1 ( 2 ) 3 \\ 4 5", {1, 3}},
    {": c ( x ) 6 ; c", {6}},
};

using CompilerRun = MachineCaseTest<RunCase>;

TEST_P(CompilerRun, LeavesTheExpectedStack) {
    const RunCase& c = GetParam();
    interpret(c.source);
    std::string out = take_output();
    EXPECT_EQ(stack(), c.stack) << c.source << "\n" << out;
    // RS back at 0 shows that do, >r and nested loops popped every return-stack cell they pushed.
    EXPECT_EQ(vm().RS, 0) << "every loop frame is gone";
}

INSTANTIATE_TEST_SUITE_P(Cases, CompilerRun, ::testing::ValuesIn(run_cases),
                         CaseNamedBy<&RunCase::source>());

}  // namespace

namespace {

// Misuse of the compiler: each case gives source text, a message that must
// appear, and whether the named word then has a list.
struct MisuseCase {
    const char* source;
    const char* message;
    const char* word;     // the definition in question
};

void PrintTo(const MisuseCase& c, std::ostream* os) { *os << c.source; }

// In the nosuchword case the message must echo the whole input line after the missing word's name.
const MisuseCase misuse_cases[] = {
    {": bad then ;", "then without matching if\n", "bad"},
    {": bad else ;", "else without matching if\n", "bad"},
    {": bad 1 0 do begin loop ;", "loop without matching do\n", "bad"},
    {": bad begin 1 0 do until ;", "until without matching begin\n", "bad"},
    {": bad begin repeat ;", "repeat without matching while\n", "bad"},
    {": bad if begin while repeat then +loop ;", "+loop without matching do\n", "bad"},
    {": bad if ;", "bad: control structure left open\n", "bad"},
    {": bad begin ;", "bad: control structure left open\n", "bad"},
    {": bad nosuchword ;", "nosuchword: Word Not Found in Line\n: bad nosuchword ;", "bad"},
    {": bad 1 0 do i ; : ok ;", "bad: control structure left open\n", "bad"},
};

using CompilerMisuse = MachineCaseTest<MisuseCase>;

TEST_P(CompilerMisuse, IsRefusedAndLeavesNoList) {
    const MisuseCase& c = GetParam();
    interpret(c.source);
    std::string out = take_output();
    EXPECT_NE(out.find(c.message), std::string::npos) << c.source << "\n" << out;
    // A refused definition leaves compiling mode and sets ABORT.
    EXPECT_EQ(vm().STATE, 0);
    EXPECT_EQ(vm().ABORT, 1);
    Addr e = entry_of(c.word);
    ASSERT_NE(e, 0u) << "the abandoned entry stays";
    EXPECT_EQ(ld(e + PFA), 0) << "without a list";
    // ABORT and SP are reset before the name is run. Its entry has PFA 0, so running it must leave
    // the stack empty.
    vm().ABORT = 0;
    vm().SP = 0;
    interpret(c.word);   // runs as an empty definition
    EXPECT_EQ(vm().SP, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompilerMisuse, ::testing::ValuesIn(misuse_cases),
                         CaseNamedBy<&MisuseCase::source>());

class CompilerEdges : public MachineTest {};

TEST_F(CompilerEdges, ResolvingWordsAtThePromptAreRefused) {
    interpret("then");
    EXPECT_NE(take_output().find("then without matching if"), std::string::npos);
    // ABORT, set by the first refusal, is cleared before the next line is interpreted.
    vm().ABORT = 0;
    interpret("begin loop");
    EXPECT_NE(take_output().find("loop without matching do"), std::string::npos);
}

// Each 1 compiles to one cell, so 99 of them plus the terminator make 100 cells. Adding the 2
// makes one cell too many, and long is left without a list.
TEST_F(CompilerEdges, DefinitionsHoldAtMost99Cells) {
    std::string body;
    for (int i = 0; i < 99; ++i) body += " 1";
    interpret(": ok" + body + " ;");
    EXPECT_EQ(list_of("ok").size(), 100u);
    EXPECT_EQ(take_output(), "");
    interpret(": long" + body + " 2 ;");
    EXPECT_NE(take_output().find("Definition too long. \n"), std::string::npos);
    EXPECT_EQ(ld(entry_of("long") + PFA), 0);
}

TEST_F(CompilerEdges, BrokenLoopsRunOncePassAndFreeTheirFrame) {
    interpret(": d do i loop ; 5 d");
    EXPECT_NE(take_output().find("Stack is empty; loops require a count\n"), std::string::npos);
    EXPECT_EQ(stack(), (Cells{5})) << "the body ran once with the start as index";
    EXPECT_EQ(vm().RS, 0);
    vm().ABORT = 0;
    vm().SP = 0;
    // A start equal to the limit gets "Loop arg must be > 0". A negative limit with +loop gets the
    // same message, and in each case the frame must still be popped.
    interpret(": d2 0 0 do i loop ; d2");
    EXPECT_NE(take_output().find("Loop arg must be > 0\n"), std::string::npos);
    EXPECT_EQ(vm().RS, 0);
    vm().ABORT = 0;
    vm().SP = 0;
    interpret(": d3 -5 0 do i 2 +loop ; d3");
    EXPECT_NE(take_output().find("Loop arg must be > 0\n"), std::string::npos);
    EXPECT_EQ(vm().RS, 0);
}

TEST_F(CompilerEdges, RunTimeWordsAtThePromptTouchNothing) {
    // The numbers stand just before 0bran, abort_quote and plus_loop, so each is consumed as an
    // operand; only depth's -1 stays, and nothing is printed.
    interpret("7 lit branch 0bran quote .quote 1 abort_quote do_loop 2 plus_loop depth");
    EXPECT_EQ(take_output(), "");
    EXPECT_EQ(stack(), (Cells{-1})) << "0bran, abort_quote and plus_loop took their operands";
    EXPECT_EQ(vm().RS, 0);
}

TEST_F(CompilerEdges, ShallowReturnStackReadsNothingOutside) {
    interpret("i j k r@ depth");
    std::string out = take_output();
    EXPECT_NE(out.find("I: DO LOOP NOT NESTED ENOUGH"), std::string::npos);
    EXPECT_NE(out.find("J: DO LOOP NOT NESTED ENOUGH"), std::string::npos);
    EXPECT_NE(out.find("K: DO LOOP NOT NESTED ENOUGH"), std::string::npos);
    EXPECT_NE(out.find("R Stack underflow."), std::string::npos);
    // i, j and k only print their messages and push nothing, so the two cells come from r@ and
    // depth.
    EXPECT_EQ(vm().SP, 2) << "r@ pushed the bottom slot, then depth";
}

// The block is a counted string: a length byte, then the text with a zero after it, which lets the
// std::string read end at "abc".
TEST_F(CompilerEdges, StringLiteralsBuildStringBlocks) {
    interpret(": s \" abc\" ; s");
    Addr block = Addr(popsp());
    EXPECT_EQ(ldb(block), 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(ptr(block + 1))), "abc");
    interpret(": sp .\"    x\" ; sp");
    EXPECT_EQ(take_output(), "   x") << "the first blank separates, the others belong to the text";
    interpret(": chk abort\" failed\" ; 1 chk 0 chk");
    EXPECT_EQ(take_output(), "failed");
    interpret(": e .\" \" ;");
    EXPECT_EQ(vm().STATE, 1) << "the text is a blank and the semicolon: still compiling";
    interpret(";");
    // .( prints its text at once, while { } copies its text to HERE_HERE as a zero-ended string.
    interpret(".( compiling...) { some text}");
    EXPECT_EQ(take_output(), "compiling...");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(ptr(da::HERE_HERE))), "some text");
}

// Values pop off in reverse order, so neg comes off first and v last.
TEST_F(CompilerEdges, DefiningWordsMakeTheirEntries) {
    interpret("variable v create c0 7 constant seven 80 string s -5 string neg");
    EXPECT_EQ(ld(entry_of("v") + CFA), int32_t(C_do_variable));
    interpret("v c0 seven s neg");
    Addr neg = Addr(popsp()), s = Addr(popsp());
    EXPECT_EQ(popsp(), 7);
    Addr c0 = Addr(popsp()), v = Addr(popsp());
    EXPECT_EQ(v, entry_of("v") + PFA) << "a variable's cell is its own PFA";
    EXPECT_EQ(c0, entry_of("c0") + PFA);
    // A string's block begins with its size cell, and the content after it is zero.
    EXPECT_EQ(ld(s), 80);
    EXPECT_EQ(ld(s + 4), 0);
    EXPECT_EQ(ld(neg), 0) << "a negative size counts as 0";
    EXPECT_TRUE(heap_is_block(s, BlockKind::Data));
    interpret(": x ; 10 allot x");
    EXPECT_EQ(ld(Addr(popsp())), 10);
    // <builds and does> each print Not Implemented. Of the two here calls, the top one is checked
    // to be HERE_HERE.
    interpret("<builds does> here here");
    EXPECT_EQ(take_output(), "Not Implemented.\nNot Implemented.");
    EXPECT_EQ(popsp(), int32_t(da::HERE_HERE));
}

// forget sq removes sq and every word defined after it. Its list, the 100-byte buf block and t's
// list go back to the heap. The literal's block, a length byte plus four characters plus a zero, 6
// bytes rounded up to 8, does not.
TEST_F(CompilerEdges, ForgetReleasesListsAndBlocks) {
    uint32_t before = heap_free_bytes();
    interpret(": sq 1 2 ; 100 string buf : t \" text\" ;");
    interpret("forget sq");
    // String literal blocks are never released.
    EXPECT_EQ(heap_free_bytes(), before - 8);
}

// r calls itself without end. The nesting is stopped, unwind records UNWIND_DEPTH, and nest
// returns to 0 as each level unwinds.
TEST_F(CompilerEdges, EndlessRecursionIsStopped) {
    interpret(": r r ; r");
    EXPECT_EQ(vm().unwind, UNWIND_DEPTH) << "the outermost interpreter reports it";
    EXPECT_EQ(vm().nest, 0) << "every level unwound";
    // unwind stays set after the report, so it is cleared here.
    vm().unwind = 0;
}

}  // namespace
