// End-to-end runs of the bundled HTML reader following links, as a user
// does: local pages in a temporary folder, keys on standard input. Through
// a pipe each screen comes out followed by its status line, so a run reads
// as the screens it showed, in order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "e2e/pty.h"
#include "e2e/vt.h"

namespace {

using namespace std::string_literals;

// A screen: its status line (without the keys) and the lines drawn above it.
struct Screen {
    std::string status;
    std::vector<std::string> lines;
    std::string first() const { return lines.empty() ? "" : lines[0]; }
    bool shows(const std::string& text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

// The screens a run drew. A status line drawn again without anything drawn
// above it (a digit typed, a notice) counts as a screen with no lines.
std::vector<Screen> screens(const RunResult& r) {
    static const std::regex status("^ (Page [0-9]+( of [0-9]+)?|End)(  .*)?$");
    std::vector<Screen> all;
    Screen s;
    std::stringstream ss(r.out.substr(r.out.find("Core: N\n") + 8));
    for (std::string line; std::getline(ss, line);) {
        line = line.substr(0, line.find("EOF on STDIN"));
        line.erase(line.find_last_not_of(' ') + 1);
        if (std::regex_match(line, status)) {
            size_t keys = line.find("   Space");
            s.status = line.substr(1, keys == std::string::npos ? std::string::npos : keys - 1);
            all.push_back(s);
            s = Screen();
        } else if (!line.empty() && line.rfind(" Opening ", 0) != 0) {
            s.lines.push_back(line.substr(line.find_first_not_of(' ')));
        }
    }
    return all;
}

std::string paragraphs(const std::string& what, int n) {
    std::string d;
    for (int k = 1; k <= n; ++k) d += "<p>" + what + " paragraph " + std::to_string(k) + ".</p>\n";
    return d;
}

// index.html (three screens) links to a page in a subfolder, to a fragment
// of three.html, elsewhere, to a missing page, within itself, to a folder
// and to a page that is only there compressed.
Files pages() {
    return {
        {"index.html",
         "<html><head><title>Index</title></head><body>\n<h1>The index</h1>\n"
         "<p>Start: <a href=\"sub/two.html\">two</a>, <a href=\"three.html#part2\">part two</a>,\n"
         "<a href=\"mailto:someone@example.org\">mail</a>, <a href=\"http://example.org/a?b=1&amp;c=2\">web</a>,\n"
         "<a href=\"missing.html\">gone</a>, <a href=\"#bottom\">bottom</a>, <a href=\"sub/\">folder</a>,\n"
         "<a href=\"packed.html\">packed</a>, <a href=\"three.html#nowhere\">lost</a>.</p>\n" +
             paragraphs("Index", 22) +
             "<p id=\"bottom\">Bottom of the index, <a href=\"three.html\">three</a>.</p>\n</body></html>\n"},
        {"sub/two.html",
         "<title>Two</title><p>Second page: <a href=\"../thr%65e.html#part2\">three</a>.</p>"},
        {"sub/index.html", "<title>Sub</title><p>The folder's own index.</p>"},
        {"three.html", "<title>Three</title>" + paragraphs("Three", 30) +
                           "<h2 id=\"part2\">Part two</h2><p>The second part, <a href=\"index.html\">home</a>.</p>"},
        {"packed.html", "<title>Packed</title><p>Packed words.</p>"},
    };
}

RunResult browse(const std::string& keys, Files files = pages()) {
    Launch run;
    run.args = {"html", "index.html"};
    run.files = files;
    run.files.push_back({"html.app", source_file("examples/html.app")});
    run.input = keys;
    run.prepare = [](const std::string& dir) {
        std::string cmd = "gzip '" + dir + "/packed.html' 2>/dev/null";
        if (std::system(cmd.c_str()) != 0) { /* not every test has it */ }
    };
    return run_vweaver(run);
}

// The screens that drew something.
std::vector<Screen> drawn(const RunResult& r) {
    std::vector<Screen> d;
    for (const Screen& s : screens(r))
        if (!s.lines.empty()) d.push_back(s);
    return d;
}

void expect_clean(const RunResult& r) {
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    for (const char* m : {"Aborted", "Attribute", "Stack", "Too many", "Seek past EOF", "redefined", "\nEOF\n"})
        EXPECT_EQ(r.out.find(m), std::string::npos) << m << " in:\n" << r.out;
}

// index -> sub/two.html -> three.html#part2 (a relative path climbing out of
// the folder, percent-encoded): the screen starts with the element of that
// id; Backspace and h go back, each to the screen it was read at.
TEST(ReaderLinks, FollowAcrossPagesToAFragmentAndBack) {
    RunResult r = browse("1\n1\n\bq");
    expect_clean(r);
    auto d = drawn(r);
    ASSERT_EQ(d.size(), 4u) << r.out;
    EXPECT_EQ(d[0].status, "Page 1  Index");
    EXPECT_EQ(d[0].first(), "Index");
    EXPECT_EQ(d[1].status, "End  Two");
    EXPECT_TRUE(d[1].shows("Second page: three[1]."));
    EXPECT_EQ(d[2].first(), "Part two") << "the element of the fragment starts the screen";
    EXPECT_EQ(d[2].status, "End  Three");
    EXPECT_EQ(d[3].status, "End  Two");
    auto all = drawn(browse("1\n1\n\bhhq"));
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[4].lines, d[0].lines);
}

// Going back shows the screen the link was followed from, not the first.
// Once the end has been laid out, the status line counts the pages.
TEST(ReaderLinks, BackReturnsToTheScreenItWasReadAt) {
    auto forward = drawn(browse("  bq"));
    ASSERT_EQ(forward.size(), 4u);
    EXPECT_EQ(forward[1].status, "Page 2  Index");
    EXPECT_EQ(forward[2].status, "End  Index");
    EXPECT_EQ(forward[3].status, "Page 2 of 3  Index");
    EXPECT_TRUE(forward[2].shows("Bottom of the index, three[10].")) << forward[2].lines.back();
    auto d = drawn(browse("  10\nhq"));
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[3].status, "Page 1  Three");
    EXPECT_EQ(d[4].lines, forward[2].lines);
    EXPECT_EQ(d[4].status, "End  Index");
}

// A link within the page: its element starts the screen, and back returns
// to the first screen; a fragment that is not there is named and the first
// screen shown.
TEST(ReaderLinks, InPageLinksAndMissingFragments) {
    auto d = drawn(browse("6\nhq"));
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[1].first(), "Bottom of the index, three[10].");
    EXPECT_EQ(d[2].lines, d[0].lines);
    RunResult r = browse("9\nq");
    expect_clean(r);
    d = drawn(r);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[1].status, "Page 1 of 3  No #nowhere in this page") << "the look-up laid all of it out";
    EXPECT_TRUE(d[1].shows("Three paragraph 1."));
}

