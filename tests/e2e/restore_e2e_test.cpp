// End-to-end tests: however vweaver ends at a terminal, and while a child
// process has the terminal, the terminal is the user's again: its mode
// (echo, canonical input) as it was, the scroll region whole, the text
// attributes normal and the cursor visible.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "e2e/harness.h"
#include "e2e/pty.h"

namespace {

// Where the last match of re begins in text, or -1.
long last_of(const std::string& text, const std::regex& re) {
    long at = -1;
    for (std::sregex_iterator m(text.begin(), text.end(), re), end; m != end; ++m)
        at = long(m->position());
    return at;
}

// What the program drew leaves the screen as the user's: scroll region reset
// after the last time it was set, attributes reset after the last bold, the
// cursor shown after the last time it was hidden.
void expect_screen_given_back(const std::string& seen) {
    long region = last_of(seen, std::regex("\x1b\\[[0-9]+;[0-9]+r"));
    long region_reset = long(seen.rfind("\x1b[r"));
    EXPECT_GT(region, -1) << "the program set a scroll region";
    EXPECT_GT(region_reset, region) << "scroll region reset";
    long bold = long(seen.rfind("\x1b[1m"));
    EXPECT_GT(long(seen.rfind("\x1b[0m")), bold) << "attributes reset";
    long hidden = long(seen.rfind("\x1b[?25l"));
    EXPECT_GT(long(seen.rfind("\x1b[?25h")), hidden) << "cursor visible";
}

void expect_mode_given_back(const Terminal& t) {
    struct termios now = t.mode();
    EXPECT_EQ(now.c_lflag, t.initial.c_lflag) << "echo and canonical input";
    EXPECT_EQ(now.c_iflag, t.initial.c_iflag);
    EXPECT_EQ(now.c_oflag, t.initial.c_oflag);
}

struct EndCase {
    const char* name;
    void (*end)(Terminal& t);   // brings the program to its end from the prompt
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

void run_line(Terminal& t, const std::string& keys) {
    int prompts = count_of(t.seen, PROMPT);
    t.type(keys + "\r");
    ASSERT_TRUE(t.wait_for(PROMPT, prompts + 1)) << t.seen;
}

// Sends sig while a word waits for a key, the terminal raw and the text bold.
void in_key_wait(Terminal& t, int sig) {
    t.type("bold_on 1000 7 + . key\r");
    ASSERT_TRUE(t.wait_for("1007 ")) << t.seen;
    ASSERT_TRUE(t.editing());
    t.send(sig);
}

const EndCase ends[] = {
    {"bye", [](Terminal& t) { t.type("bye\r"); }},
    {"end_of_input", [](Terminal& t) { t.type("\x04"); }},
    {"ctrl_c_at_the_prompt", [](Terminal& t) {
         t.type("12 34");
         ASSERT_TRUE(t.wait_for("12 34")) << t.seen;
         int prompts = count_of(t.seen, PROMPT);
         t.type("\x03");
         ASSERT_TRUE(t.wait_for(PROMPT, prompts + 1)) << t.seen;
         t.type("bye\r");
     }},
    {"ctrl_c_in_a_running_word", [](Terminal& t) {
         t.type(": f begin 0 until ; f\r");
         std::this_thread::sleep_for(std::chrono::milliseconds(300));
         t.type("\x03");
         ASSERT_TRUE(t.wait_for("Interrupted")) << t.seen;
         ASSERT_TRUE(t.wait_for(PROMPT, count_of(t.seen, PROMPT)));
         t.type("bye\r");
     }},
    {"sigterm", [](Terminal& t) { t.send(SIGTERM); }},
    {"sighup", [](Terminal& t) { t.send(SIGHUP); }},
    {"a_crash", [](Terminal& t) { t.send(SIGSEGV); }},
    // Every other signal whose default action ends the program.
    {"sigusr1_in_a_key_wait", [](Terminal& t) { in_key_wait(t, SIGUSR1); }},
    {"sigusr2_in_a_key_wait", [](Terminal& t) { in_key_wait(t, SIGUSR2); }},
    {"sigalrm_in_a_key_wait", [](Terminal& t) { in_key_wait(t, SIGALRM); }},
    {"sigxcpu_in_a_key_wait", [](Terminal& t) { in_key_wait(t, SIGXCPU); }},
    {"sigxfsz_in_a_key_wait", [](Terminal& t) { in_key_wait(t, SIGXFSZ); }},
    {"sigvtalrm_in_a_key_wait", [](Terminal& t) { in_key_wait(t, SIGVTALRM); }},
    {"sigprof_in_a_key_wait", [](Terminal& t) { in_key_wait(t, SIGPROF); }},
    {"sigsys_in_a_key_wait", [](Terminal& t) { in_key_wait(t, SIGSYS); }},
    {"sigtrap_in_a_key_wait", [](Terminal& t) { in_key_wait(t, SIGTRAP); }},
    {"sigio_in_a_key_wait", [](Terminal& t) { in_key_wait(t, SIGIO); }},
    {"sigpwr_in_a_key_wait", [](Terminal& t) { in_key_wait(t, SIGPWR); }},
    {"sigstkflt_in_a_key_wait", [](Terminal& t) { in_key_wait(t, SIGSTKFLT); }},
    {"sigterm_in_a_key_wait", [](Terminal& t) { in_key_wait(t, SIGTERM); }},
    {"real_time_signal_in_a_key_wait", [](Terminal& t) { in_key_wait(t, SIGRTMIN + 3); }},
    {"after_a_child_process", [](Terminal& t) {
         run_line(t, "{ true} system 1000 2 + .");
         ASSERT_NE(t.seen.find("1002 "), std::string::npos) << t.seen;
         t.type("bye\r");
     }},
};

class TerminalGivenBack : public ::testing::TestWithParam<EndCase> {
protected:
    std::string dir;

