// End-to-end tests at a terminal: vweaver runs on a pseudo-terminal of
// 80 x 25, keys are typed at its prompt (editing keys, history, search,
// completion, Ctrl-C, key and expect after an edited line), and the terminal
// must be left in the mode it had.
#include <gtest/gtest.h>

#include <cerrno>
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

#include <string>
#include <utility>
#include <vector>

#include "e2e/harness.h"

namespace {

constexpr const char* PROMPT = "V-Weaver> ";
constexpr int WAIT_MS = 15000;

int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

long now_ms() {
    struct timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

// vweaver on the child side of a pseudo-terminal, in its own folder.
class Terminal {
public:
    std::string seen;        // everything the program wrote
    struct termios initial {};

    bool start(const std::string& dir, const std::vector<std::string>& env) {
        struct winsize ws {};
        ws.ws_col = 80;
        ws.ws_row = 25;
        cfmakeraw(&initial);
        initial.c_iflag = ICRNL | IXON;
        initial.c_oflag = OPOST | ONLCR;
        initial.c_cflag = CS8 | CREAD;
        initial.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN;
        initial.c_cc[VINTR] = 3;
        initial.c_cc[VEOF] = 4;
        initial.c_cc[VERASE] = 127;
        initial.c_cc[VMIN] = 1;
        cfsetspeed(&initial, B38400);
        pid_ = forkpty(&fd_, nullptr, &initial, &ws);
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            if (chdir(dir.c_str()) != 0) _exit(126);
            for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
            signal(SIGINT, SIG_DFL);
            execl(VWEAVER_BIN, VWEAVER_BIN, static_cast<char*>(nullptr));
            _exit(127);
        }
        return true;
    }

    ~Terminal() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }

    void type(const std::string& keys) {
        for (size_t done = 0; done < keys.size();) {
            ssize_t n = write(fd_, keys.data() + done, keys.size() - done);
            if (n <= 0 && errno != EINTR) return;
            if (n > 0) done += size_t(n);
        }
    }

    // Reads until what has been seen `times` times; answers cursor queries.
    bool wait_for(const std::string& what, int times = 1) {
        long end = now_ms() + WAIT_MS;
        while (count_of(seen, what) < times) {
            long left = end - now_ms();
            if (left <= 0 || !read_some(int(left))) return false;
        }
        return true;
    }

    // Waits for the program to end; returns its exit status (-1 if it did not).
    int finish() {
        long end = now_ms() + WAIT_MS;
        while (now_ms() < end) {
            read_some(50);
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                while (read_some(50)) {
                }
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        return -1;
    }

    // Waits until the line editor has the terminal (canonical mode off):
    // keys typed earlier would meet the terminal's own line editing.
    bool editing() {
        long end = now_ms() + WAIT_MS;
        while (mode().c_lflag & ICANON) {
            if (now_ms() > end) return false;
            read_some(5);
        }
        return true;
    }

    // The terminal's mode now (the master reports the pseudo-terminal's).
    struct termios mode() const {
        struct termios t {};
        tcgetattr(fd_, &t);
        return t;
    }

private:
    int fd_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    size_t answered_ = 0;    // cursor queries answered

    bool read_some(int ms) {
        struct pollfd p = {fd_, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return false;
        char buf[4096];
        ssize_t n = read(fd_, buf, sizeof buf);
        if (n <= 0) return false;
        seen.append(buf, size_t(n));
        while (size_t(count_of(seen, "\x1b[6n")) > answered_) {
            ++answered_;
            type("\x1b[1;1R");
        }
        return true;
    }
};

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
    {"tab_completes_an_application_word", {": zebra-word 1000 999 + . ;", "zebra-w\t"}, "1999 "},
    {"tab_completes_a_built_in_word", {"1000 1001 ov\t+ ."}, "2001 "},
};

class Keys : public AtTheTerminal, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(Keys, EditTheLineBeforeItRuns) {
    const KeysCase& c = GetParam();
    Terminal t;
    open(t, "off");
    for (const char* l : c.lines) line(t, l);
    // The result appears once for the last line (twice after a recall).
    std::string tail = t.seen.substr(t.seen.rfind(PROMPT, t.seen.rfind(PROMPT) - 1));
    EXPECT_NE(tail.find(c.shown), std::string::npos) << t.seen;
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

TEST_F(AtTheTerminal, HistoryOffKeepsNoFile) {
    Terminal t;
    open(t, "off");
    line(t, "1 .");
    close(t);
    struct stat st {};
    EXPECT_NE(stat((dir + "/.vweaver_history").c_str(), &st), 0);
}

}  // namespace