struct Notice {
    const char* name;
    const char* keys;
    const char* status;   // of the screen shown again
    const char* next;     // of the screen after it
};

// Targets that are not opened: named in the status line, the reader stays
// on the screen it was at, and the next key goes on from there.
const Notice notices[] = {
    {"mail", "3\n", "Page 1  Not a local page: mailto:someone@example.org", "Page 2  Index"},
    {"web", "4\n", "Page 1  Not a local page: http://example.org/a?b=1&c=2", "Page 2  Index"},
    {"missing_page", "5\n", "Page 1  Cannot open missing.html", "Page 2  Index"},
    {"no_such_link", "77\n", "Page 1 of 3  There is no link 77", "Page 2 of 3  Index"},
};

class ReaderNotices : public ::testing::TestWithParam<Notice> {};

TEST_P(ReaderNotices, NameTheTargetAndStay) {
    RunResult r = browse(std::string(GetParam().keys) + " q");
    expect_clean(r);
    auto d = drawn(r);
    ASSERT_EQ(d.size(), 3u) << r.out;
    EXPECT_EQ(d[1].status, GetParam().status);
    EXPECT_EQ(d[1].lines, d[0].lines);
    EXPECT_EQ(d[2].status, GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(Links, ReaderNotices, ::testing::ValuesIn(notices), CaseName());

// A folder opens its index.html; a page missing as written opens from its
// compressed copy.
TEST(ReaderLinks, FoldersAndCompressedPages) {
    auto d = drawn(browse("7\nh8\nq"));
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[1].status, "End  Sub");
    EXPECT_EQ(d[3].status, "End  Packed");
    EXPECT_TRUE(d[3].shows("Packed words."));
}

// A target of 150 bytes (generated manuals write them) is listed whole
// and leads to its fragment.
TEST(ReaderLinks, LongTargetsAreKeptWhole) {
    std::string id = "index-" + std::string(60, 'x') + "_002d" + std::string(20, 'y');
    std::string path = "a-folder-with-a-long-name/and-a-page-with-an-even-longer-name.html";
    std::string target = path + "#" + id;
    ASSERT_GT(target.size(), 150u);
    Files files = {{"index.html", "<title>Long</title><p><a href=\"" + target + "\">far</a></p>"},
                   {path, "<title>Far</title>" + paragraphs("Far", 30) + "<h2 id=\"" + id + "\">Found</h2><p>it.</p>"}};
    RunResult r = browse("1\nq", files);
    expect_clean(r);
    std::string joined = std::regex_replace(r.out, std::regex("\n "), "");
    EXPECT_NE(joined.find("[1] " + target + "\n"), std::string::npos) << r.out;
    auto d = drawn(r);
    ASSERT_EQ(d.size(), 2u) << r.out;
    EXPECT_EQ(d[1].first(), "Found");
}

// file: URLs: on this machine (no host, or localhost) they open, with a
// fragment too; on another host they are only named.
TEST(ReaderLinks, FileUrlsOpenOnlyLocalPages) {
    Launch run;
    run.args = {"html", "index.html"};
    run.files = {{"html.app", source_file("examples/html.app")},
                 {"d/b.html", "<title>B</title>" + paragraphs("B", 30) + "<p id=\"x\">The x.</p>"}};
    run.prepare = [](const std::string& dir) {
        std::ofstream(dir + "/index.html")
            << "<title>A</title><p><a href=\"file://" << dir << "/d/b.html#x\">one</a> <a href=\"FILE://localhost"
            << dir << "/d/./b.html\">two</a> <a href=\"file://elsewhere/d/b.html\">three</a></p>";
    };
    run.input = "1\nh2\nh3\nq";
    RunResult r = run_vweaver(run);
    expect_clean(r);
    auto s = drawn(r);
    ASSERT_EQ(s.size(), 6u) << r.out;
    EXPECT_EQ(s[1].first(), "The x.");
    EXPECT_EQ(s[3].status, "Page 1  B");
    EXPECT_EQ(s[5].status, "End  Not a local page: file://elsewhere/d/b.html");
}

// Tab picks the links on the screen one after the other, naming each
// target; Enter opens the one picked.
TEST(ReaderLinks, TabPicksALinkAndEnterOpensIt) {
    RunResult r = browse("\t\t\nq");
    expect_clean(r);
    auto s = screens(r);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[1].status, "Page 1  [1] sub/two.html");
    EXPECT_EQ(s[2].status, "Page 1  [2] three.html#part2");
    EXPECT_EQ(s[2].lines, s[0].lines);
    EXPECT_EQ(s[3].status, "End  Three");
    EXPECT_EQ(s[3].first(), "Part two");
    // A screen whose first line holds a link (here one that a fragment
    // put at the top): Tab picks that link first.
    s = screens(browse("6\n\tq"));
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[2].first(), "Bottom of the index, three[10].");
    EXPECT_EQ(s[3].status, "End  [10] three.html");
}

