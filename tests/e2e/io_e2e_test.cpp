// End-to-end tests of input sources, file words, operating-system commands
// and sealed scripts: the real binary on fixture scripts and files.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "e2e/harness.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

struct Case {
    const char* name;
    const char* input;
    Files files;
    const char* expected;   // what follows the start-up lines
};

const Case cases[] = {
    {"include_chain",
     "include a.app 5 .s\n.s\n",
     {{"a.app", "1 .s\ninclude b.app 99 .s\n2 .s\n"},
      {"b.app", "10 .s\ninclude c.app\n11 .s\n"},
      {"c.app", "77 .s\n"}},
     "\nV-Weaver> 1 Too many files open\nAborted\n\n"
     "10 Too many files open\nAborted\n\n"
     "11 2 11 \nV-Weaver> 2 11 "},
    {"include_missing_file",
     "include nosuch.app 1 .s\n2 .s\n",
     {},
     "\nV-Weaver> File open error: nosuch.app\n\nV-Weaver> 2 "},
    {"include_dos_script_by_upper_case_name",
     "include DOS.APP\n.s\n",
     {{"dos.app", "1 2\r\n.s\r\n\x1a" "3 .s\r\n"}},
     "\nV-Weaver> 2 1 \nV-Weaver> 2 1 "},
    {"last_line_without_line_end",
     "include x.app\n",
     {{"x.app", "\n\n1\n  2 .s"}},
     "\nV-Weaver> 2 1 "},
    {"list",
     "list a.txt\nlist empty.txt\nlist nosuch.txt\n1 .s\n",
     {{"a.txt", "first line\r\n" + std::string(200, 'x') + "\nno end"}, {"empty.txt", ""}},
     "\nV-Weaver> first line\n"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n"
     "no end\nV-Weaver> \nV-Weaver> ERROR: File nosuch.txt\n\nV-Weaver> 1 "},
    {"system_runs_a_command_line",
     "{ echo hi;echo there} system 1 .s\n",
     {},
     "\nV-Weaver> hi\nthere\n1 "},
    {"dir_lists_and_pauses",
     "dir\n\n1 .s\n",
     {{"only.txt", ""}},
     "\nV-Weaver> only.txt\n[End]\nV-Weaver> 1 "},
};

class IoSession : public ::testing::TestWithParam<Case> {};

TEST_P(IoSession, PrintsWhatTheWordsSay) {
    const Case& c = GetParam();
    std::string out = session(c.input, c.files);
    if (c.expected) {
        EXPECT_EQ(out, c.expected);
    } else {
        ADD_FAILURE() << out;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IoSession, ::testing::ValuesIn(cases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Commands, CommandLinesLongerThan123CharactersDoNotRun) {
    std::string fits = "{ echo " + std::string(118, 'y') + "} system\n";   // 123 characters
    std::string over = "{ echo " + std::string(119, 'n') + "} system 1 .s\n";
    std::string out = session(fits + over);
    EXPECT_EQ(out, "\nV-Weaver> " + std::string(118, 'y') + "\n\nV-Weaver> 1 ");
}

}  // namespace

// ---- start-up scripts and sealed copies -------------------------------------------

namespace {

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
    "{   padded    text}\n"
    ": count-to 0 do i loop ; : tell if .\" yes\" else .\" no\" then ;\n"
    "greet shout 3 count-to .s twice .s 1 chk 0 chk 1 tell 0 tell\n"
    ": long-definition-name-to-push-past-seventy-characters seven seven seven seven seven ;\n"
    "long-definition-name-to-push-past-seventy-characters .s ascii ( ascii \" .s\n";

TEST(SealedStartup, SealedCopyPrintsWhatTheOriginalPrints) {
    RunResult plain = start("app", {{"app.app", kApp}});
    ASSERT_EQ(plain.status, 0);
    EXPECT_NE(plain.out.find("Hello,   sealed  world"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("compiling   now"), std::string::npos) << plain.out;

    Launch seal_run;
    seal_run.files = {{"app.app", kApp}};
    seal_run.input = "{ app.app} seal\n";
    RunResult sealing = run_vweaver(seal_run);
    EXPECT_EQ(sealing.out, std::string(kBanner) +
                               "\nV-Weaver> \nV-Weaver> Read Error\nEnd of File on STDIN\n");
    std::string sealed = sealing.file("app.bin");
    ASSERT_FALSE(sealed.empty());
    EXPECT_EQ(sealed.find("greet"), std::string::npos) << "the copy is scrambled";
    EXPECT_EQ(sealed.find("comment"), std::string::npos);

    RunResult copy = start("app", {{"APP.BIN", sealed}});
    EXPECT_EQ(copy.status, 0);
    EXPECT_EQ(copy.out, plain.out);
}

TEST(SealedStartup, ThePlainScriptWinsWhenBothExist) {
    RunResult r = start("app", {{"app.app", "1 .s\n"}, {"app.bin", "\x2b\x3a\n"}});
    EXPECT_EQ(r.out, "\nBuild primitives...\n...Done\n\nV-Weaver> Core: N\n1 "
                     "\nV-Weaver> Read Error\nEnd of File on STDIN\n");
}

TEST(SealedStartup, MissingBothNamesThePlainScript) {
    RunResult r = start("app", {});
    EXPECT_NE(r.out.find("File open error: app.app\n"), std::string::npos) << r.out;
}

TEST(Startup, ReadsADosScriptUpToItsByte26) {
    RunResult r = start("dos", {{"dos.app", "1 2\r\n.s\r\n\x1a" "3 .s\r\n"}}, "4 .s\n");
    EXPECT_EQ(r.out, "\nBuild primitives...\n...Done\n\nV-Weaver> Core: N\n2 1 "
                     "\nV-Weaver> 4 2 1 \nV-Weaver> Read Error\nEnd of File on STDIN\n");
}

}  // namespace
