// Tests of the inner interpreter: the words it runs in line do exactly what
// their routines do, and colon definitions nest, unwind and keep the bound
// without native recursion.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/codes.h"
#include "core/dict.h"
#include "core/inner.h"
#include "core/quick.h"
#include "core/machine.h"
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

Outcome run_fresh(const std::vector<std::string>& lines, InnerMode mode) {
    boot_machine();
    inner_set_mode(mode);
    for (const std::string& line : lines) interpret(line);
    inner_set_mode(InnerMode::decoded);
    Outcome o{take_output(), stack(), {}, vm().ABORT_FLAG, vm().nest, vm().unwind};
    for (int32_t i = 0; i < vm().RS; ++i) o.rstack.push_back(ld(rs_slot(i)));
    vm().unwind = 0;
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
    Outcome routines = run_fresh({GetParam().text}, InnerMode::routines);
    EXPECT_EQ(run_fresh({GetParam().text}, InnerMode::in_line), routines);
    EXPECT_EQ(run_fresh({GetParam().text}, InnerMode::decoded), routines);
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
    // lists and code fields rewritten while they run, by a store in the list
    // itself, by a word it calls, and under a caller waiting for a return
    {": one 1 ; : two 2 ; variable l : t ['] two l @ 32 + ! one one ; ' t 4 + @ l ! t"},
    {": one 1 ; : two 2 ; variable l : p ['] two l @ 4 + ! ; : t p one ; ' t 4 + @ l ! t"},
    {": one 1 ; : two 2 ; variable l : p ['] two l @ 8 + ! ; : t one p one ; ' t 4 + @ l ! t"},
    {": u 1 ; : p 3 ['] u ! ; : t u p u ; t"},
    // ... and between runs: a callee's list, a literal inside a sequence
    // decoded as one instruction, a branch's offset (to a cell inside it)
    {": a 1 ; : b 2 ; : t a ; t ' b 4 + @ ' a 4 + ! t"},
    {": t dup 1 > if 5 then ; -1 t ' t 4 + @ 8 + -5 swap ! -1 t"},
    {": t 0 if 2 else 3 then ; t 2 ' t 4 + @ 8 + ! t"},
    // ... the last cell of a list decoded before the heap changed and other
    // lists were decoded
    {": a 1 ; : b 2 ; : t a b ; t variable x : u b a ; u ' a ' t 4 + @ 4 + ! t u"},
    // lists forgotten and their blocks made again
    {": a 1 ; : t a ; t forget t forget a : b 2 ; : u b ; u"},
    // a list rewritten on every pass of a loop that calls it
    {": one 1 ; variable l : u 2 ; ' u 4 + @ l ! : t 5000 0 do ['] one l @ ! u drop loop u ; t"},
};

INSTANTIATE_TEST_SUITE_P(Inner, InLineWords, ::testing::ValuesIn(scripts),
                         CaseNamedBy<&Script::text>());

// ---- every instruction of decoded code, at the edges of both stacks ------------------

// An instruction of decoded code and the words it stands for.
struct Instruction {
    const char* name;
    std::vector<QuickOp> words;
};

void PrintTo(const Instruction& i, std::ostream* os) { *os << i.name; }

const Instruction instructions[] = {
#define ONE(name) {#name, {Q_##name}},
#define ONE_BODY(code, name) ONE(name)
#define SUPER(name, words) {#name, {QUICK_EACH(QUICK_OP_OF, words)}},
    QUICK_WORDS(ONE) QUICK_SIMPLE(ONE_BODY) QUICK_STORES(ONE_BODY) QUICK_SUPER(SUPER)
#undef ONE
#undef ONE_BODY
#undef SUPER
};

// The source text of a word: v is a variable, c a constant holding v's address.
std::string word_text(QuickOp op) {
    uint32_t code = 0;
    switch (op) {
    case Q_lit: return "[ v ] literal";
    case Q_variable: return "v";
    case Q_constant: return "c";
#define CODE_OF(c, name) \
    case Q_##name:       \
        code = c;        \
        break;
        QUICK_SIMPLE(CODE_OF) QUICK_STORES(CODE_OF)
#undef CODE_OF
    default: return "?";
    }
    for (Addr e = vm().DP; e && ld(e + LFA); e = Addr(ld(e + LFA))) {
        char name[64];
        if (uint32_t(ld(e + CFA)) == code) return entry_name(e, name, sizeof name);
    }
    return "?";
}

