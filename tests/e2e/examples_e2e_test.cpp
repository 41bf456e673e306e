// End-to-end runs of the bundled example applications, as `scripts/run NAME`
// starts them: the files of examples/ in the working directory. The reader
// applications (guide, html) take their keys from standard input; without
// a terminal their pages come out one after the other, each followed by its
// status line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "platform/glyph.h"

namespace {

using namespace std::string_literals;

std::string example(const std::string& name) { return source_file("examples/" + name); }
std::string html_fixture(const std::string& name) { return source_file("tests/fixtures/html/" + name); }

// What follows the start-up lines.
std::string after_start(const RunResult& r) {
    size_t at = r.out.find("Core: N\n");
    return at == std::string::npos ? r.out : r.out.substr(at + 8);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);) lines.push_back(line);
    return lines;
}

// Messages the engine prints when an application goes wrong (the guide
// quotes some of them, indented); a reader run shows none of them.
void expect_no_engine_messages(const std::string& out) {
    for (const char* m : {"\nAborted", "\nAttribute name not found", "\nAttribute has no buffer",
                          "\nP Stack", "\nR Stack", "\nAddress out of range", "_vect holds no routine",
                          "Too many marks!", "Seek past EOF", ": Word redefined",
                          "Definition too long", "ERROR->", "\nEOF\n"})
        EXPECT_EQ(out.find(m), std::string::npos) << m << " in:\n" << out;
}

TEST(Examples, MemoShowsItsTitleCentredAndItsParagraph) {
    Launch run;
    run.args = {"memo"};
    run.files = {{"memo.app", example("memo.app")}, {"memo.sgm", example("memo.sgm")}};
    run.input = "2 3 + .\n";
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.out, kStarted +
                         "                              Quarterly report\n"
                         "Sales rose by ten percent this year.\n" +
                         kPrompt + "5 " + kEndOfInput);
    EXPECT_EQ(r.status, 0);
}

// ---- the user guide ------------------------------------------------------------

RunResult run_guide(const std::string& keys) {
    Launch run;
    run.args = {"guide"};
    run.files = {{"guide.app", example("guide.app")}, {"guide.sgm", example("guide.sgm")}};
    run.input = keys;
    return run_vweaver(run);
}

// The section headings of guide.sgm, in order.
std::vector<std::string> guide_headings() {
    std::vector<std::string> heads;
    std::string doc = example("guide.sgm");
    for (size_t at = doc.find("<h>"); at != std::string::npos; at = doc.find("<h>", at)) {
        at += 3;
        size_t end = doc.find("</h>", at);
        if (end == std::string::npos) break;
        if (doc.find('<', at) == end) heads.push_back(doc.substr(at, end - at));
    }
    return heads;
}

std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

TEST(Guide, ShowsItAllWhenStandardInputEnds) {
    RunResult r = run_guide("");
    EXPECT_EQ(r.status, 0);
    std::string out = after_start(r);
    size_t at = 0;
    for (const std::string& h : guide_headings()) {
        at = out.find(h, at);
        ASSERT_NE(at, std::string::npos) << h << " missing or out of order";
    }
    // The first wait met the end of input; after it nothing waited.
    EXPECT_EQ(out.find("EOF on STDIN"), out.rfind("EOF on STDIN"));
    expect_no_engine_messages(out);
}

// Each screen ends with the status line on row 25; the section above it
// starts on row 1 and leaves row 24 free, and no line reaches column 80
// (measured in the columns its UTF-8 text takes).
TEST(Guide, EverySectionFitsItsScreen) {
    std::vector<std::string> heads = guide_headings();
    RunResult r = run_guide(std::string(heads.size(), ' '));   // the last one leaves
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> lines = lines_of(after_start(r));
    std::vector<size_t> status;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("   Space next  b back") != std::string::npos) status.push_back(i);
    ASSERT_EQ(status.size(), heads.size());
    for (size_t k = 0; k < status.size(); ++k) {
        size_t s = status[k];
        ASSERT_GE(s, 24u);
        EXPECT_EQ(trimmed(lines[s - 24]), heads[k]);
        EXPECT_EQ(trimmed(lines[s - 1]), "") << heads[k];
        for (size_t i = s - 24; i <= s; ++i)
            EXPECT_LE(text_columns(lines[i].data(), lines[i].size()), 79u) << lines[i];
        std::string label = k + 1 < heads.size()
                                ? "Section " + std::to_string(k + 1) + " of " + std::to_string(heads.size())
                                : "End of the guide";
        EXPECT_EQ(lines[s].rfind(label, 0), 0u) << lines[s];
    }
}

