// End-to-end tests of the interpreter core: start-up, the prompt, the
// dictionary words, number conversion, aborts and the end of input.
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace {

TEST(Startup, PrintsItsLinesAndEndsAtEndOfInput) {
    RunResult r = run_vweaver({});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string(kBanner) + "\nV-Weaver> Read Error\nEnd of File on STDIN\n");
    EXPECT_EQ(r.err, "");
}

TEST(Startup, LoadsTheScriptNamedOnTheCommandLine) {
    Launch run;
    run.args = {"memo"};
    run.files = {{"memo.app", "1 2 .s\n\n   \n3 .s\n"}};
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "\nBuild primitives...\n...Done\n\nV-Weaver> Core: N\n"
              "2 1 3 2 1 \nV-Weaver> Read Error\nEnd of File on STDIN\n");
}

TEST(Startup, ReportsAMissingScriptAndTwoArgumentsAsNoDocument) {
    Launch run;
    run.args = {"a", "b"};
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.out.substr(0, 25), "No document specified...\n");
    run.args = {"nosuch"};
    r = run_vweaver(run);
    EXPECT_NE(r.out.find("File open error: nosuch.app\n"), std::string::npos) << r.out;
}

using Case = SessionCase;


const Case cases[] = {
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
    {"dword", "dword 2\n", nullptr},
    {"dword_unknown_leaves_address", "dword nosuch depth .s\n", nullptr},
    {"forget_builtin", "forget drop\n", "\nV-Weaver> Cannot forget fence!!\nAborted\n\n"},
    {"forget_unknown", "forget nosuch\n", "\nV-Weaver> nosuch: Word Not Found.\nAborted\n\n"},
    {"nested_outer_bye_ends_all", "<outer>\n1 .s\nbye\n2 .s\n",
     "\nV-Weaver> \nV-Weaver> 1 \nV-Weaver> \n"},
};

class CoreSession : public ::testing::TestWithParam<Case> {};

TEST_P(CoreSession, PrintsWhatTheWordsSay) {
    const Case& c = GetParam();
    std::string out = session(c.input);
    if (c.expected) {
        EXPECT_EQ(out, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CoreSession, ::testing::ValuesIn(cases),
                         CaseName());

// The built-in words in registration order, oldest first.
const char* const kRegistered[] = {
    "cls", "strncmp", "strcmp", "strncat", "strcat", "strncpy", "strcpy", "strlen",
    "toupper", "tolower", "atol", "system", "shell", "list", "dir", "create", "edit",
    "forget", "printf", "<#", "#", "#>", "#s", "hold", "sign", "lit", "<outer>", "base",
    "0<", "0>", "0=", "1+", "1-", "2+", "2-", "2/", "allot", "execute", "dump", "variable",
    "constant", "string", ".", "cr", "emit", "key", "u>", "u<", "=", ">", "<", "-", "+",
    "rot", "swap", "dup", "2dup", "/", "*", "-rot", "c!", "!", "c@", "@", "r@", ">r", "r>",
    "prints", "type", "-find", "drop", "word", "cold", "immediate", "words", "0", "1", "2",
    "3", "abort", "abort_quote", "bye", "dword", "vword", "'", "pad", ">in", "tib", "#tib",
    "count", ".s", "depth", "quote", "*/", "+!", "*/mod", "/mod", "decimal", "hex",
    "binary", "?dup", "abs", "cmove", "cmove>", "fill", "forth", "forth-83", "here", "load",
    "max", "min", "mod", "negate", "not", "or", "xor", "and", "over", "pick", "roll",
    "space", "spaces", "span", "state", "u.", "um*", "um/mod", "0bran", "branch", ".quote",
    "do_do", "do_loop", "plus_loop", "smudge", "i", "j", "k", "-trailing", "exit", "{",
    "expect", "fopen", "fclose", "fgetc", "fgets", "fputc", "fputs", "fcr", "fflush",
    "ftell", "fseek", "fread", "fwrite", "fputline", "READ", "WRITE", "APPEND", "BINARY",
    "argc", "argv", "time", ">counted", ">null", "null->counted", "include", "d+", "d-",
    "d<", "dnegate", "?", "?terminal", "seal", "sgml_file", "sviewer", "right_margin",
    "left_margin", "new_line_flag", "fmt_flag", "pause", "bold_on", "bold_off", "verbatim",
    "display", "center", "gotoxy", "next_line", "read_into", "clear_read", "this_field",
    "curr_cit", "mark_position", "seek_mark", "next_mark", "prev_mark", "simple_find",
    "type_vector", "marker", "<builds", "does>", "[", "]", "[']", "[compile]", "compile",
    "begin", "until", "while", "repeat", ".(", "\\", "literal", ":", ";", "(", "ascii",
    "if", "else", "then", "endif", "\"", ".\"", "abort\"", "do", "loop", "+loop", "fence",
};

TEST(Registration, WordsListsEveryBuiltInWordNewestFirst) {
    std::string out = session("words\n");
    std::istringstream names(out.substr(out.find("V-Weaver> ") + 10));
    std::vector<std::string> listed;
    for (std::string n; names >> n;) listed.push_back(n);
    std::vector<std::string> expected(std::rbegin(kRegistered), std::rend(kRegistered));
    ASSERT_EQ(std::size(kRegistered), 226u);
    EXPECT_EQ(listed, expected);
}

}  // namespace