// A definition body whose list holds the words in a row: a branch at the
// end becomes the control structure that compiles to it.
std::string body_of(const std::vector<QuickOp>& words) {
    std::string text;
    for (size_t k = 0; k + 1 < words.size(); ++k) text += word_text(words[k]) + " ";
    switch (words.back()) {
    case Q_zero_bran: return text + "if 5 then";
    case Q_branch: return "1 if " + text + "else 6 then";
    case Q_do_loop: return "3 0 do " + text + "loop";
    case Q_plus_loop: return "3 0 do " + text + "+loop";
    default: return text + word_text(words.back());
    }
}

bool has_any(const std::vector<QuickOp>& words, std::initializer_list<QuickOp> ops) {
    for (QuickOp op : words)
        for (QuickOp o : ops)
            if (op == o) return true;
    return false;
}

std::string cells(int n, const char* each) {
    std::string text;
    for (int k = 0; k < n; ++k) text += each;
    return text;
}

class EveryInstruction : public ::testing::TestWithParam<Instruction> {};

// Decoded code checks an instruction's stack needs once and runs its words
// without their own checks: at every depth where one of them would find a
// stack empty or full, it must still do exactly what plain code does.
TEST_P(EveryInstruction, RunsAsPlainCodeAtTheEdgesOfTheStacks) {
    const std::vector<QuickOp>& words = GetParam().words;
    boot_machine();
    // Each body with the depths of both stacks to run it at: up to full, but
    // with room for the arguments and frames of loops, which a full stack
    // would corrupt into loops that do not end.
    struct Run {
        std::string body;
        std::vector<int> rs, sp;
    };
    std::vector<int> all = {0, 1, 2, 3, 62, 63, 64}, room = {0, 1, 2, 3, 61, 62};
    std::string body = body_of(words);
    std::vector<Run> runs;
    if (has_any(words, {Q_do_loop, Q_plus_loop}))
        runs.push_back({body, {0, 28, 30}, room});
    else if (has_any(words, {Q_i, Q_j, Q_to_r, Q_r_from, Q_r_fetch}))
        runs.push_back({body, {0, 27, 31, 32}, all});
    else
        runs.push_back({body, {0}, all});
    // Indices inside loops too (words that move cells to or from the return
    // stack would take the frames away).
    if (has_any(words, {Q_i, Q_j}) && !has_any(words, {Q_to_r, Q_r_from}))
        runs.push_back({"2 0 do 2 0 do " + body + " loop loop", {0, 26, 28}, room});
    for (const Run& run : runs) {
        for (int rs : run.rs) {
            for (int sp : run.sp) {
                std::vector<std::string> lines = {"variable v v constant c : t " + run.body + " ;",
                                                  cells(rs, "9 >r "), cells(sp, "5 ") + "t"};
                EXPECT_EQ(run_fresh(lines, InnerMode::decoded), run_fresh(lines, InnerMode::in_line))
                    << run.body << " with " << sp << " cells and " << rs << " on the return stack";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Decoded, EveryInstruction, ::testing::ValuesIn(instructions),
                         CaseNamedBy<&Instruction::name>());

// ---- scan loops ---------------------------------------------------------------------

// A script that defines t with a scan loop and runs it, and the instruction
// the loop decodes into (Q_COUNT: it is no scan loop). s is "ab&cd ef".
struct ScanLoop {
    const char* name;
    std::string script;
    QuickOp op = Q_COUNT;
};

void PrintTo(const ScanLoop& c, std::ostream* os) { *os << c.script; }

std::string scan_t(const std::string& test) { return ": t begin dup c@ " + test + " while 1+ repeat ; "; }

const std::string ps_cells = std::to_string(da::PSTACK);

const ScanLoop scan_loops[] = {
    // each test stops at the first byte that fails it
    {"greater", scan_t("32 >") + "s t s -", Q_scan_greater},
    {"less", scan_t("99 <") + "s t s -", Q_scan_less},
    {"equal", scan_t("97 =") + "s t s -", Q_scan_equal},
    {"u_less", scan_t("99 u<") + "s t s -", Q_scan_u_less},
    {"u_greater", scan_t("37 u>") + "s t s -", Q_scan_u_greater},
    {"minus", scan_t("38 -") + "s t s -", Q_scan_minus},
    {"xor", scan_t("38 xor") + "s t s -", Q_scan_xor},
    {"not_equal", scan_t("32 = 0=") + "s t s -", Q_scan_not_equal},
    {"not_greater", scan_t("98 > 0=") + "s t s -", Q_scan_not_greater},
    {"not_less", scan_t("38 < 0=") + "s t s -", Q_scan_not_less},
    {"nonzero", scan_t("") + "s t s -", Q_scan_nonzero},
    {"zero", scan_t("0=") + "8 string z 0 8 z fill 1 z 5 + c! z t z -", Q_scan_zero},
    // c@ makes bytes above 127 negative; the scan starts at its first byte
    {"signed_bytes", scan_t("32 >") + "u t u -", Q_scan_greater},
    {"first_byte_fails", scan_t("32 >") + "s 5 + t s -", Q_scan_greater},
    // the loop amid other words: the exit leads on to the cell after it
    {"amid_words", ": t 1 s begin dup c@ 32 > while 1+ repeat 7 ; t", Q_scan_greater},
    // stacks that lack what the loop's words take or give: plain code's reports
    {"empty_stack", scan_t("32 >") + "t", Q_scan_greater},
    {"stack_of_61_then_the_address", scan_t("32 >") + cells(61, "5 ") + "s t", Q_scan_greater},
    {"stack_of_62_then_the_address", scan_t("32 >") + cells(62, "5 ") + "s t", Q_scan_greater},
    {"full_stack", scan_t("32 >") + cells(63, "5 ") + "s t", Q_scan_greater},
    // addresses c@ refuses: before the arena's first valid byte and past its
    // end, each with c@'s message and abort, at the byte plain code stops at
    {"from_the_null_region", scan_t("32 >") + "5 t", Q_scan_greater},
    {"into_the_arena_end", scan_t("1 <") + "0 16 16777200 fill 16777200 t", Q_scan_less},
    {"from_beyond_the_arena", scan_t("1 <") + "16777216 t", Q_scan_less},
    // the cells above the top hold what the last pass left there: its test's
    // 0 and literal (a drop shows the first, @ pushes over it)
    {"cells_above_the_top",
     ": t begin dup c@ 32 > while 1+ repeat drop " + std::to_string(da::PSTACK + 4) + " @ " +
         std::to_string(da::PSTACK + 8) + " @ ; s t",
     Q_scan_greater},
    // through the stack cells the loop's own words write, and beyond them
    {"into_its_own_stack_cells", scan_t("40 <") + "0 0 0 " + ps_cells + " t", Q_scan_less},
    {"from_its_own_stack_cells", scan_t("40 <") + "0 0 0 " + std::to_string(da::PSTACK + 12) + " t",
     Q_scan_less},
    // the list or a code field rewritten: between runs, and by t itself
    // before its loop (the decoded form is flushed and made again)
    {"literal_patched_between_runs", scan_t("32 >") + "s t s - 97 ' t 4 + @ 12 + ! s t s -", Q_scan_greater},
    {"literal_patched_by_the_word_itself",
     "variable l : t s 97 l @ ! begin dup c@ 32 > while 1+ repeat s - ; ' t 4 + @ 36 + l ! t",
     Q_scan_greater},
    {"test_patched_between_runs", scan_t("32 >") + "s t s - ' < ' t 4 + @ 16 + ! s t s -", Q_scan_less},
    {"step_patched_to_2plus", scan_t("32 >") + "s t s - ' 2+ ' t 4 + @ 28 + ! s t s -"},
    {"code_field_patched", scan_t("32 >") + "s t s - ' < @ ' > ! s t s -", Q_scan_less},
};

#define SCAN_OP(name, words, test) Q_##name,

class ScanLoops : public ::testing::TestWithParam<ScanLoop> {};

// A scan loop runs as one instruction of decoded code; it must leave
// everything as plain code does, stopping at the same byte with the same
// reports.
TEST_P(ScanLoops, StopWhereThePlainLoopStops) {
    std::vector<std::string> lines = {": s \" ab&cd ef\" 1+ ; : u \" x\xc3\xa9y\" 1+ ;", GetParam().script};
    Outcome routines = run_fresh(lines, InnerMode::routines);
    EXPECT_EQ(run_fresh(lines, InnerMode::in_line), routines);
    EXPECT_EQ(run_fresh(lines, InnerMode::decoded), routines);
    // The loop decoded into its instruction (or, rewritten, into none).
    std::vector<QuickOp> scans;
    for (const Ins* in = quick_code(Addr(ld(entry_of("t") + PFA))); in && in->op != quick().labels[Q_exit]; ++in)
        for (QuickOp op : {QUICK_SCANS(SCAN_OP)})
            if (in->op == quick().labels[op]) scans.push_back(op);
    EXPECT_EQ(scans, GetParam().op == Q_COUNT ? std::vector<QuickOp>{} : std::vector<QuickOp>{GetParam().op});
}

INSTANTIATE_TEST_SUITE_P(Decoded, ScanLoops, ::testing::ValuesIn(scan_loops), CaseNamedBy<&ScanLoop::name>());

#ifdef VW_CHECKING
// The checking builds stop at decoded code out of step with its list: a
// write into a list that the write barrier was not told of.
TEST(CheckingBuild, StopsAtADecodedListOutOfStepWithItsList) {
    EXPECT_DEATH(
        {
            boot_machine();
            interpret(": one 1 ; : two 2 ; : t one ; t");
            st(Addr(ld(entry_of("t") + PFA)), int32_t(entry_of("two")));   // unnoted
            interpret("t");
        },
        "decoded code out of step");
}
#endif

class InnerTest : public MachineTest {};

TEST_F(InnerTest, NestedCallsLeaveIpAndTheNestingCountAsTheyFoundThem) {
    interpret(": c 1 ; : b c c ; : a b b ;");
    vm().IP = 1234;
    interpret("a");
    EXPECT_EQ(stack(), (Cells{1, 1, 1, 1}));
    EXPECT_EQ(vm().IP, 1234u);
    EXPECT_EQ(vm().nest, 0);
    interpret(": r dup if 1- r then ; 1999 r");
    EXPECT_EQ(vm().nest, 0);
    EXPECT_EQ(vm().unwind, UNWIND_NONE) << "2000 levels are allowed";
    interpret(": d 1 d ; d");
    EXPECT_EQ(vm().unwind, UNWIND_DEPTH);
    EXPECT_EQ(vm().nest, 0) << "every level unwound";
    EXPECT_EQ(vm().IP, 1234u);
    vm().unwind = 0;
}

TEST_F(InnerTest, ListCellsAndCodeFieldsAreReadEachTimeTheyRun) {
    // A script patches a list and a code field between runs: the loop runs
    // what is there now, never what it decoded before.
    interpret(": one 1 ; : two 2 ; : t one ; t");
    interpret("' two ' t 4 + @ ! t");   // t's list now holds two
    interpret("3 ' two ! t");           // two is now a constant (code 3): its PFA, the list
    EXPECT_EQ(stack(), (Cells{1, 2, int32_t(ld(entry_of("two") + PFA))}));
}

TEST_F(InnerTest, AnEntryWhoseMemoryWentToADataBlockIsNoEntryToDecoding) {
    // Decoding t learns that b is an entry; after forget, b's memory lies in
    // s's data block, and a list that names it must run that cell plainly.
    interpret(": a 1 ; : b 2 ; : t a b ; t");
    Addr b = entry_of("b");
    interpret("forget a 100 string s : u 0 ;");
    Addr start;
    uint32_t size;
    BlockKind kind;
    ASSERT_TRUE(heap_block_at(b, &start, &size, &kind) && kind == BlockKind::Data) << "s's block holds b's";
    interpret(std::to_string(b) + " ' u 4 + @ !");
    const Ins* code = quick_code(Addr(ld(entry_of("u") + PFA)));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->op, quick().labels[Q_to_plain]);
}

}  // namespace
