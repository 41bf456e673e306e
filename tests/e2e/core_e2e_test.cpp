// End-to-end tests of the interpreter core: start-up, the prompt, the
// dictionary words, number conversion, aborts and the end of input.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "e2e/harness.h"

namespace {

// With no arguments and empty input, only the banner and the end-of-input text appear, and
// standard error stays empty.
TEST(Startup, PrintsItsLinesAndEndsAtEndOfInput) {
    RunResult r = run_vweaver({});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kBanner + kEndOfInput);
    EXPECT_EQ(r.err, "");
}

// Blank and whitespace-only script lines produce nothing, and the stack survives between lines: 2
// 1, then 3 2 1.
TEST(Startup, LoadsTheScriptNamedOnTheCommandLine) {
    Launch run;
    run.args = {"memo"};
    run.files = {{"memo.app", "1 2 .s\n\n   \n3 .s\n"}};
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kStarted + "2 1 3 2 1 " + kEndOfInput);
}

// The missing-script message shows ".app" appended to the bare name.
TEST(Startup, ReportsAMissingScriptAndThreeArgumentsAsNoDocument) {
    Launch run;
    run.args = {"a", "b", "c"};
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.out.substr(0, 25), "No document specified...\n");
    run.args = {"nosuch"};
    r = run_vweaver(run);
    EXPECT_NE(r.out.find("File open error: nosuch.app\n"), std::string::npos) << r.out;
}

// After cold, the word x is unknown ("? Aborted"), and the 5 pushed earlier is gone: .s shows only
// the 1 from the last line.
TEST(Cold, BuildsANewDictionaryAndEmptiesTheStack) {
    EXPECT_EQ(session("5 : x ; cold\nx\n1 .s\n"),
              kPrompt + kColdStart + kPrompt + "? \nAborted\n\n" + kPrompt + "1 ");
}

// cold drops the rest of its script line ("2 .s") and the next script line ("3 .s"); reading then
// continues from standard input, which gives 4.
TEST(Cold, InAScriptHandsTheInputToTheKeyboard) {
    Launch run;
    run.args = {"app"};
    run.files = {{"app.app", "1 .s cold 2 .s\n3 .s\n"}};
    run.input = "4 .s\n";
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kStarted + "1 " + kColdStart + kPrompt + "4 " + kEndOfInput);
}

// Traced: 4294967297 is 2^32 + 1 and prints as 1, so cells are 32 bits wide. "00" is not taken as
// a number and aborts. #tib is 7, the length of the line "#tib .s". CRLF endings and tabs are read
// like plain line ends and blanks.
const SessionCase cases[] = {
    {"numbers_and_stack", "1 2 3 .s\n", "\nV-Weaver> 3 2 1 "},
    {"negative_and_wrap", "-5 4294967297 .s\n", "\nV-Weaver> 1 -5 "},
    {"empty_stack", ".s\n", "\nV-Weaver> Stack Empty\n\n"},
    {"depth", "depth .s\n7 8 9 depth .s\n", "\nV-Weaver> -1 \nV-Weaver> 3 9 8 7 -1 "},
    {"drop_underflow", "drop depth .s\n", "\nV-Weaver> P Stack underflow.\n-1 "},
    {"undefined_word_aborts_rest_of_line", "1 nosuch 2\n.s\n",
     "\nV-Weaver> ? \nAborted\n\n\nV-Weaver> Stack Empty\n\n"},
    {"zero_words_are_words_not_numbers", "0 1 2 3 .s 00\n",
     "\nV-Weaver> 3 2 1 0 ? \nAborted\n\n"},
    {"empty_and_blank_lines", "\n   \n5 .s\n", "\nV-Weaver> \nV-Weaver> \nV-Weaver> 5 "},
    {"crlf_line_ends_at_the_prompt", "1 .s\r\n2 .s\r\n", "\nV-Weaver> 1 \nV-Weaver> 2 1 "},
    {"tabs_become_blanks", "\t7\t8 .s\n", "\nV-Weaver> 8 7 "},
    {"tib_length", "#tib .s\n", "\nV-Weaver> 7 "},
    {"abort_word", "1 abort 2\n3 .s\n", "\nV-Weaver> Aborted\n\n\nV-Weaver> 3 "},
    {"bye_ends_the_program", "1 bye 2 .s\n", "\nV-Weaver> \n"},
    {"tick_unknown_aborts", "' nosuch\n' Name0\n",
     "\nV-Weaver> Aborted\n\n\nV-Weaver> Aborted\n\n"},
    {"tick_execute", "5 ' depth execute .s\n", "\nV-Weaver> 0 5 "},
    {"execute_refuses_non_entries", "1234 execute 7 .s\n",
     "\nV-Weaver> execute: not a word\nAborted\n\n"},
    {"smudge_hides_and_shows", "' depth smudge depth\n' depth\n",
     "\nV-Weaver> ? \nAborted\n\n\nV-Weaver> Aborted\n\n"},
    {"dword_unknown_leaves_the_name_address", "dword nosuch depth .s\n", "\nV-Weaver> 0 368 "},
    {"forget_builtin", "forget drop\n", "\nV-Weaver> Cannot forget fence!!\nAborted\n\n"},
    {"forget_unknown", "forget nosuch\n", "\nV-Weaver> nosuch: Word Not Found.\nAborted\n\n"},
    {"nested_outer_bye_ends_all", "<outer>\n1 .s\nbye\n2 .s\n",
     "\nV-Weaver> \nV-Weaver> 1 \nV-Weaver> \n"},
};

INSTANTIATE_TEST_SUITE_P(Core, Session, ::testing::ValuesIn(cases), CaseName());

// dword prints its header, then the name, the entry's address and its
// immediate flag; the address is the one ' finds.
TEST(Dword, ShowsTheNameTheEntryAndTheImmediateFlag) {
    // ' 2 . prints the entry address after the last prompt. That number is parsed back and
    // formatted like dword's row (name padded to 10, address in 12 hex digits, immediate flag 0),
    // so the whole output can be compared exactly.
    std::string out = session("dword 2\n' 2 .\n");
    size_t last = out.rfind(kPrompt);
    ASSERT_NE(last, std::string::npos) << out;
    unsigned long entry = std::stoul(out.substr(last + kPrompt.size()));
    char row[64];
    std::snprintf(row, sizeof row, "%-10s %12lx %d\n", "2", entry, 0);
    EXPECT_EQ(out, kPrompt +
                       "Word       Addr     CFA      LFA      PFA      NFA      smud  immed\n" +
                       row + kPrompt + std::to_string(entry) + " ");
}

}  // namespace
