// The library API (include/vweaver.h) as a host program uses it: lines and
// script files run with their output and errors coming back as results,
// the end of the engine's program, the viewer on the host's area with fed
// keys, an interrupt from another thread, and two engines interleaved.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "unit/support.h"
#include "vweaver.h"

namespace {

// What a host's callbacks received.
struct Seen {
    std::string written;
    std::vector<std::string> reports;
    std::vector<int> ends;
    std::vector<std::string> screens;   // rows 1 and 2 of the screen as it changed, at flushes
    int cols = 0, rows = 0;             // the screen's size at the first key wait
};

// An engine with the quiet default host, destroyed at the end of the test.
class ApiTest : public ::testing::Test {
protected:
    vw_Engine* engine = nullptr;
    void SetUp() override {
        vw_Result r;
        engine = vw_create(nullptr, &r);
        ASSERT_NE(engine, nullptr) << r.message;
    }
    void TearDown() override { vw_destroy(engine); }
    std::string output() { return vw_output(engine, nullptr); }
    // The output of a call after a failed one: the messages left the
    // cursor on a line of its own, so it starts with line ends.
    std::string output_after_messages() {
        std::string out = output();
        return out.substr(out.find_first_not_of('\n'));
    }
};

TEST_F(ApiTest, RunsLinesAndKeepsTheDictionaryBetweenCalls) {
    EXPECT_EQ(output(), "");   // the cold start's lines are not the host's
    vw_Result r = vw_run_line(engine, "2 3 + .");
    EXPECT_EQ(r.status, VW_OK);
    EXPECT_STREQ(r.message, "");
    EXPECT_EQ(output(), "5 ");
    EXPECT_EQ(vw_run_line(engine, ": sq dup * ;\n7 sq .\n").status, VW_OK);
    EXPECT_EQ(vw_run_line(engine, "\n9 sq .").status, VW_OK);
    EXPECT_EQ(output(), "49 81 ");
}

TEST_F(ApiTest, RunsAScriptFile) {
    TempDir dir;
    dir.write("lib.fs", ": greet .\" hello\" ;\n: twice dup + ;\n");
    vw_Result r = vw_run_file(engine, dir.at("lib.fs").c_str());
    EXPECT_EQ(r.status, VW_OK) << r.message;
    EXPECT_EQ(vw_run_line(engine, "greet 21 twice .").status, VW_OK);
    EXPECT_EQ(output(), "hello42 ");
}

struct ErrorCase {
    std::string name;
    std::string line;       // run with vw_run_line, or
    std::string file;       // the text of a script run with vw_run_file
    std::string message;    // "FILE" stands for the script's path
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class ApiErrorTest : public ApiTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ApiErrorTest, ComesBackAsAResult) {
    const ErrorCase& c = GetParam();
    TempDir dir;
    std::string path = dir.at("script.fs");
    if (!c.file.empty()) dir.write("script.fs", c.file);
    vw_Result r = c.line.empty() ? vw_run_file(engine, path.c_str()) : vw_run_line(engine, c.line.c_str());
    EXPECT_EQ(r.status, VW_ERROR);
    std::string want = c.message;
    if (size_t at = want.find("FILE"); at != std::string::npos) want.replace(at, 4, path);
    EXPECT_EQ(r.message, want);
    // The engine goes on (on a line of its own after the messages).
    output();
    EXPECT_EQ(vw_run_line(engine, "1 2 + .").status, VW_OK);
    EXPECT_EQ(output_after_messages(), "3 ");
}

INSTANTIATE_TEST_SUITE_P(
    Api, ApiErrorTest,
    ::testing::Values(
        ErrorCase{"undefined_word", "1 frobnicate 2", "", "text:1: frobnicate: undefined word"},
        ErrorCase{"on_the_second_line", "1 .\n2 nothing", "", "text:2: nothing: undefined word"},
        ErrorCase{"the_first_of_two", "foo bar", "", "text:1: foo: undefined word"},
        ErrorCase{"unfinished_definition", ": half 1 +", "",
                  "text:1: half: definition not finished: text ends before its ;"},
        ErrorCase{"in_a_script", "", "1 .\n: ok ;\nbad\n", "FILE:3: bad: undefined word"},
        ErrorCase{"missing_script", "", "", "File open error: FILE"}),
    [](const auto& c) { return c.param.name; });

TEST(Api, ByeEndsTheEngineNotTheProcess) {
    Seen seen;
    vw_Host host{};
    host.ud = &seen;
    host.end = [](void* ud, int status) { static_cast<Seen*>(ud)->ends.push_back(status); };
    vw_Engine* engine = vw_create(&host, nullptr);
    ASSERT_NE(engine, nullptr);
    vw_Result r = vw_run_line(engine, "1 . bye 2 .");
    EXPECT_EQ(r.status, VW_ENDED);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(std::string(vw_output(engine, nullptr)), "1 ");
    EXPECT_EQ(seen.ends, std::vector<int>{0});
    // Nothing runs in an ended engine.
    EXPECT_EQ(vw_run_line(engine, "3 .").status, VW_ENDED);
    EXPECT_EQ(std::string(vw_output(engine, nullptr)), "");
    vw_destroy(engine);
}

TEST(Api, TheHostTakesOutputReportsAndFileOpens) {
    Seen seen;
    vw_Host host{};
    host.ud = &seen;
    host.write = [](void* ud, const char* text, size_t n) { static_cast<Seen*>(ud)->written.append(text, n); };
    host.report = [](void* ud, const char* line) { static_cast<Seen*>(ud)->reports.push_back(line); };
    host.may_open = [](void*, const char* path, const char*) { return int(std::string(path) != "refused.fs"); };
    vw_Engine* engine = vw_create(&host, nullptr);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(vw_run_line(engine, "4 . cr 5 .").status, VW_OK);
    EXPECT_EQ(vw_run_line(engine, "x1\nx2").status, VW_ERROR);
    vw_Result r = vw_run_file(engine, "refused.fs");
    EXPECT_EQ(r.status, VW_ERROR);
    EXPECT_STREQ(r.message, "File open error: refused.fs");
    EXPECT_EQ(std::string(vw_output(engine, nullptr)), "");
    EXPECT_EQ(seen.written.substr(0, 5), "4 \n5 ");
    EXPECT_EQ(seen.reports, (std::vector<std::string>{"text:1: x1: undefined word", "text:2: x2: undefined word",
                                                      "File open error: refused.fs"}));
    vw_destroy(engine);
}

// An application that takes the window's size, shows each paragraph alone
// with that size after it, and waits for a key after each.
const char kApp[] =
    "variable cols  variable rows  variable keys\n"
    ": window_size ( c r -- ) rows ! cols ! ;\n"
    "200 string body\n"
    ": <p>  body read_into ;\n"
    ": </p> cls body display  1 2 gotoxy cols @ . rows @ .  key keys @ 256 * + keys !  clear_read ;\n"
    ": <end> #tib >in ! bye ;\n"
    "sviewer\n"
    "keys @ .\n";
const char kDocument[] = "<p>First page.</p>\n<p>Second page.</p>\n<end>\n";

TEST(Api, ShowsADocumentOnTheHostsAreaWithFedKeys) {
    TempDir dir;
    dir.write("show.app", kApp);
    dir.write("show.sgm", kDocument);
    Seen seen;
    vw_Host host{};
    host.ud = &seen;
    host.read_keys = [](void* ud, char*, size_t) -> long {
        Seen& s = *static_cast<Seen*>(ud);
        s.screens.push_back("(no key left)");
        return 0;
    };
    host.refresh = [](void* ud, vw_Engine* e) {
        Seen& s = *static_cast<Seen*>(ud);
        std::string text;
        for (int r = 1; r <= 2; ++r) {
            char row[256];
            vw_screen_text(e, r, row, sizeof row);
            std::string line = row;
            line.erase(line.find_last_not_of(' ') + 1);
            text += (r > 1 ? " / " : "") + line;
        }
        if (text != " / " && (s.screens.empty() || s.screens.back() != text)) {
            s.screens.push_back(text);
            vw_screen_size(e, &s.cols, &s.rows);
        }
    };
    vw_Engine* engine = vw_create(&host, nullptr);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(vw_set_window(engine, 30, 10), VW_ERROR);   // below 40 x 10
    EXPECT_EQ(vw_set_window(engine, 60, 15), VW_OK);
    vw_feed_keys(engine, "ab", 2);
    vw_Result r = vw_show_document(engine, dir.at("show.app").c_str(), dir.at("show.sgm").c_str());
    EXPECT_EQ(r.status, VW_OK) << r.message;
    EXPECT_EQ(seen.cols, 60);
    EXPECT_EQ(seen.rows, 15);
    ASSERT_GE(seen.screens.size(), 2u);
    EXPECT_EQ(seen.screens[0], "First page. / 60 15");
    EXPECT_EQ(seen.screens[1], "Second page. / 60 15");
    // Both keys were read, in order; then the script went on after sviewer.
    EXPECT_EQ(vw_screen_cell(engine, 1, 1).ch, uint32_t('S'));
    EXPECT_EQ(vw_screen_cell(engine, 1, 1).width, 1);
    std::string out = vw_output(engine, nullptr);
    EXPECT_NE(out.find(std::to_string('a' * 256 + 'b')), std::string::npos) << out;
    vw_destroy(engine);
}

TEST_F(ApiTest, AnInterruptFromAnotherThreadStopsAnEndlessLoop) {
    ASSERT_EQ(vw_run_line(engine, ": spin begin 0 until ;").status, VW_OK);
    std::atomic<bool> done{false};
    std::thread stopper([&] {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            vw_interrupt(engine);
        }
    });
    vw_Result r = vw_run_line(engine, "spin\n1 .");
    done = true;
    stopper.join();
    EXPECT_EQ(r.status, VW_INTERRUPTED);
    EXPECT_NE(std::string(r.message).find("Interrupted"), std::string::npos) << r.message;
    EXPECT_EQ(output().find("1 "), std::string::npos);   // the rest of the text was not read
    EXPECT_EQ(vw_run_line(engine, "5 6 + .").status, VW_OK);
    EXPECT_EQ(output_after_messages(), "11 ");
}

