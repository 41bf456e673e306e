// End-to-end tests of the words an application may define for UTF-8 text
// and its window's size: what the engine runs and when (through pipes,
// --size), the bundled readers at other sizes through pipes, and on a
// pseudo-terminal at 60 x 20 and 132 x 43 with a resize while reading, in a
// UTF-8 locale and in LANG=C.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "e2e/pty.h"
#include "e2e/vt.h"
#include "platform/glyph.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);) lines.push_back(line);
    return lines;
}

int columns(const std::string& s) { return int(text_columns(s.data(), s.size())); }

// ---- what the engine runs, and when -------------------------------------------------

// An application with window_size and char_widths: a key read before the
// viewer meets a window that differs from the console, sviewer tells the
// size each time and the widths once.
const char* const kHooksApp =
    "variable ranges\n"
    ": char_widths ( first last columns -- ) drop drop drop 1 ranges +! ;\n"
    ": window_size ( cols rows -- ) .\" window \" . . right_margin @ . ;\n"
    ": keys key . key . ;  keys\n"
    ": <x> ranges @ 400 > . ranges @ . ;\n"
    ": <y> ranges @ . #tib >in ! bye ;\n"
    ": show sviewer ;\n"
    "show\n";

struct HookCase {
    const char* name;
    std::vector<std::string> options;
    std::string expected_start;   // what the key reads and the first sviewer print
};

void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

const HookCase hook_cases[] = {
    // Through a pipe the window is 80 x 25, as the console: the keys are read.
    {"pipe_80x25", {}, "65 66 window 25 80 80 1 "},
    // --size 100x30 differs: the first key read is the resize, 0 then 127.
    {"size_option", {"--size", "100x30"}, "window 30 100 100 0 127 window 30 100 100 1 "},
};

class Hooks : public ::testing::TestWithParam<HookCase> {};

TEST_P(Hooks, RunAtTheViewerStartAndAtAKeyReadAfterAResize) {
    const HookCase& c = GetParam();
    Launch run;
    run.args = c.options;
    run.args.insert(run.args.end(), {"h"});
    run.files = {{"h.app", kHooksApp}, {"h.sgm", "<x>\n<y>\n"}};
    run.input = "AB";
    RunResult r = run_vweaver(run);
    size_t at = r.out.find("Core: N\n");
    ASSERT_NE(at, std::string::npos) << r.out;
    std::string out = r.out.substr(at + 8);
    EXPECT_EQ(out.substr(0, c.expected_start.size()), c.expected_start) << out;
    // Between the two tags the widths were not told again.
    std::vector<std::string> words;
    std::stringstream ss(out);
    for (std::string w; ss >> w;) words.push_back(w);
    auto tag = std::find(words.begin(), words.end(), "1");
    ASSERT_TRUE(tag != words.end() && tag + 2 < words.end()) << out;
    EXPECT_EQ(*(tag + 1), *(tag + 2)) << "char_widths runs once: " << out;
}

INSTANTIATE_TEST_SUITE_P(Cases, Hooks, ::testing::ValuesIn(hook_cases),
                         CaseName());

struct SizeOption {
    const char* name;
    std::vector<std::string> args;
};

void PrintTo(const SizeOption& c, std::ostream* os) { *os << c.name; }

const SizeOption bad_sizes[] = {
    {"too_small", {"--size", "39x10"}},
    {"too_large", {"--size=1001x20"}},
    {"not_a_size", {"--size", "wide"}},
    {"trailing_text", {"--size", "80x25x"}},
    {"missing", {"--size"}},
};

class BadSize : public ::testing::TestWithParam<SizeOption> {};

TEST_P(BadSize, IsRefusedBeforeAnythingStarts) {
    Launch run;
    run.args = GetParam().args;
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("vweaver: --size wants COLSxROWS, from 40x10 to 1000x1000", 0), 0u) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadSize, ::testing::ValuesIn(bad_sizes),
                         CaseName());

// ---- the readers at other sizes, through pipes ----------------------------------------

struct ReaderCase {
    const char* name;
    std::string app, page;   // page: a fixture for html, "" for the guide
    int cols, rows;
};

void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

const ReaderCase reader_cases[] = {
    {"guide_60x20", "guide", "", 60, 20},
    {"guide_132x43", "guide", "", 132, 43},
    {"html_60x20", "html", "languages.html", 60, 20},
    {"html_40x10", "html", "languages.html", 40, 10},
    {"html_132x43", "html", "languages.html", 132, 43},
};