// A page that links to itself and two pages that link to each other, in
// any spelling of their paths: following 300 links leaves the
// paths as short as they were, and the way back keeps the last 32.
TEST(ReaderLinks, LinkLoopsGrowNothing) {
    Files loop = {
        {"index.html", "<title>A</title><p><a href=\"./d/../d/b.html\">to b</a> <a href=\"index.html\">self</a></p>"},
        {"d/b.html", "<title>B</title><p><a href=\"..//./d/../index.html\">to a</a></p>"},
    };
    std::string keys;
    for (int i = 0; i < 100; ++i) keys += "1\n1\n2\n";
    keys += std::string(40, 'h') + "q";
    RunResult r = browse(keys, loop);
    expect_clean(r);
    EXPECT_EQ(r.out.find("Opening ./"), std::string::npos);
    EXPECT_NE(r.out.find(" Opening d/b.html\n"), std::string::npos);
    EXPECT_EQ(r.out.find("Opening d/b.html/"), std::string::npos);
    auto s = screens(r);
    int backs = 0;
    for (const Screen& x : s) backs += x.status.find("No page to go back to") != std::string::npos;
    EXPECT_EQ(backs, 8) << "40 presses of h, 32 pages kept";
}

// Text of any length between two tags, and every link's target.
TEST(ReaderLinks, NoTextIsCutAndEveryTargetIsListed) {
    std::string pre, many;
    for (int i = 1; i <= 3000; ++i) pre += "line " + std::to_string(i) + " of a long listing\n";
    for (int i = 1; i <= 100; ++i) many += "<a href=\"t" + std::to_string(i) + ".html\">l" + std::to_string(i) + "</a> ";
    RunResult r = browse("", {{"index.html", "<title>Long</title><pre>" + pre + "</pre><p>" + many + "</p>"}});
    EXPECT_EQ(r.status, 0);
    for (int i : {1, 1500, 3000}) EXPECT_NE(r.out.find(" line " + std::to_string(i) + " of a"), std::string::npos) << i;
    for (int i = 1; i <= 100; ++i)
        EXPECT_NE(r.out.find("[" + std::to_string(i) + "] t" + std::to_string(i) + ".html\n"), std::string::npos) << i;
}

