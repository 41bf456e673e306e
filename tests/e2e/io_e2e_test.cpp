// End-to-end tests of input sources, file words, operating-system commands
// and sealed scripts: the real binary on fixture scripts and files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/harness.h"

namespace {

// Each case gives a name, the text typed on standard input, the whole expected output and the
// files placed beside the program. The include chain ends in "Too many files open", yet the later
// lines of the outer scripts still run. In the list case a 200-character line comes out as rows of
// 80, 80 and 40, and the CR before the first line feed does not appear.
const SessionCase cases[] = {
    {"include_chain",
     "include a.app 5 .s\n.s\n",
     "\nV-Weaver> 1 Too many files open\nAborted\n\n"
     "10 Too many files open\nAborted\n\n"
     "11 2 11 \nV-Weaver> 2 11 ",
     {{"a.app", "1 .s\ninclude b.app 99 .s\n2 .s\n"},
      {"b.app", "10 .s\ninclude c.app\n11 .s\n"},
      {"c.app", "77 .s\n"}}},
    {"include_missing_file",
     "include nosuch.app 1 .s\n2 .s\n",
     "\nV-Weaver> File open error: nosuch.app\n\nV-Weaver> 2 "},
    {"include_dos_script_by_upper_case_name",
     "include DOS.APP\n.s\n",
     "\nV-Weaver> 2 1 \nV-Weaver> 2 1 ",
     {{"dos.app", "1 2\r\n.s\r\n\x1a" "3 .s\r\n"}}},
    {"last_line_without_line_end",
     "include x.app\n",
     "\nV-Weaver> 2 1 ",
     {{"x.app", "\n\n1\n  2 .s"}}},
    {"list",
     "list a.txt\nlist empty.txt\nlist nosuch.txt\n1 .s\n",
     "\nV-Weaver> first line\n"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n"
     "no end\nV-Weaver> \nV-Weaver> ERROR: File nosuch.txt\n\nV-Weaver> 1 ",
     {{"a.txt", "first line\r\n" + std::string(200, 'x') + "\nno end"}, {"empty.txt", ""}}},
    {"system_runs_a_command_line",
     "{ echo hi;echo there} system 1 .s\n",
     "\nV-Weaver> hi\nthere\n1 "},
    {"list_leaves_the_here_buffer_alone_at_end_of_file",
     "{ keepme} list empty.txt here strlen . list two.txt here strlen .\n",
     "\nV-Weaver> 6 1\nab\n3 ",
     {{"empty.txt", ""}, {"two.txt", "1\nab\n"}}},
    {"list_refuses_a_directory", "list / 1 .s\n", "\nV-Weaver> ERROR: File /\n1 "},
    {"pending_line_end_goes_before_a_command", "5 . cr { echo hi} system\n", "\nV-Weaver> 5 \nhi\n"},
    {"refused_seal_drops_the_rest_of_its_line",
     "{ s1.bin} seal 5 .\n6 .\n",
     "\nV-Weaver> Cannot seal s1.bin onto itself\n\nV-Weaver> 6 ",
     {{"s1.bin", ""}}},
    {"dir_lists_and_pauses",
     "dir\n\n1 .s\n",
     "\nV-Weaver> only.txt\n[End]\nV-Weaver> 1 ",
     {{"only.txt", ""}}},
};

// show ( addr n -- ) writes n characters from addr with emit.
// buf: 80 bytes that parsing leaves alone (unlike pad).
#define SHOW ": show 0 do dup i + c@ emit loop drop ; 80 string buf\n"

// SHOW defines show and buf for these cases. expect keeps at most its count: "abcdefgh" into 5
// gives span 5 and "abcde", and the rest of that line is not interpreted. A count of zero or below
// still consumes a line. In the file case, the upper-case name opens the file written in lower
// case. fgets gives 11 for "first line" plus its line feed. fgetc then yields 115 and 101 ('s',
// 'e'). Seeking to the end reports 17, which is 11 + 6 bytes. fgetc on a closed handle or on 0
// gives -1.
const SessionCase input_cases[] = {
    {"expect_cuts_a_long_line",
     SHOW "buf 5 expect span @ . buf 5 show buf 5 + c@ .\nabcdefgh\n1 .s\n",
     "\nV-Weaver> \nV-Weaver> 5 abcde0 \nV-Weaver> 1 "},
    {"expect_short_line",
     SHOW "buf 10 expect span @ . buf 3 show\nxyz\n",
     "\nV-Weaver> \nV-Weaver> 3 xyz"},
    {"expect_zero_consumes_a_line",
     SHOW "7 buf c! buf 0 expect span @ . buf c@ .\nignored\n2 .s\n",
     "\nV-Weaver> \nV-Weaver> 0 0 \nV-Weaver> 2 "},
    {"expect_negative_count_is_zero",
     SHOW "buf -3 expect span @ .\nignored\n2 .s\n",
     "\nV-Weaver> \nV-Weaver> 0 \nV-Weaver> 2 "},
    {"expect_at_end_of_input",
     SHOW "buf 10 expect span @ . buf 2 show\nab",
     "\nV-Weaver> \nV-Weaver> 2 ab"},
    {"expect_outside_the_arena",
     "16777200 100 expect 9 .s\n3 .s\n",
     "\nV-Weaver> Address out of range\nAborted\n\n\nV-Weaver> 3 "},
    {"load_does_nothing", "1 load .s\n", "\nV-Weaver> 1 "},
    {"file_words_write_and_read_back",
     SHOW
     "{ notes.txt} WRITE fopen constant out\n"
     "{ first line} here out fputline . . { second} here out fputs . out fclose\n"
     "list notes.txt\n"
     "{ NOTES.TXT} READ fopen constant in\n"
     "buf 80 in fgets . buf count show in fgetc . in fgetc .\n"
     "2 0 in fseek . in ftell . in fclose in fgetc . 0 fgetc .\n",
     "\nV-Weaver> \nV-Weaver> \nV-Weaver> 10 101 100 "
     "\nV-Weaver> first line\nsecond"
     "\nV-Weaver> "
     "\nV-Weaver> 11 first line\n115 101 "
     "\nV-Weaver> 0 17 -1 -1 "},
};

// Both tables run through the Session fixture, and CaseName names each test after its case.
INSTANTIATE_TEST_SUITE_P(Io, Session, ::testing::ValuesIn(cases), CaseName());
INSTANTIATE_TEST_SUITE_P(Input, Session, ::testing::ValuesIn(input_cases), CaseName());

// The shell's read takes "hello" from the same standard-input file, so the interpreter never sees
// that line and goes on with "8 .s".
TEST(Commands, AChildReadsOnFromAFileOnStandardInput) {
    Launch run;
    run.input = "{ read x; echo got [$x]} system\nhello\n8 .s\n";
    run.stdin_from_file = true;
    RunResult r = run_vweaver(run);
    EXPECT_NE(r.out.find("V-Weaver> got [hello]\n\nV-Weaver> 8 \n"), std::string::npos) << r.out;
}

TEST(Commands, CommandLinesLongerThan123CharactersDoNotRun) {
    // "echo " is 5 characters, so 118 more make exactly 123 and the command runs. The
    // 124-character line prints nothing, and only its trailing "1 .s" shows.
    std::string fits = "{ echo " + std::string(118, 'y') + "} system\n";   // 123 characters
    std::string over = "{ echo " + std::string(119, 'n') + "} system 1 .s\n";
    std::string out = session(fits + over);
    EXPECT_EQ(out, "\nV-Weaver> " + std::string(118, 'y') + "\n\nV-Weaver> 1 ");
}

}  // namespace