// The keys, one after the other: next (Space, Enter, PgDn), back (b,
// PgUp), Home, a search for a text in section 13 with the key that
// follows it, back, and Escape. Each status line shows the section then on
// the screen.
TEST(Guide, KeysPageSearchAndQuit) {
    RunResult r = run_guide("  \nb\0I\0Q\0G/marker\nkb\x1b"s);
    EXPECT_EQ(r.status, 0);
    std::string out = after_start(r);
    std::string seen;
    for (size_t at = out.find("\nSection "); at != std::string::npos; at = out.find("\nSection ", at + 1)) {
        size_t digits = at + 9, stop = out.find_first_not_of("0123456789", digits);
        if (stop != digits && stop != std::string::npos && out.compare(stop, 3, " of") == 0)
            seen += out.substr(digits, stop - digits) + " ";
    }
    EXPECT_EQ(seen, "1 2 3 4 3 2 3 1 13 12 ");
    EXPECT_NE(out.find("  Found marker"), std::string::npos) << out;
    size_t found = out.find("  Found marker");
    EXPECT_NE(out.find("                                  Searching\n", found), std::string::npos);
    expect_no_engine_messages(out);
}

// A guide of more sections than the viewer has marks: reading on past the
// table's end, b and a resize there (refused: the same section waits
// again), and a search that finds a text beyond the table; then the rest
// to the end.
TEST(Guide, MoreSectionsThanMarks) {
    std::string doc;
    for (int n = 1; n <= 1100; ++n)
        doc += "<sect>\n<h>Part " + std::to_string(n) + "</h>\n<p>Text of part " + std::to_string(n) +
               ".</p>\n";
    Launch run;
    run.args = {"guide"};
    run.files = {{"guide.app", example("guide.app")}, {"guide.sgm", doc + "<end>\n"}};
    run.input = std::string(1050, ' ') + "b\x7f/Part 1080\nk";   // 127: a resize
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.status, 0);
    std::string out = after_start(r);
    std::vector<int> seen;
    for (size_t at = out.find("\nSection "); at != std::string::npos; at = out.find("\nSection ", at + 1))
        seen.push_back(std::atoi(out.c_str() + at + 9));
    ASSERT_EQ(seen.size(), 1054u);
    EXPECT_EQ(seen[1050], 1051);   // b, then a resize, past the table's end: the same
    EXPECT_EQ(seen[1051], 1051);   // section waits again (no mark to go back to)
    EXPECT_EQ(seen[1052], 1051);
    EXPECT_EQ(seen[1053], 1080);   // the search's section
    EXPECT_NE(out.find("  Found Part 1080"), std::string::npos);
    EXPECT_NE(out.find("Text of part 1100."), std::string::npos) << "read to the end";
    expect_no_engine_messages(out);
}

// ---- the HTML reader ---------------------------------------------------------------

RunResult run_html(const std::string& page, const std::string& keys, const std::string& name = "page.html") {
    Launch run;
    run.args = {"html", name};
    run.files = {{"html.app", example("html.app")}, {name, page}};
    run.input = keys;
    return run_vweaver(run);
}

TEST(Html, LaysOutTheSamplerPage) {
    RunResult r = run_html(html_fixture("sampler.html"), "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(after_start(r),
              "                              Sampler & friends\n"
              "\n"
              "                                 The sampler\n"
              "\n"
              " A paragraph with bold, strong, italic and emphasised words, a link[1], an\n"
              " in-page link[2], and a span.\n"
              " After a line break: caf\u00e9 caf\u00e9 \u201cquoted\u201d it\u2019s 'x'.\n"
              "   [1] https://example.org/one\n"
              "   [2] #top\n"
              "\n"
              " Entities\n"
              "\n"
              " & < > \" [ ] \u00a9 &unknown; AT&T\n"
              "\n"
              " Lists\n"
              "\n"
              "   * First item\n"
              "   * Second item, long enough to be wrapped at the right edge of the screen,\n"
              "     with more words.\n"
              "      1. one\n"
              "      2. two\n"
              "\n"
              " int main(void)\n"
              " {\n"
              " Page 1  Sampler & friends   Space  b  Tab link  h back  / search  q quitEOF on \n"
              "STDIN\n"
              "     return 0; /* <0> */\n"
              "\n"
              " }\n"
              "\n"
              " A split tag: unknown tags pass.\n"
              "\n"
              " cell one  cell two\n"
              "\n"
              " [a picture] Upper[3] Anchor Page\n"
              "   [3] https://example.org/two\n"
              "\n"
              " " + std::string(78, '-') + "\n"
              "\n"
              " The end.\n");
}

