// End-to-end tests of the error reports: a script file's or a document's
// errors named by file, line and word on standard error, standard output
// left as it was; and `vweaver --check`, which loads a script with the
// world kept out and answers with its exit status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "e2e/harness.h"
#include "e2e/pty.h"

namespace {

std::string example(const std::string& name) { return source_file("examples/" + name); }

// The script of the complaint: an unknown word at the outer level, the same
// inside a definition, and a definition the script never ends.
const char* const kUnk =
    "1 2 +\n"
    ".\n"
    "frobnicate 3 .\n"
    ": bad frobnicate ;\n"
    ": fine dup * ;\n"
    ": later\n"
    "  1 2\n";

TEST(ErrorReports, NameFileLineAndWordOnStandardErrorOnly) {
    Launch run;
    run.args = {"unk"};
    run.files = {{"unk.app", kUnk}};
    run.input = "4 fine .\n";
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "unk.app:3: frobnicate: undefined word\n"
              "unk.app:4: frobnicate: undefined word\n"
              "unk.app:6: later: definition not finished: unk.app ends before its ;\n");
    // Standard output is what the engine always printed: the messages, and
    // the keyboard's line compiled into the unfinished definition.
    EXPECT_EQ(r.out, kStarted + "3 ? \nAborted\n\n? \nAborted\n\nfrobnicate: Word Not Found in Line\n"
                                ": bad frobnicate ;Aborted\n\n" +
                         kPrompt + kEndOfInput);
}

struct ReportCase {
    const char* name;
    Files files;           // the start-up script is r.app; a document, r.sgm
    const char* input;     // typed at the prompt
    const char* err;       // standard error, whole
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

const ReportCase report_cases[] = {
    {"nothing_for_a_sound_script", {{"r.app", ": sq dup * ;\n5 sq .\n"}}, "", ""},
    {"nothing_at_the_keyboard", {{"r.app", "\n"}}, "frob\n1 0 /\n: x if ;\n", ""},
    {"one_report_per_word",
     {{"r.app", "drop drop\n1 0 / xyz\n"}},
     "",
     "r.app:1: drop: P Stack underflow.\nr.app:1: drop: P Stack underflow.\n"
     "r.app:2: /: Divide by zero!\nr.app:2: xyz: undefined word\n"},
    {"aborts_with_their_messages",
     {{"r.app", "0 @\n' nosuch\nforget nosuch\nhex g\n: x 1 then ;\n0 execute\n"}},
     "",
     "r.app:1: @: Address out of range\nr.app:2: nosuch: undefined word\n"
     "r.app:3: nosuch: nosuch: Word Not Found.\nr.app:4: g: Digit out of range.\n"
     "r.app:5: then: then without matching if\nr.app:6: execute: execute: not a word\n"},
    {"structure_left_open_at_semicolon",
     {{"r.app", ": x\n  begin\n    1 if 2 then\n;\n"}},
     "",
     "r.app:4: ;: x: control structure left open (begin on line 2)\n"},
    // A second source file is read, though the engine calls it one too many.
    {"included_file_has_its_own_lines",
     {{"r.app", "\\ main\ninclude lib.fs\nbad2\n"}, {"lib.fs", "1\n\nbad1\n"}},
     "",
     "r.app:2: lib.fs: Too many files open\nlib.fs:3: bad1: undefined word\n"
     "r.app:3: bad2: undefined word\n"},
    {"missing_include_is_the_including_line",
     {{"r.app", "\n\ninclude nosuch.fs\n"}},
     "",
     "r.app:3: nosuch.fs: File open error: nosuch.fs\n"},
    {"long_line_counts_once",
     {{"r.app", std::string(300, ' ') + "1\nbad\n"}},
     "",
     "r.app:2: bad: undefined word\n"},
    {"definition_ending_in_an_included_file",
     {{"r.app", "include lib.fs\n"}, {"lib.fs", "\n: half\n  2 /\n"}},
     "",
     "r.app:1: lib.fs: Too many files open\n"
     "lib.fs:2: half: definition not finished: lib.fs ends before its ;\n"},
    {"tag_word_error_names_the_document_line",
     {{"r.app", ": <p> 0 @ ;\n: <end> #tib >in ! bye ;\nsviewer\n"},
      {"r.sgm", "text\n\n<p>x\n<end>\n"}},
     "",
     "r.sgm:3: <p>: Address out of range\n"},
    {"attribute_without_a_buffer",
     {{"r.app", ": <end> #tib >in ! bye ;\nsviewer\n"}, {"r.sgm", "<img\n src=\"a\">\n<end>\n"}},
     "",
     "r.sgm:2: <img: Attribute name not found: img.src\n"},
    {"document_ending_inside_a_tag",
     {{"r.app", "sviewer\n"}, {"r.sgm", "<p>one\n<a\nclass\n"}},
     "",
     "r.sgm:2: <a: the document ends inside this tag\n"},
    {"document_ending_inside_a_quoted_value",
     {{"r.app", "80 string a.href\nsviewer\n"}, {"r.sgm", "<p>one\n<a href=\"x>two\n three\n"}},
     "",
     "r.sgm:2: <a: the document ends inside this tag: the quoted value on line 2 is not closed\n"},
    {"missing_document_is_the_script_line",
     {{"r.app", "\nsviewer\n"}},
     "",
     "r.app:2: sviewer: Input SGML file not found: r.sgm\n"},
};

class Reports : public ::testing::TestWithParam<ReportCase> {};

TEST_P(Reports, GoToStandardError) {
    Launch run;
    run.args = {"r"};
    run.files = GetParam().files;
    run.input = GetParam().input;
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.err, GetParam().err) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Scripts, Reports, ::testing::ValuesIn(report_cases), CaseName());