// At a terminal: Shift-Tab picks the link before, the picked link is
// drawn in bold, and Enter opens it.
TEST(ReaderLinks, AtATerminalShiftTabPicksBackAndThePickIsBold) {
    char tmpl[] = "/tmp/vweaver-links-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    std::string dir = tmpl;
    Files files = pages();
    files.push_back({"html.app", source_file("examples/html.app")});
    for (auto& [name, text] : files) {
        std::filesystem::path path = dir + "/" + name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    Terminal t;
    ASSERT_TRUE(t.start(dir, {"HOME=" + dir, "TERM=xterm", "LC_ALL=C.UTF-8", "VWEAVER_HISTORY=off"},
                        {"html", "index.html"}));
    ASSERT_TRUE(t.wait_for("q quit")) << t.seen;
    t.type("\t\t");
    ASSERT_TRUE(t.wait_for("[2] three.html#part2")) << t.seen;
    size_t at = t.seen.size();
    t.type("\x1b[Z");
    ASSERT_TRUE(t.wait_for("[1] sub/two.html", 2)) << t.seen.substr(at);
    std::string redrawn = t.seen.substr(at);
    EXPECT_NE(redrawn.find("\x1b[1mtwo[1]"), std::string::npos) << redrawn;
    EXPECT_EQ(redrawn.find("\x1b[1mpart two[2]"), std::string::npos) << redrawn;
    t.type("\r");
    ASSERT_TRUE(t.wait_for("Second page")) << t.seen.substr(at);
    t.type("q");
    EXPECT_EQ(t.finish(), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