// Lines 78 columns wide (80 x 25 through a pipe): where the text meets the
// right edge, runs of words, a link's number, bold words and <pre> text
// break as a word at a time would.
struct EdgeCase {
    const char* name;
    std::string page;
    std::string text;   // the laid-out page, up to its last status line
};

std::string words_of(int n, char c) {   // n words of five letters c
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + std::string(5, c);
    return s;
}

const EdgeCase edge_cases[] = {
    {"thirteen_words_fill_the_line", "<p>" + words_of(14, 'a') + "</p>",
     " " + words_of(13, 'a') + "\n aaaaa\n"},
    {"a_word_ends_on_the_last_column", "<p>" + words_of(12, 'a') + " bbbbbb cc</p>",
     " " + words_of(12, 'a') + " bbbbbb\n cc\n"},
    {"a_link_number_takes_its_word_along", "<p>" + words_of(12, 'a') + " <a href=x>bbbbb</a> c</p>",
     " " + words_of(12, 'a') + "\n bbbbb[1] c\n   [1] x\n"},
    {"bold_words_among_plain", "<p>" + words_of(12, 'a') + " <b>bb cccc</b> dd</p>",
     " " + words_of(12, 'a') + " bb\n cccc dd\n"},
    {"alternative_text_wraps_as_one_word", "<p>" + words_of(12, 'a') + " <img alt=\"aa bb\"> c</p>",
     " " + words_of(12, 'a') + "\n [aa bb] c\n"},
    {"a_word_longer_than_the_line", "<p>a " + std::string(100, 'w') + " b</p>",
     " a\n " + std::string(78, 'w') + "\n " + std::string(22, 'w') + " b\n"},
    {"pre_text_longer_than_the_line", "<pre>" + std::string(90, 'x') + "\n  y  z</pre>",
     " " + std::string(78, 'x') + "\n " + std::string(12, 'x') + "\n   y  z\n"},
};

class HtmlEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(HtmlEdge, BreaksAsAWordAtATime) {
    std::string out = after_start(run_html(GetParam().page, ""));
    size_t end = out.rfind("\n End  ");
    if (end != std::string::npos) out.erase(end + 1);
    while (out.size() > 1 && out.end()[-1] == '\n' && out.end()[-2] == '\n') out.pop_back();
    EXPECT_EQ(out, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Html, HtmlEdge, ::testing::ValuesIn(edge_cases), CaseName());

// A page from libffi's manual as Debian installs it (its licence is in the
// page): navigation links, a rule, a heading, entities, comments and
// attributes in plenty, none of which leaves a trace.
TEST(Html, ShowsARealPageCleanly) {
    RunResult r = run_html(html_fixture("libffi-multiple-abis.html"), "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(after_start(r),
              "   Multiple ABIs (libffi: the portable foreign function interface library)\n"
              "\n"
              " Next: The Closure API[1], Previous: Types[2], Up: Using libffi[3]   [Index[4]]\n"
              "   [1] The-Closure-API.html\n"
              "   [2] Types.html\n"
              "   [3] Using-libffi.html\n"
              "   [4] Index.html\n"
              "\n"
              " " + std::string(78, '-') + "\n"
              "\n"
              " 2.4 Multiple ABIs\n"
              "\n"
              " A given platform may provide multiple different ABIs at once. For instance,\n"
              " the x86 platform has both \u2018stdcall\u2019 and \u2018fastcall\u2019 functions.\n"
              "\n"
              " libffi provides some support for this. However, this is necessarily\n"
              " platform-specific.\n"
              "\n\n\n\n\n\n\n"
              " End  Multiple ABIs (libffi: the   Space  b  Tab link  h back  / search  q quitE\n"
              "OF on STDIN\n");
}

// A page of `sections` sections, each a heading, a paragraph over two
// source lines with a link and bold words, a list, a <pre> block and a
// closing paragraph, about fifteen rows; the word `needle` closes sections
// 9 and 14.
std::string long_page(int sections) {
    std::string d = "<html><head><title>Long page</title></head><body>\n";
    for (int k = 1; k <= sections; ++k) {
        std::string n = std::to_string(k);
        d += "<h2>Section " + n + "</h2>\n<p>Paragraph " + n + " has <b>bold words</b> and a <a href=\"s" + n +
             ".html\">link</a>,\nand runs over two lines of the source, long enough to wrap once.</p>\n"
             "<ul>\n<li>item one of " + n + "</li>\n<li>item two of " + n + "</li>\n</ul>\n"
             "<pre>\ncode " + n + "\n    indented\n</pre>\n<p>Closing words of " + n +
             (k == 9 || k == 14 ? " and a needle" : "") + ".</p>\n";
    }
    return d + "</body></html>\n";
}

// The label of a status line, " Page N  ...q quit", " Page N of M  ...q quit"
// or " End  ...q quit": "Page N" or "End"; empty for any other line.
std::string status_label(const std::string& line) {
    if (line.find("q quit") == std::string::npos) return "";
    if (line.rfind(" End  ", 0) == 0) return "End";
    if (line.rfind(" Page ", 0) != 0) return "";
    size_t stop = line.find_first_not_of("0123456789", 6);
    if (stop == 6 || stop == std::string::npos) return "";
    if (line.compare(stop, 2, "  ") != 0 && line.compare(stop, 4, " of ") != 0) return "";
    return line.substr(1, stop - 1);
}

// The pages a run drew, each with the label of its status line: "Page N"
// or "End". The search's lines on row 25 are left out.
std::vector<std::pair<std::string, std::string>> pages_of(const std::string& out) {
    std::vector<std::pair<std::string, std::string>> pages;
    std::string page;
    for (const std::string& line : lines_of(out)) {
        std::string label = status_label(line);
        if (!label.empty()) {
            size_t a = page.find_first_not_of('\n'), b = page.find_last_not_of('\n');
            pages.emplace_back(label, a == std::string::npos ? "" : page.substr(a, b - a + 1));
            page.clear();
        } else if (line.rfind("Enter search string:", 0) && line.rfind("Searching for:", 0) &&
                   line.rfind("  Could not find", 0)) {
            page += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
        }
    }
    return pages;
}

// Going back lays the document out again from a mark: every page drawn on
// the way back, and the first one after Home, is the page drawn forward.
TEST(Html, PagesBackToTheSamePages) {
    std::string doc = long_page(16);
    auto forward = pages_of(after_start(run_html(doc, std::string(40, ' '))));
    ASSERT_GE(forward.size(), 8u);
    ASSERT_EQ(forward.back().first, "End");
    size_t n = forward.size();
    std::string keys = std::string(n - 1, ' ') + std::string(n - 1, 'b') + "\0G"s + "q";
    RunResult r = run_html(doc, keys);
    EXPECT_EQ(r.status, 0);
    auto drawn = pages_of(after_start(r));
    ASSERT_EQ(drawn.size(), 2 * n);
    for (size_t k = n; k < drawn.size(); ++k) {
        size_t page = k < 2 * n - 1 ? 2 * n - 2 - k : 0;   // back to page 1, then Home
        EXPECT_EQ(drawn[k].first, forward[page].first == "End" ? "End" : forward[page].first);
        EXPECT_EQ(drawn[k].second, forward[page].second) << drawn[k].first;
    }
    expect_no_engine_messages(r.out);
}

// A search lays the rest out silently and shows the page holding the text;
// an empty entry searches again from the next page; a text that is not
// there is reported and the page shown before comes back.
TEST(Html, SearchShowsThePageThatHoldsTheText) {
    std::string doc = long_page(16);
    auto forward = pages_of(after_start(run_html(doc, std::string(40, ' '))));
    std::vector<std::string> holding;
    for (auto& p : forward)
        if (p.second.find("needle") != std::string::npos) holding.push_back(p.first);
    ASSERT_EQ(holding.size(), 2u);
    RunResult r = run_html(doc, "/needle\n/\n/haystack\nkq");
    EXPECT_EQ(r.status, 0);
    std::string out = after_start(r);
    auto drawn = pages_of(out);
    ASSERT_EQ(drawn.size(), 4u) << out;
    EXPECT_EQ(drawn[1].first, holding[0]);
    EXPECT_EQ(drawn[2].first, holding[1]);
    EXPECT_NE(out.find("Searching for: needle"), std::string::npos);
    EXPECT_NE(out.find("  Could not find haystack" + std::string(14, ' ') + "Press any key to continue"),
              std::string::npos) << out;
    EXPECT_EQ(drawn[3], drawn[2]);   // the page shown before the failed search
}

// A page long enough for more than a thousand screens: marks stop short of
// the table's end, and going back from the last screens still works.
TEST(Html, MoreScreensThanMarks) {
    std::string doc = "<html><body>\n";
    for (int k = 0; k < 14000; ++k) doc += "<p>Paragraph " + std::to_string(k) + ".</p>\n";
    doc += "</body></html>\n";
    RunResult r = run_html(doc, std::string(1100, ' ') + "bq");
    EXPECT_EQ(r.status, 0);
    auto drawn = pages_of(after_start(r));
    ASSERT_EQ(drawn.size(), 1102u);
    EXPECT_EQ(drawn[1100].first, "Page 1101");
    EXPECT_EQ(drawn[1101], drawn[1099]);
    expect_no_engine_messages(r.out);
}

}  // namespace
