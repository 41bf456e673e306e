// End-to-end tests of the compiler: definitions typed at the prompt and read
// from scripts, compile errors, runaway recursion and interrupted loops.
#include <gtest/gtest.h>

#include <csignal>

#include "e2e/harness.h"

namespace {

// Each expected text begins with one prompt for every input line read. Traced from the outputs:
// "depth" gets a redefinition notice but the immediate word "if" does not. After "Nesting too
// deep", the 5 on the same line is dropped, so the next line's stack holds only 1. bye inside a
// definition skips "2 .s" and every later line.
const SessionCase cases[] = {
    {"definition_over_several_lines", ": three\n  1\n  2 3 ;\nthree .s\n",
     "\nV-Weaver> \nV-Weaver> \nV-Weaver> \nV-Weaver> 3 2 1 "},
    {"dot_quote_writes_on_the_console", ": hi .\" Hello, world\" ;\nhi\n",
     "\nV-Weaver> \nV-Weaver> Hello, world"},
    {"redefinition_is_reported_but_not_for_immediate_words", ": depth 1 ;\n: if ;\ndepth .s\n",
     "\nV-Weaver> depth: Word redefined...\n\nV-Weaver> \nV-Weaver> 1 "},
    {"semicolon_outside_a_definition", ";\n", "\nV-Weaver> ERROR-> Not in Compile Mode.\n"},
    {"colon_inside_a_definition", ": a : b ;\n",
     "\nV-Weaver> ERROR->Already in Compile Mode.\n"},
    {"state_at_the_prompt", "state .s\n", "\nV-Weaver> 0 "},
    {"undefined_word_in_a_definition", ": bad foo ;\nbad depth .s\n",
     "\nV-Weaver> ? \nAborted\n\nfoo: Word Not Found in Line\n: bad foo ;Aborted\n\n\n"
     "V-Weaver> -1 "},
    {"mismatched_structure", ": bad 3 0 do then ;\n",
     "\nV-Weaver> then without matching if\nAborted\n\n"},
    {"endless_recursion_is_stopped", ": r r ;\nr 5\n1 .s\n",
     "\nV-Weaver> \nV-Weaver> Nesting too deep\nAborted\n\n\nV-Weaver> 1 "},
    {"abort_in_a_definition_goes_on", ": ab 1 abort 2 .s ;\nab\n",
     "\nV-Weaver> \nV-Weaver> Aborted\n\n2 1 "},
    {"bye_in_a_definition_stops_it", ": b 1 .s bye 2 .s ;\nb\n1 .s\n", "\nV-Weaver> \nV-Weaver> 1 \n"},
    {"allot_beyond_the_heap_ends_the_program", ": x ;\n2000000000 allot\n1 .s\n",
     "\nV-Weaver> \nV-Weaver> ERROR - allot:malloc() unable to allocate memory!\n", {}, true, 1},
};

INSTANTIATE_TEST_SUITE_P(Compiler, Session, ::testing::ValuesIn(cases), CaseName());

// Pushes 1 to cells and expects .s to print them top first, cells down to 1. Newlines are removed
// before comparing, since the long stack listing may be broken over lines.
TEST(FullStack, WordsAreStillFoundWith63And64CellsOnTheStack) {
    for (int cells : {63, 64}) {
        std::string input, expected;
        for (int i = 1; i <= cells; ++i) input += std::to_string(i) + " ";
        for (int i = cells; i >= 1; --i) expected += std::to_string(i) + " ";
        std::string out = session(input + ".s\n");
        std::string flat;
        for (char c : out) if (c != '\n') flat += c;
        EXPECT_EQ("\n" + flat, kPrompt + expected) << cells << " cells";
    }
}

// The trailing 4 on each line must never be pushed: after "Interrupted" the stack holds only the
// next line's 1. In the third program, s is 30000 bytes of 65 with its last byte set to 0. Each
// inner scan therefore walks 29999 bytes before c@ returns a byte that is not above 32.
TEST(Interrupt, CtrlCStopsARunningLoopAndTheNextLineRuns) {
    // A loop, a recursion of 2^60 calls without one (only calls and
    // forward branches), and a loop of scans over 30,000 bytes each.
    for (const char* words : {": f begin 0 until ;\n: g f ;\n3 g 4\n",
                              ": f dup if 1- dup f f else drop then ;\n60 f 4\n",
                              "30000 string s\n65 30000 s fill 0 s 29999 + c!\n"
                              ": f begin s begin dup c@ 32 > while 1+ repeat drop 0 until ;\nf 4\n"}) {
        Launch run;
        run.input = std::string(words) + "1 .s\n";
        run.signal_after_ms = 1500;   // well after start-up, even on a slow machine
        RunResult r = run_vweaver(run);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find("V-Weaver> Interrupted\nAborted\n\n\nV-Weaver> 1 \n"), std::string::npos)
            << r.out;
    }
}

// SIGKILL allows no flush at exit, so more than 8192 bytes of output shows the loop's writes
// reached the pipe while it was running.
TEST(Output, EndlessOutputIsWrittenAsItComes) {
    // Killed without a chance to flush: what arrived was written on the way.
    Launch run;
    run.input = ": f begin 1 . 0 until ;\nf\n";
    run.signal_after_ms = 1500;
    run.signal = SIGKILL;
    RunResult r = run_vweaver(run);
    EXPECT_GT(r.out.size(), 8192u);
    EXPECT_NE(r.out.find("1 1 1 1 "), std::string::npos);
}

// The leading backslash line is a comment. ." adds no newline, so the greeting runs straight into
// .s, and count3's 0 1 2 print top first as 2 1 0.
TEST(Script, DefinitionsInAScriptFile) {
    Launch run;
    run.args = {"app"};
    run.files = {{"app.app",
                  "\\ a script with definitions\n"
                  ": greet ( -- ) .\" Hi from the script\" ;\n"
                  ": count3 3 0 do i loop ;\n"
                  "greet count3 .s\n"}};
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.out, kStarted + "Hi from the script2 1 0 " + kEndOfInput);
}

}  // namespace
