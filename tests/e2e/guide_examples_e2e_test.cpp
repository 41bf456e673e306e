// Every example of the user guide runs as written: each <code> block of
// examples/guide.sgm is typed at the prompt of a fresh `vweaver ex` (whose
// document is a small fixture), must make the engine print none of its
// error messages, and must print what its "\ prints TEXT" comments say, in
// their order.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace {

std::string decoded(std::string text) {
    for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
            text.replace(at, std::string(from).size(), to);
    }
    return text;
}

struct Example {
    std::string name;   // the section's heading and the block's number in it
    std::string code;
};

void PrintTo(const Example& e, std::ostream* os) { *os << e.name; }

// The <code> blocks of the guide, named after their sections.
std::vector<Example> guide_examples() {
    std::string doc = source_file("examples/guide.sgm");
    std::vector<Example> out;
    std::string heading;
    int in_section = 0;
    for (size_t at = 0;;) {
        size_t h = doc.find("<h>", at), c = doc.find("<code>", at);
        if (c == std::string::npos) break;
        if (h != std::string::npos && h < c) {
            heading = doc.substr(h + 3, doc.find("</h>", h) - h - 3);
            in_section = 0;
            at = h + 3;
            continue;
        }
        size_t end = doc.find("</code>", c);
        std::string name;
        for (char ch : heading + " " + std::to_string(++in_section))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        out.push_back({name, decoded(doc.substr(c + 7, end - c - 7))});
        at = end;
    }
    return out;
}

// The texts the block's "\ prints TEXT" comments promise.
std::vector<std::string> promised(const std::string& code) {
    std::vector<std::string> texts;
    std::stringstream ss(code);
    for (std::string line; std::getline(ss, line);) {
        size_t at = line.find("\\ prints ");
        if (at != std::string::npos) texts.push_back(line.substr(at + 9));
    }
    return texts;
}

// What the files the examples name hold.
const char* const kDocument =
    "<title>Guide example</title>\n"
    "<page>\n<p>First page.</p>\n"
    "<page>\n<p>Second page.</p>\n"
    "<end>\n";

class GuideExample : public ::testing::TestWithParam<Example> {};

TEST_P(GuideExample, RunsAsWritten) {
    const Example& e = GetParam();
    Launch run;
    run.args = {"ex"};
    run.files = {{"ex.app", "\\ the examples are typed at the prompt\n"},
                 {"ex.sgm", kDocument},
                 {"notes.txt", "first line\nsecond line\n"},
                 {"util.app", ": twice  2 * ;\n"},
                 {"memo.app", source_file("examples/memo.app")}};
    run.input = e.code;
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.err, "");
    for (const char* m : {"? \n", "Aborted", "P Stack", "R Stack", "Address out of range",
                          "Divide by zero", "Word Not Found", "ERROR", "without matching",
                          "left open", "Digit out of range", "File open error", "not a word",
                          "holds no routine", "Stack Empty", "EOF\n"})
        EXPECT_EQ(r.out.find(m), std::string::npos) << m << " in:\n" << r.out;
    size_t at = 0;
    for (const std::string& text : promised(e.code)) {
        size_t found = r.out.find(text, at);
        EXPECT_NE(found, std::string::npos) << "\"" << text << "\" not printed in:\n" << r.out.substr(at);
        if (found != std::string::npos) at = found + text.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Guide, GuideExample, ::testing::ValuesIn(guide_examples()),
                         [](const auto& example) { return example.param.name; });

// The reader of the guide pages its document with the keys: the pages in
// turn, one back, a search, and q.
TEST(GuideExamples, TheReaderPagesBackAndSearches) {
    std::string code;
    for (const Example& e : guide_examples())
        if (e.code.find("mark_position") != std::string::npos) code = e.code;
    ASSERT_FALSE(code.empty());
    Launch run;
    run.args = {"reader"};
    run.files = {{"reader.app", code},
                 {"reader.sgm", "<page>\n<p>One.</p>\n<page>\n<p>Two.</p>\n<page>\n<p>Three.</p>\n<end>\n"}};
    run.input = " b /Three\n q";
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::string seen;
    for (const char* page : {"One.", "Two.", "Three."})
        for (size_t at = r.out.find(page); at != std::string::npos; at = r.out.find(page, at + 1))
            seen += std::to_string(at) + ":" + page + " ";
    // One, Two, One again (b), Three (found), and q leaves without more.
    size_t one = r.out.find("One."), two = r.out.find("Two."), one_again = r.out.find("One.", one + 1),
           three = r.out.find("Three.");
    EXPECT_LT(one, two);
    EXPECT_LT(two, one_again) << seen;
    EXPECT_LT(one_again, three) << seen;
    EXPECT_NE(r.out.find("Found"), std::string::npos) << r.out;
}

}  // namespace