TEST(ErrorReports, SealedScriptIsNamedWithoutLines) {
    Launch run;
    run.files = {{"s.app", "\\ a comment\n1 2 +\n\nfrob\n"}};
    run.input = "{ s.app} seal\n";
    std::string bin = run_vweaver(run).file("s.bin");
    ASSERT_FALSE(bin.empty());
    Launch sealed;
    sealed.args = {"s"};
    sealed.files = {{"s.bin", bin}};
    RunResult r = run_vweaver(sealed);
    EXPECT_EQ(r.err, "s.bin: frob: undefined word\n") << r.out;
}

// On a terminal the report is drawn through the console, on a line of its own.
TEST(ErrorReports, ShowOnTheTerminal) {
    char tmpl[] = "/tmp/vweaver-report-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    std::string dir = tmpl;
    std::ofstream(dir + "/unk.app") << "1 2 .\nfrobnicate\n";
    Terminal t;
    ASSERT_TRUE(t.start(dir, {"HOME=" + dir, "TERM=xterm", "VWEAVER_HISTORY=off"}, {"unk"}));
    ASSERT_TRUE(t.wait_for(PROMPT, 2)) << t.seen;
    t.type("bye\n");
    EXPECT_EQ(t.finish(), 0);
    EXPECT_EQ(count_of(t.seen, "unk.app:2: frobnicate: undefined word"), 1) << t.seen;
    size_t at = t.seen.find("unk.app:2:");
    ASSERT_NE(at, std::string::npos);
    EXPECT_LT(t.seen.find("Aborted"), at);   // after the engine's own message
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

// ---- vweaver --check ------------------------------------------------------------------

RunResult check(const Files& files, const std::vector<std::string>& args) {
    Launch run;
    run.args = {"--check"};
    run.args.insert(run.args.end(), args.begin(), args.end());
    run.files = files;
    return run_vweaver(run);
}

TEST(Check, PassesEveryBundledApplication) {
    for (const char* app : {"calc", "memo", "guide", "html"}) {
        Files files = {{std::string(app) + ".app", example(std::string(app) + ".app")}};
        RunResult r = check(files, {app});
        EXPECT_EQ(r.status, 0) << app << ": " << r.err;
        EXPECT_EQ(r.err, "") << app;
        EXPECT_EQ(r.out, "") << app;
    }
}

TEST(Check, ListsEveryErrorAndFails) {
    RunResult r = check({{"three.app", ": a 1 + ;\nfrob\n: b x ;\n\n: c 2 if ;\n"}}, {"three"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "three.app:2: frob: undefined word\n"
              "three.app:3: x: undefined word\n"
              "three.app:5: ;: c: control structure left open (if on line 5)\n");
    EXPECT_EQ(r.out, "");
}

// Nothing acts on the world: no document, command, file write, seal, end or
// key wait; the script is read to its end, past its bye.
TEST(Check, KeepsTheWorldOut) {
    const char* script =
        "sviewer\n"
        "{ touch ran} system  shell  { notes} edit\n"
        "{ written} WRITE fopen .\n"
        "{ w.app} seal\n"
        "key . pause\n"
        "bye\n"
        "after_bye\n";
    RunResult r = check({{"w.app", script}, {"w.sgm", "<p>x\n"}}, {"w"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "w.app:7: after_bye: undefined word\n");
    for (const char* f : {"ran", "written", "w.bin"})
        EXPECT_NE(access((r.dir + "/" + f).c_str(), F_OK), 0) << f;
}

TEST(Check, FailsOnAMissingScript) {
    RunResult r = check({}, {"nosuch"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vweaver: File open error: nosuch.app\n");
}

}  // namespace
