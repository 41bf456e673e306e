// End-to-end runs of the HTML front end: the bundled HTML reader, which
// opts in (its word html_document leaves true), on broken markup and real
// pages, compressed and missing pages; the same reader opted out, which
// reads pages with the engine's own tokenizer alone; and documents read from a pipe,
// repositioned by their marks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "e2e/harness.h"

namespace {

// examples/html.app, or a copy whose html_document leaves false.
std::string reader_app(bool opted_in) {
    std::string app = source_file("examples/html.app");
    const std::string yes = ": html_document ( -- flag ) 1 ;";
    size_t at = app.find(yes);
    EXPECT_NE(at, std::string::npos);
    if (!opted_in && at != std::string::npos) app.replace(at + yes.size() - 3, 1, "0");
    return app;
}

RunResult read_page(const std::string& page, bool opted_in, const std::string& name = "page.html") {
    Launch run;
    run.args = {"html", name};
    run.files = {{"html.app", reader_app(opted_in)}, {name, page}};
    return run_vweaver(run);
}

// The page as laid out: what follows the start-up lines, up to the status
// line of its last screen, without the blank rows before that line.
std::string laid_out(const RunResult& r) {
    size_t from = r.out.find("Core: N\n");
    std::string text = from == std::string::npos ? r.out : r.out.substr(from + 8);
    size_t end = text.rfind("\n End  ");
    if (end != std::string::npos) text.erase(end + 1);
    while (text.size() > 1 && text.end()[-1] == '\n' && text.end()[-2] == '\n') text.pop_back();
    return text;
}

struct PageCase {
    const char* name;
    const char* page;
    std::string text;   // the page as the reader lays it out
};

// Each fault real pages showed, with the text that must come out.
const PageCase broken_markup[] = {
    {"single_quoted_values", "<p>One <a href='x.html'>two</a> three four.</p>",
     " One two[1] three four.\n   [1] x.html\n"},
    {"unquoted_values", "<p align=center>Hello <a href=foo.html>link</a> world</p>",
     " Hello link[1] world\n   [1] foo.html\n"},
    {"empty_values", "<ul><li><a href=\"\">Policies</a></li><li><a href=\"p.html\">Next</a></li></ul>",
     "   * Policies\n   * Next[1]\n   [1] p.html\n"},
    {"blanks_around_equals", "<p><a href = \"a.html\">a</a> b</p>", " a[1] b\n   [1] a.html\n"},
    {"bare_less_than", "<p>if a < b then c > d; more</p>", " if a < b then c > d; more\n"},
    {"bare_ampersand", "<pre>cmd &</pre><p>after</p>", " cmd &\n\n after\n"},
    {"script_holding_less_than", "<script>if (a<b) go();</script><p>the rest</p>", " the rest\n"},
    {"comment_holding_markup", "<!-- <p>old text</p> --><p>new text</p>", " new text\n"},
    {"references_across_a_long_line",
     "<p>say \"hi\" &amp; more " /* the reference lands past 255 bytes */
     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa&quot;x&quot;</p>",
     " say \"hi\" & more\n " + std::string(78, 'a') + "\n " + std::string(78, 'a') + "\n " +
         std::string(78, 'a') + "\n " + std::string(16, 'a') + "\"x\"\n"},
    {"numeric_and_named_references", "<p>&#64; &#x41; &#60;tag&#62; &lbrace;&rcub; &amp;</p>",
     " @ A <tag> {} &\n"},
    {"no_html_end_tag", "<p>first</p><p>the last words", " first\n\n the last words\n"},
};

class BrokenMarkup : public ::testing::TestWithParam<PageCase> {};

TEST_P(BrokenMarkup, ReadsAsMeant) {
    RunResult r = read_page(GetParam().page, true);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(laid_out(r), GetParam().text) << r.out;
    EXPECT_EQ(r.out.find("\nEOF\n"), std::string::npos) << "the last screen waits as every other";
}

INSTANTIATE_TEST_SUITE_P(Html, BrokenMarkup, ::testing::ValuesIn(broken_markup), CaseName());

TEST(HtmlFrontEnd, WithoutTheOptInThePageReadsAsItAlwaysDid) {
    const char* page = "<p>One <a href='x.html'>two</a> three four.</p>\n</html>\n";
    // The value runs on to the next quote, and the page with it.
    EXPECT_EQ(laid_out(read_page(page, false)), "EOF\n");
    EXPECT_EQ(laid_out(read_page(page, true)), " One two[1] three four.\n   [1] x.html\n");
}

TEST(HtmlFrontEnd, AMissingPageIsAnError) {
    Launch run;
    run.args = {"html", "missing.html"};
    run.files = {{"html.app", reader_app(true)}};
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vweaver: cannot open missing.html: No such file or directory\n");
    run.files = {{"html.app", reader_app(false)}};
    r = run_vweaver(run);
    EXPECT_EQ(r.status, 0) << "without the opt-in, as always";
    EXPECT_NE(r.out.find("missing.html\nInput SGML file not found!\n"), std::string::npos) << r.out;
}

TEST(HtmlFrontEnd, ReadsACompressedPage) {
    Launch run;
    run.args = {"html", "page.html.gz"};
    run.files = {{"html.app", reader_app(true)}, {"page.html", "<title>Packed</title><p>one &amp; two"}};
    run.prepare = [](const std::string& dir) {
        ASSERT_EQ(std::system(("gzip " + dir + "/page.html").c_str()), 0);
    };
    EXPECT_EQ(laid_out(run_vweaver(run)), "                                    Packed\n\n one & two\n");
}

// Real pages (their licences: tests/fixtures/html/README.md): the reader
// shows their text and nothing of their markup.
TEST(HtmlFrontEnd, RealPagesLeaveNoLitter) {
    for (const char* name : {"libffi-multiple-abis.html", "sqlite-about.html", "cmake-option.html"}) {
        RunResult r = read_page(source_file("tests/fixtures/html/" + std::string(name)), true);
        std::string text = laid_out(r);
        EXPECT_EQ(r.status, 0) << name;
        for (const char* litter : {"</", "=\"", "&amp;", "&lt;", "&#", "&nbsp;", "\nEOF\n", "Attribute", "Aborted"})
            EXPECT_EQ(text.find(litter), std::string::npos) << name << ": " << litter << " in\n" << text;
    }
    std::string sqlite = laid_out(read_page(source_file("tests/fixtures/html/sqlite-about.html"), true));
    EXPECT_NE(sqlite.find("SQLite is an in-process library that implements a"), std::string::npos) << sqlite;
    std::string cmake = laid_out(read_page(source_file("tests/fixtures/html/cmake-option.html"), true));
    EXPECT_NE(cmake.find("Provide a boolean option that the user can optionally select."), std::string::npos);
}

// ---- documents from a pipe --------------------------------------------------------------

// Sections opened by <s>; the third one steps back once (to the section
// before the one just shown, the first): the text read after a step back
// comes from a recorded mark.
const char* const kMarksApp =
    "80 string body  variable n  0 n !\n"
    ": <s> mark_position  1 n +!  n @ 3 = if prev_mark then  body read_into ;\n"
    ": </s> body body strlen 1- type cr clear_read ;\n"
    ": <end> #tib >in ! bye ;\n"
    "sviewer\n"
    "bye\n";
const char* const kMarksDoc = "<s>\none</s>\n<s>\ntwo</s>\n<s>\nthree</s>\n<s>\nfour</s>\n<end>\n";

TEST(PipedDocument, PagesBackToTheSameTextAsAFile) {
    Launch file;
    file.args = {"marks", "doc.sgm"};
    file.files = {{"marks.app", kMarksApp}, {"doc.sgm", kMarksDoc}};
    RunResult from_file = run_vweaver(file);
    EXPECT_NE(from_file.out.find("one\ntwo\none\ntwo\nthree\nfour\n"), std::string::npos) << from_file.out;

    Launch piped = file;
    piped.program = "/bin/sh";
    piped.args = {"-c", std::string("cat doc.sgm | ") + VWEAVER_BIN + " marks /dev/stdin"};
    RunResult from_pipe = run_vweaver(piped);
    EXPECT_EQ(from_pipe.status, 0);
    EXPECT_EQ(from_pipe.out.substr(from_pipe.out.find("Core:")), from_file.out.substr(from_file.out.find("Core:")));
}

}  // namespace