    void SetUp() override {
        char tmpl[] = "/tmp/vweaver-tty-XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        dir = tmpl;
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir + "'";
        if (std::system(cmd.c_str()) != 0) { /* best effort */ }
    }
    std::vector<std::string> env() const {
        return {"HOME=" + dir, "TERM=xterm", "LC_ALL=C.UTF-8", "VWEAVER_HISTORY=off"};
    }
};

TEST_P(TerminalGivenBack, WhenTheProgramEnds) {
    Terminal t;
    ASSERT_TRUE(t.start(dir, env())) << "no pseudo-terminal";
    ASSERT_TRUE(t.wait_for(PROMPT, 2)) << t.seen;
#if VW_HAVE_LIBEDIT
    ASSERT_TRUE(t.editing());   // keys typed earlier would meet the terminal's own editing
#endif
    GetParam().end(t);
    ASSERT_FALSE(HasFatalFailure());
    t.finish();
    expect_mode_given_back(t);
    expect_screen_given_back(t.seen);
}

INSTANTIATE_TEST_SUITE_P(Ends, TerminalGivenBack, ::testing::ValuesIn(ends), CaseName());

// The terminal's answer to the cursor query is not trusted: a position no
// terminal has is taken as no answer (the screen cleared and homed), and
// the program starts as always.
TEST_F(TerminalGivenBack, AnAbsurdCursorAnswerIsNoAnswer) {
    for (const char* answer : {"\x1b[-5;-7R", "\x1b[0;0R", "\x1b[2000000000;3R", "\x1b[99999;1R",
                               "\x1b[3;2147483647R"}) {
        SCOPED_TRACE(answer + 1);
        Terminal t;
        t.cursor_answer = answer;
        ASSERT_TRUE(t.start(dir, env())) << "no pseudo-terminal";
        ASSERT_TRUE(t.wait_for(PROMPT, 2)) << t.seen;
        EXPECT_NE(t.seen.find("\x1b[H\x1b[2J"), std::string::npos) << "cleared and homed";
        run_line(t, "1000 7 + .");
        EXPECT_NE(t.seen.find("1007 "), std::string::npos) << t.seen;
        t.type("bye\r");
        EXPECT_EQ(t.finish(), 0);
    }
}

// A signal ignored when the program starts (nohup, a background job) stays
// ignored: the program goes on, with its terminal as it was.
TEST_F(TerminalGivenBack, NotWhenASignalIgnoredAtStartArrives) {
    Terminal t;
    struct sigaction ign {}, old {};
    ign.sa_handler = SIG_IGN;
    sigaction(SIGHUP, &ign, &old);
    bool started = t.start(dir, env());
    sigaction(SIGHUP, &old, nullptr);
    ASSERT_TRUE(started) << "no pseudo-terminal";
    ASSERT_TRUE(t.wait_for(PROMPT, 2)) << t.seen;
    in_key_wait(t, SIGHUP);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int prompts = count_of(t.seen, PROMPT);
    t.type("A");
    ASSERT_TRUE(t.wait_for(PROMPT, prompts + 1)) << t.seen;   // the key read took the A (65)
    run_line(t, "1000 + .");
    EXPECT_NE(t.seen.find("1065 "), std::string::npos) << t.seen;
    EXPECT_EQ(t.seen.find("\x1b[r"), std::string::npos) << "the scroll region stayed";
    t.type("bye\r");
    EXPECT_EQ(t.finish(), 0);
}

// A sanitizer's report ends the program without a signal. The sanitizer's
// memory limit makes one from outside: a word fills 13 MB of the arena
// while the text is bold, then waits for a key.
TEST_F(TerminalGivenBack, WhenASanitizerEndsTheProgram) {
#if !VW_SANITIZED
    GTEST_SKIP() << "a sanitizer build only";
#else
    auto resident_mb = [](pid_t pid) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string word;
        long kb = 0;
        while (status >> word)
            if (word == "VmRSS:" && status >> kb) break;
        return kb / 1024;
    };
    long before = 0;
    {
        Terminal t;
        ASSERT_TRUE(t.start(dir, env())) << "no pseudo-terminal";
        ASSERT_TRUE(t.wait_for(PROMPT, 2)) << t.seen;
        before = resident_mb(t.pid());
        t.type("bye\r");
        t.finish();
    }
    ASSERT_GT(before, 0);
    std::vector<std::string> e = env();
    e.push_back("ASAN_OPTIONS=detect_leaks=0:hard_rss_limit_mb=" + std::to_string(before + 6));
    Terminal t;
    ASSERT_TRUE(t.start(dir, e)) << "no pseudo-terminal";
    ASSERT_TRUE(t.wait_for(PROMPT, 2)) << t.seen;
    t.type(": grow 800 0 do 65 16384 i 16384 * 1000000 + fill loop ;\r");
    t.type("bold_on 1000 7 + . grow key\r");
    ASSERT_TRUE(t.wait_for("hard rss limit exhausted")) << t.seen;
    EXPECT_NE(t.finish(), 0);
    expect_mode_given_back(t);
    expect_screen_given_back(t.seen);
#endif
}

TEST_F(TerminalGivenBack, AtTheEndOfADocument) {
    // The document ends in bold text: "EOF" ends the program there.
    std::ofstream(dir + "/d.app") << "80 string t : <b> bold_on t read_into ; sviewer\n";
    std::ofstream(dir + "/d.sgm") << "<b>bold to the end\n";
    Terminal t;
    ASSERT_TRUE(t.start(dir, env(), {"d"})) << "no pseudo-terminal";
    EXPECT_EQ(t.finish(), 0);
    EXPECT_NE(t.seen.find("EOF"), std::string::npos) << t.seen;
    EXPECT_NE(t.seen.find("\x1b[1m"), std::string::npos) << "the text was bold";
    expect_mode_given_back(t);
    expect_screen_given_back(t.seen);
}

TEST_F(TerminalGivenBack, ToAChildProcessWhileItRuns) {
    Terminal t;
    ASSERT_TRUE(t.start(dir, env())) << "no pseudo-terminal";
    ASSERT_TRUE(t.wait_for(PROMPT, 2)) << t.seen;
    // The child reports the mode it finds, and what the terminal showed before it.
    run_line(t, "{ stty -a > mode.txt} system");
    std::ifstream in(dir + "/mode.txt");
    std::stringstream mode;
    mode << in.rdbuf();
    EXPECT_NE(mode.str().find(" icanon"), std::string::npos) << mode.str();
    EXPECT_NE(mode.str().find(" echo "), std::string::npos) << mode.str();
    // Given back before the child ran: scroll region, attributes, cursor.
    std::string around_child = t.seen.substr(t.seen.find("mode.txt} system"));
    EXPECT_NE(around_child.find("\x1b[r\x1b[0m\x1b[?25h"), std::string::npos);
    t.type("bye\r");
    t.finish();
    expect_mode_given_back(t);
}

}  // namespace