// The first line of the screen of engine e, without its trailing blanks.
std::string first_row(vw_Engine* e) {
    char row[256];
    vw_screen_text(e, 1, row, sizeof row);
    std::string line = row;
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

TEST(Api, TwoEnginesInterleavedSeeNothingOfEachOther) {
    TempDir dir;
    dir.write("show.app", kApp);
    dir.write("a.sgm", "<p>Page of A.</p>\n<end>\n");
    dir.write("b.sgm", "<p>Page of B.</p>\n<end>\n");
    vw_Engine* a = vw_create(nullptr, nullptr);
    vw_Engine* b = vw_create(nullptr, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    auto run = [](vw_Engine* e, const std::string& line) {
        vw_Result r = vw_run_line(e, line.c_str());
        EXPECT_EQ(r.status, VW_OK) << line << ": " << r.message;
        std::string out = vw_output(e, nullptr);
        return out.substr(std::min(out.size(), out.find_first_not_of('\n')));   // after a message's line ends
    };

    // Dictionaries: a word of one is unknown to the other, and each keeps its own.
    run(a, ": mine 1 ;");
    vw_Result r = vw_run_line(b, "mine");
    EXPECT_EQ(r.status, VW_ERROR);
    EXPECT_STREQ(r.message, "text:1: mine: undefined word");
    vw_output(b, nullptr);
    run(b, ": mine 2 ;");
    EXPECT_EQ(run(a, "mine ."), "1 ");
    EXPECT_EQ(run(b, "mine ."), "2 ");

    // Open files: each engine's first file is its handle 1, and closing one
    // leaves the other's open.
    EXPECT_EQ(run(a, "{ " + dir.at("a.txt") + "} WRITE fopen ."), "1 ");
    EXPECT_EQ(run(b, "{ " + dir.at("b.txt") + "} WRITE fopen ."), "1 ");
    run(a, "1 fclose");
    EXPECT_EQ(run(b, "{ from b} here 1 fputs drop  1 fclose"), "");
    EXPECT_EQ(dir.read("a.txt"), "");
    EXPECT_EQ(dir.read("b.txt"), "from b");

    // A document in each: each screen shows its own page, and the documents'
    // words (the application's) stay in the engine that loaded them.
    vw_feed_keys(a, " ", 1);
    vw_feed_keys(b, " ", 1);
    std::string before = first_row(b);
    r = vw_show_document(a, dir.at("show.app").c_str(), dir.at("a.sgm").c_str());
    EXPECT_EQ(r.status, VW_OK) << r.message;
    EXPECT_EQ(first_row(b), before);
    r = vw_show_document(b, dir.at("show.app").c_str(), dir.at("b.sgm").c_str());
    EXPECT_EQ(r.status, VW_OK) << r.message;
    EXPECT_EQ(first_row(a), "Page of A.");
    EXPECT_EQ(first_row(b), "Page of B.");

    vw_destroy(a);
    // The other engine goes on after the first is gone.
    vw_Engine* c = vw_create(nullptr, nullptr);
    ASSERT_NE(c, nullptr);
    r = vw_run_line(c, "mine");
    EXPECT_STREQ(r.message, "text:1: mine: undefined word");
    vw_destroy(c);
    vw_destroy(b);
}

}  // namespace
