// End-to-end tests at a terminal: vweaver runs on a pseudo-terminal of
// 80 x 25, keys are typed at its prompt (editing keys, history, search,
// completion, Ctrl-C, key and expect after an edited line), and the terminal
// must be left in the mode it had.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "e2e/harness.h"
#include "e2e/pty.h"

namespace {

// A fresh folder with its own home, removed afterwards.
class AtTheTerminal : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override {
#if !VW_HAVE_LIBEDIT
        GTEST_SKIP() << "built without the line editor";
#endif
        char tmpl[] = "/tmp/vweaver-tty-XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        dir = tmpl;
    }
    void TearDown() override {
        if (dir.empty()) return;
        std::string cmd = "rm -rf '" + dir + "'";
        if (std::system(cmd.c_str()) != 0) { /* best effort */ }
    }

    std::vector<std::string> env(const char* history = nullptr) const {
        std::vector<std::string> e = {"HOME=" + dir, "TERM=xterm", "LC_ALL=C.UTF-8"};
        e.push_back(std::string("VWEAVER_HISTORY=") + (history ? history : ""));
        return e;
    }

    // Starts vweaver and waits for its prompt.
    void open(Terminal& t, const char* history = nullptr) {
        ASSERT_TRUE(t.start(dir, env(history))) << "no pseudo-terminal";
        ASSERT_TRUE(t.wait_for(PROMPT, 2)) << t.seen;
        ASSERT_TRUE(t.editing());
    }

    // Types a line and waits for the next prompt.
    static void line(Terminal& t, const std::string& keys) {
        int prompts = count_of(t.seen, PROMPT);
        t.type(keys + "\r");
        ASSERT_TRUE(t.wait_for(PROMPT, prompts + 1)) << t.seen;
        ASSERT_TRUE(t.editing());
    }

    // Ends with bye; the terminal must be back in its first mode.
    static void close(Terminal& t) {
        t.type("bye\r");
        EXPECT_EQ(t.finish(), 0) << t.seen;
        struct termios now = t.mode();
        EXPECT_EQ(now.c_lflag, t.initial.c_lflag);
        EXPECT_EQ(now.c_iflag, t.initial.c_iflag);
        EXPECT_EQ(now.c_oflag, t.initial.c_oflag);
    }
};