// ---- start-up scripts and sealed copies -------------------------------------------

namespace {

// Runs the program with one argument, the script name without its extension. The tests below show
// that "app" is looked up as app.app, then as a sealed app.bin.
RunResult start(const std::string& name, const Files& files, const std::string& input = "") {
    Launch run;
    run.args = {name};
    run.files = files;
    run.input = input;
    return run_vweaver(run);
}

// An application that exercises what sealing must carry over: definitions,
// both kinds of comment, texts with inner and leading blanks, words that read
// their own text, a word's operand that looks like a comment, long lines.
const char* const kApp =
    "\\ A small application, sealed and run again.\n"
    "( stack comment ) : greet ( -- ) .\" Hello,   sealed  world\" ;\n"
    ": shout .\"   three leading blanks\" ; \\ a comment after code\n"
    "variable v 7 constant seven\t: twice ( n -- n n ) seven seven ;\n"
    ": chk abort\" bad   value\" ; .( compiling   now)\n"
    ": sq dup * ; 12 sq . 255 hex . decimal 7 -2 / . 1 2 < .\n"
    "{   padded    text}\n"
    ": count-to 0 do i loop ; : tell if .\" yes\" else .\" no\" then ;\n"
    "greet shout 3 count-to .s twice .s 1 chk 0 chk 1 tell 0 tell\n"
    ": long-definition-name-to-push-past-seventy-characters seven seven seven seven seven ;\n"
    "long-definition-name-to-push-past-seventy-characters .s ascii ( ascii \" .s\n";

// The plain run's output is the reference. Sealing writes app.bin, and running that copy alone
// must print the same bytes.
TEST(SealedStartup, SealedCopyPrintsWhatTheReadableScriptPrints) {
    RunResult plain = start("app", {{"app.app", kApp}});
    ASSERT_EQ(plain.status, 0);
    EXPECT_NE(plain.out.find("Hello,   sealed  world"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("compiling   now"), std::string::npos) << plain.out;

    Launch seal_run;
    seal_run.files = {{"app.app", kApp}};
    seal_run.input = "{ app.app} seal\n";
    RunResult sealing = run_vweaver(seal_run);
    EXPECT_EQ(sealing.out, kBanner + kPrompt + kEndOfInput);
    std::string sealed = sealing.file("app.bin");
    ASSERT_FALSE(sealed.empty());
    // Neither a defined word nor comment text may appear in the sealed bytes.
    EXPECT_EQ(sealed.find("greet"), std::string::npos) << "the copy is scrambled";
    EXPECT_EQ(sealed.find("comment"), std::string::npos);

    // Only the upper-case APP.BIN exists here, so the sealed copy is found whatever the case of
    // its name.
    RunResult copy = start("app", {{"APP.BIN", sealed}});
    EXPECT_EQ(copy.status, 0);
    EXPECT_EQ(copy.out, plain.out);
}

// The output is that of app.app alone, so the plain script is chosen over the sealed file.
TEST(SealedStartup, ThePlainScriptWinsWhenBothExist) {
    RunResult r = start("app", {{"app.app", "1 .s\n"}, {"app.bin", "\x2b\x3a\n"}});
    EXPECT_EQ(r.out, kStarted + "1 " + kEndOfInput);
}

// With neither file present, the error names the plain script.
TEST(SealedStartup, MissingBothNamesThePlainScript) {
    RunResult r = start("app", {});
    EXPECT_NE(r.out.find("File open error: app.app\n"), std::string::npos) << r.out;
}

// Byte 26 ends the script, so "3 .s" never runs. The stack stays 2 1, and standard input's "4 .s"
// then shows "4 2 1".
TEST(Startup, ReadsADosScriptUpToItsByte26) {
    RunResult r = start("dos", {{"dos.app", "1 2\r\n.s\r\n\x1a" "3 .s\r\n"}}, "4 .s\n");
    EXPECT_EQ(r.out, kStarted + "2 1 " + kPrompt + "4 2 1 " + kEndOfInput);
}

}  // namespace

// ---- the bundled calculator ---------------------------------------------------------

namespace {

// Finds the repository root by cutting __FILE__ at its last "/tests/", then reads examples/name
// whole. A missing file yields an empty string, which callers reject with ASSERT_FALSE.
std::string bundled(const char* name) {
    std::string here = __FILE__;   // tests/e2e/io_e2e_test.cpp
    std::string root = here.substr(0, here.rfind("/tests/"));
    std::ifstream in(root + "/examples/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(Calculator, LoadsWithoutAnArgumentAndItsWordsWork) {
    std::string calc = bundled("calc.app");
    ASSERT_FALSE(calc.empty());
    Launch run;
    run.files = {{"calc.app", calc}};
    // Worked values: 200 15 % is 30, and 7 9 avg is 8. After hex, ff .dec prints 255. .s then
    // prints its top first: the 16 typed as "10", then the earlier decimal 10 as "a".
    run.input = "12 sq . 3 cube . 200 15 % . 7 9 avg . 255 .hex 255 .oct 10 .s\n"
                "hex ff .dec 10 .s\nhelp\nbye\n";
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.status, 0);
    std::string start = "No document specified...\n" + kStarted +
                        "vweaver calculator: type help for its words, bye to leave." + kPrompt +
                        "144 27 30 8 ff 377 10 " + kPrompt + "255 10 a " + kPrompt +
                        "\nType numbers";
    // Only the start of the output is fixed. The help text is matched by one of its lines, and no
    // command may abort.
    EXPECT_EQ(r.out.substr(0, start.size()), start) << r.out;
    EXPECT_NE(r.out.find("  bye           leave vweaver\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Aborted"), std::string::npos) << r.out;
}

}  // namespace