Launch reader_launch(const ReaderCase& c, const std::string& keys) {
    Launch run;
    run.args = {"--size", std::to_string(c.cols) + "x" + std::to_string(c.rows), c.app};
    run.files = {{c.app + ".app", source_file("examples/" + c.app + ".app")}};
    if (c.page.empty()) {
        run.files.push_back({"guide.sgm", source_file("examples/guide.sgm")});
    } else {
        run.args.push_back(c.page);
        run.files.push_back({c.page, source_file("tests/fixtures/html/" + c.page)});
    }
    run.input = keys;
    return run;
}

class Readers : public ::testing::TestWithParam<ReaderCase> {};

// A status line: the guide's "Section k of n" or "End of the guide", the
// HTML reader's " Page k" or " End".
bool is_status(const std::string& line, bool guide) {
    if (guide) return line.rfind("Section ", 0) == 0 || line.rfind("End of the guide", 0) == 0;
    return line.rfind(" Page ", 0) == 0 || line.rfind(" End ", 0) == 0;
}

// Paging with Space: every screen is `rows` lines of the stream, its status
// line last, and no line reaches the last column; the guide leaves the row
// above the status line free.
TEST_P(Readers, FillTheWindowThroughPipes) {
    const ReaderCase& c = GetParam();
    bool guide = c.page.empty();
    RunResult r = run_vweaver(reader_launch(c, std::string(60, ' ')));
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> lines = lines_of(r.out);
    std::vector<size_t> status;
    for (size_t i = 0; i < lines.size(); ++i)
        if (is_status(lines[i], guide)) status.push_back(i);
    ASSERT_GE(status.size(), 1u) << r.out;
    ASSERT_GE(status[0] + 1, size_t(c.rows)) << r.out;
    for (size_t k = 1; k < status.size(); ++k)
        EXPECT_EQ(status[k] - status[k - 1], size_t(c.rows)) << "screen " << k;
    for (size_t k = 0; guide && k < status.size(); ++k)
        EXPECT_EQ(lines[status[k] - 1].find_first_not_of(' '), std::string::npos) << lines[status[k] - 1];
    for (size_t i = status[0] + 1 - size_t(c.rows); i < lines.size(); ++i)
        EXPECT_LT(columns(lines[i].substr(0, lines[i].find("EOF on STDIN"))), c.cols) << lines[i];
}

INSTANTIATE_TEST_SUITE_P(Cases, Readers, ::testing::ValuesIn(reader_cases),
                         CaseName());