struct KeysCase {
    const char* name;
    std::vector<const char*> lines;   // typed one after the other, each ended by Enter
    const char* shown;                // printed by the last line
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

// Results are sums, so that the typed text never shows them itself.
const KeysCase keys_cases[] = {
    {"left_arrow_and_backspace", {"1000 234 - .\x1b[D\x1b[D\x7f+"}, "1234 "},
    {"start_and_end_of_line", {"234 + .\x01" "1000 \x05 9 9 * ."}, "1234 81 "},
    {"home_end_and_delete_keys", {"x1000 234 + .\x1b[H\x1b[3~\x1b[F 9 9 * ."}, "1234 81 "},
    {"kill_to_the_end_and_word_back", {"777 .\x01\x0b" "12 34 56\x17+ ."}, "46 "},
    {"history_within_the_run", {"1000 235 + .", "\x1b[A"}, "1235 "},
    {"reverse_search", {"4000 321 + .", "5 .", "\x12" "4000"}, "4321 "},
    {"reverse_search_again_finds_an_older_line",
     {"4000 321 + .", "4000 999 + .", "\x12" "4000\x12"}, "4321 "},
    {"failed_reverse_search_and_backspace", {"1000 234 + .", "\x12" "1000x\x7f"}, "1234 "},
    {"control_key_ends_the_search_for_editing", {"2000 7 + .", "\x12" "2000\x05 3000 7 + ."},
     "3007 "},
    {"ctrl_g_gives_the_line_back", {"2000 7 + .", "6000 6 + .\x12" "2000\x07"}, "6006 "},
    {"tab_completes_an_application_word", {": zebra-word 1000 999 + . ;", "zebra-w\t"}, "1999 "},
    {"tab_completes_a_built_in_word", {"1000 1001 ov\t+ ."}, "2001 "},
};

class Keys : public AtTheTerminal, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(Keys, EditTheLineBeforeItRuns) {
    const KeysCase& c = GetParam();
    Terminal t;
    open(t, "off");
    for (size_t i = 0; i + 1 < c.lines.size(); ++i) line(t, c.lines[i]);
    // The last line's result appears once more (the search draws the prompt
    // again as it goes, so the prompts do not tell when the line ran); then
    // the next prompt.
    int shown = count_of(t.seen, c.shown);
    t.type(std::string(c.lines.back()) + "\r");
    ASSERT_TRUE(t.wait_for(c.shown, shown + 1)) << t.seen;
    if (t.seen.rfind(PROMPT) < t.seen.rfind(c.shown)) {
        ASSERT_TRUE(t.wait_for(PROMPT, count_of(t.seen, PROMPT) + 1)) << t.seen;
    }
    ASSERT_TRUE(t.editing());
    EXPECT_EQ(t.seen.find("Aborted"), std::string::npos) << t.seen;
    close(t);
}

INSTANTIATE_TEST_SUITE_P(AtThePrompt, Keys, ::testing::ValuesIn(keys_cases), CaseName());

TEST_F(AtTheTerminal, TabTwiceListsTheWordsThatFit) {
    Terminal t;
    open(t, "off");
    line(t, ": zebra-one ;");
    line(t, ": zebra-two ;");
    t.type("zeb\t\t\t");
    ASSERT_TRUE(t.wait_for("zebra-one  zebra-two")) << t.seen;
    line(t, "\x15");   // Ctrl-U: the line is emptied
    close(t);
}

TEST_F(AtTheTerminal, CtrlCDropsTheLineAndPromptsAgain) {
    Terminal t;
    open(t, "off");
    int prompts = count_of(t.seen, PROMPT);
    t.type("1000 500 + .");
    ASSERT_TRUE(t.wait_for("1000 500 + ."));
    t.type("\x03");
    ASSERT_TRUE(t.wait_for(PROMPT, prompts + 1)) << t.seen;
    ASSERT_TRUE(t.editing());
    line(t, "2000 2 + .");
    EXPECT_NE(t.seen.find("2002 "), std::string::npos) << t.seen;
    EXPECT_EQ(t.seen.find("1500"), std::string::npos) << t.seen;
    close(t);
}

TEST_F(AtTheTerminal, KeyAndExpectReadOnAfterAnEditedLine) {
    Terminal t;
    open(t, "off");
    t.type("key 1000 + .\r");
    ASSERT_TRUE(t.wait_for("key 1000 + ."));
    t.type("A");   // 65
    ASSERT_TRUE(t.wait_for("1065 ")) << t.seen;
    t.type("pad 1+ 20 expect span @ 1000 + .\r");
    ASSERT_TRUE(t.wait_for("expect span"));
    t.type("hello\r");
    ASSERT_TRUE(t.wait_for("1005 ")) << t.seen;
    close(t);
}

// Enter typed while a key read has the terminal in raw mode arrives as a CR;
// a line read that takes the keys typed ahead ends its line there.
TEST_F(AtTheTerminal, EnterTypedAheadOfAKeyReadEndsTheNextLine) {
    Terminal t;
    open(t, "off");
    t.type("1000 1 + . key drop pad 1+ 20 expect span @ 1000 + .\r");
    ASSERT_TRUE(t.wait_for("1001 ")) << t.seen;
    ASSERT_TRUE(t.editing());   // the key read has the terminal in raw mode
    t.type("Ahello\r");
    ASSERT_TRUE(t.wait_for("1005 ")) << t.seen;
    close(t);
}

TEST_F(AtTheTerminal, HistoryIsKeptBetweenRunsInTheHomeFolder) {
    {
        Terminal t;
        open(t);
        line(t, "1000 777 + .");
        close(t);
    }
    std::string file = dir + "/.vweaver_history";
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);   // only its owner reads what was typed
    Terminal t;
    open(t);
    line(t, "\x1b[A\x1b[A");   // bye, then the line before it
    EXPECT_EQ(count_of(t.seen, "1777 "), 1) << t.seen;
    close(t);
}

// Ctrl-R stays quick with a full history: 200 keys of a text that no line
// holds, each a search through 1000 lines, take well under a second (a
// search that took every line for a regular expression took seconds).
TEST_F(AtTheTerminal, ReverseSearchStaysQuickWithAFullHistory) {
    std::string file = dir + "/history";
    {
        std::ofstream out(file);
        out << "_HiStOrY_V2_\n";
        for (int i = 0; i < 1000; ++i)
            out << i << "\\040dup\\040*\\040.\\040\\134\\040line\\040" << i << "\n";
    }
    Terminal t;
    open(t, file.c_str());
    std::string keys = "\x12";
    for (int i = 0; i < 200; ++i) keys += "zqxjvk"[i % 6];
    auto start = std::chrono::steady_clock::now();
    t.type(keys + "\x07\x15" "4321 1000 + .\r");
    ASSERT_TRUE(t.wait_for("5321 ")) << t.seen;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(ms, 1000) << "200 keys of a failing search";
    RecordProperty("failing_search_ms_for_200_keys", std::to_string(ms));
    close(t);
}

// A file that is not a history file (here: notes the variable names by
// mistake) is neither read nor written; the run says so once and keeps no
// history file.
TEST_F(AtTheTerminal, AFileThatIsNotAHistoryIsLeftAloneAndNamedOnce) {
    std::string notes = dir + "/notes";
    const std::string text = "shopping: milk, bread\n";
    {
        std::ofstream(notes) << text;
    }
    Terminal t;
    open(t, notes.c_str());
    line(t, "1000 2 + .");
    line(t, "1000 3 + .");
    close(t);
    EXPECT_EQ(count_of(t.seen, "history file " + notes + " is not a history file; no history is kept"),
              1)
        << t.seen;
    std::ifstream in(notes);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
}

TEST_F(AtTheTerminal, HistoryOffKeepsNoFile) {
    Terminal t;
    open(t, "off");
    line(t, "1 .");
    close(t);
    struct stat st {};
    EXPECT_NE(stat((dir + "/.vweaver_history").c_str(), &st), 0);
}

}  // namespace