TEST(Readers, WriteUtf8AsItIsThroughPipes) {
    RunResult r = run_vweaver(reader_launch({"html", "html", "languages.html", 80, 25}, ""));
    for (const char* word : {"café", "Größe", "Ελληνικά", "Русский", "日本語の文は二つの列の幅を取ります。",
                             "“quoted”"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

// ---- on a terminal ------------------------------------------------------------------------

class AtAWindow : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override {
        char tmpl[] = "/tmp/vweaver-win-XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        dir = tmpl;
        for (const char* f : {"guide.app", "guide.sgm", "html.app"}) write(f, source_file(std::string("examples/") + f));
        write("languages.html", source_file("tests/fixtures/html/languages.html"));
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir + "'";
        if (std::system(cmd.c_str()) != 0) { /* best effort */ }
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
    }
    std::vector<std::string> env(const char* locale) const {
        return {"HOME=" + dir, "TERM=xterm", std::string("LC_ALL=") + locale, std::string("LANG=") + locale,
                "VWEAVER_HISTORY=off"};
    }
};

// The screen after what the program drew: the bytes up to `resized_at`
// at the first size, the rest at the second.
VtScreen draw(const Terminal& t, int cols, int rows, size_t resized_at = std::string::npos,
              int cols2 = 0, int rows2 = 0) {
    VtScreen vt(cols, rows);
    vt.feed(t.seen.substr(0, resized_at));
    if (resized_at != std::string::npos) {
        vt.resize(cols2, rows2);
        vt.feed(t.seen.substr(resized_at));
    }
    return vt;
}

// The status line on the last row, no row reaching the last column; the
// guide leaves the row above the status line free.
void expect_fills(const VtScreen& vt, const std::string& label) {
    EXPECT_EQ(vt.row(vt.rows()).rfind(label, 0), 0u) << vt.row(vt.rows());
    if (label.rfind("Section", 0) == 0) {
        EXPECT_EQ(vt.row(vt.rows() - 1), "");
    }
    for (int r = 1; r <= vt.rows(); ++r) EXPECT_LT(vt.row_width(r), vt.cols()) << vt.row(r);
}

// Status lines drawn so far: each ends with the keys, in full or short.
int statuses(const std::string& seen) { return count_of(seen, "q quit") + count_of(seen, "/ q"); }

// Waits for the n-th status line.
bool wait_status(Terminal& t, int n) {
    return t.wait_until([n](const std::string& seen) { return statuses(seen) >= n; });
}

struct WindowCase {
    const char* name;
    std::vector<std::string> args;
    int cols, rows, cols2, rows2;
    std::string label;    // the status line's start
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

const WindowCase window_cases[] = {
    {"guide_60x20_to_132x43", {"guide"}, 60, 20, 132, 43, "Section 1 of"},
    {"guide_132x43_to_60x20", {"guide"}, 132, 43, 60, 20, "Section 1 of"},
    {"html_60x20_to_132x43", {"html", "languages.html"}, 60, 20, 132, 43, " "},
    {"html_132x43_to_60x20", {"html", "languages.html"}, 132, 43, 60, 20, " "},
};

class Windows : public AtAWindow, public ::testing::WithParamInterface<WindowCase> {};

// The reader uses the whole window; after a resize it draws the same place
// again at the new size: the words of the line that was first are on the
// screen, and it still fills the window.
TEST_P(Windows, AreFilledAndRedrawnAtTheirNewSize) {
    const WindowCase& c = GetParam();
    Terminal t;
    ASSERT_TRUE(t.start(dir, env("C.UTF-8"), c.args, c.cols, c.rows)) << "no pseudo-terminal";
    ASSERT_TRUE(wait_status(t, 1)) << t.seen;
    if (c.cols < 100) {   // read on into the page first, so the place is not its start
        t.type(" ");
        ASSERT_TRUE(wait_status(t, 2)) << t.seen;
    }
    VtScreen before = draw(t, c.cols, c.rows);
    expect_fills(before, c.label);
    std::string first = before.row(1);
    first = first.substr(first.find_first_not_of(' '));
    first = first.substr(0, first.find(' '));   // its first word
    int shown = statuses(t.seen);
    size_t at = t.seen.size();
    t.resize(c.cols2, c.rows2);
    ASSERT_TRUE(wait_status(t, shown + 1)) << t.seen.substr(at);
    VtScreen after = draw(t, c.cols, c.rows, at, c.cols2, c.rows2);
    expect_fills(after, c.label);
    std::string screen;
    for (int r = 1; r <= after.rows(); ++r) screen += after.row(r) + "\n";
    EXPECT_NE(screen.find(first), std::string::npos) << first << " not in:\n" << screen;
    t.type("q");
    EXPECT_EQ(t.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Windows, ::testing::ValuesIn(window_cases),
                         CaseName());

// The same page on a terminal that speaks UTF-8 and on one that does not:
// letters as written, or in plain ASCII letters in the same columns.
TEST_F(AtAWindow, LettersAreWrittenOrTransliteratedAsTheLocaleSpeaks) {
    struct {
        const char* locale;
        std::vector<std::string> shown;
    } cases[] = {
        {"C.UTF-8", {"un café, une élève naïve", "Ελληνικά γράμματα", "Русский язык", "日本語の文は", "→ — …"}},
        {"C", {"un cafe, une eleve naive", "???????? ????????", "??????? ????", "????????????", "> - ."}},
    };
    for (auto& c : cases) {
        Terminal t;
        ASSERT_TRUE(t.start(dir, env(c.locale), {"html", "languages.html"}, 80, 25)) << "no pseudo-terminal";
        ASSERT_TRUE(wait_status(t, 1)) << t.seen;
        VtScreen vt = draw(t, 80, 25);
        std::string screen;
        for (int r = 1; r <= 25; ++r) screen += vt.row(r) + "\n";
        for (const std::string& s : c.shown) EXPECT_NE(screen.find(s), std::string::npos) << c.locale << ": " << s << "\n" << screen;
        if (std::string(c.locale) == "C") {
            for (unsigned char ch : t.seen) ASSERT_LT(ch, 0x80) << "a byte the terminal cannot show";
        }
        t.type("q");
        EXPECT_EQ(t.finish(), 0);
    }
}

}  // namespace
