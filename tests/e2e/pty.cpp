// pty.cpp - vweaver on a pseudo-terminal; see pty.h.
#include "e2e/pty.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// wait_until, finish and editing each measure their own deadline from this many milliseconds.
constexpr int WAIT_MS = 15000;

// The monotonic clock keeps deadlines steady if the wall clock is changed. For example, 2 s and
// 500000000 ns give 2500 ms.
long now_ms() {
    struct timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

// The search restarts one byte after each match, so overlapping matches count: "aa" occurs twice
// in "aaa".
int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The terminal starts in canonical mode with echo, so editing() can later see the program switch
// it off. CR typed becomes NL, and NL written becomes CRLF. In the child, a failed chdir exits
// with 126 and a failed exec with 127. SIGINT is reset to default so that Ctrl-C (byte 3) reaches
// the program as a signal.
bool Terminal::start(const std::string& dir, const std::vector<std::string>& env,
                     const std::vector<std::string>& args, int cols, int rows) {
    struct winsize ws {};
    ws.ws_col = (unsigned short)cols;
    ws.ws_row = (unsigned short)rows;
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
        std::vector<char*> argv = {const_cast<char*>(VWEAVER_BIN)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(VWEAVER_BIN, argv.data());
        _exit(127);
    }
    return true;
}

// Kills and reaps the child only if finish has not already seen it exit.
Terminal::~Terminal() {
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
}

// Keeps writing until every byte is sent, retrying after EINTR. Any other failure returns without
// a report.
void Terminal::type(const std::string& keys) {
    for (size_t done = 0; done < keys.size();) {
        ssize_t n = write(fd_, keys.data() + done, keys.size() - done);
        if (n <= 0 && errno != EINTR) return;
        if (n > 0) done += size_t(n);
    }
}

bool Terminal::wait_for(const std::string& what, int times) {
    return wait_until([&](const std::string& s) { return count_of(s, what) >= times; });
}

// Each read waits at most the time left. A timeout or a failed read (such as the child's side
// closing) ends the wait with false.
bool Terminal::wait_until(const std::function<bool(const std::string&)>& done) {
    long end = now_ms() + WAIT_MS;
    while (!done(seen)) {
        long left = end - now_ms();
        if (left <= 0 || !read_some(int(left))) return false;
    }
    return true;
}

// Reads in 50 ms slices while polling with WNOHANG. Once the child is reaped, it drains the output
// still queued, then returns the exit code, or -1 after a signal or at the deadline.
int Terminal::finish() {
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

// Watches the mode through the master side. Reading in between keeps seen current and lets
// read_some answer cursor queries the program may be waiting on.
bool Terminal::editing() {
    long end = now_ms() + WAIT_MS;
    while (mode().c_lflag & ICANON) {
        if (now_ms() > end) return false;
        read_some(5);
    }
    return true;
}

struct termios Terminal::mode() const {
    struct termios t {};
    tcgetattr(fd_, &t);
    return t;
}

void Terminal::send(int sig) const { kill(pid_, sig); }

void Terminal::resize(int cols, int rows) {
    struct winsize ws {};
    ws.ws_col = (unsigned short)cols;
    ws.ws_row = (unsigned short)rows;
    ioctl(fd_, TIOCSWINSZ, &ws);   // the kernel sends SIGWINCH to the program
}

// answered_ counts replies already sent. Because count_of scans all of seen, a query split across
// two reads is answered once it is complete, and each query gets exactly one cursor_answer.
bool Terminal::read_some(int ms) {
    struct pollfd p = {fd_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return false;
    char buf[4096];
    ssize_t n = read(fd_, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, size_t(n));
    while (size_t(count_of(seen, "\x1b[6n")) > answered_) {
        ++answered_;
        type(cursor_answer);
    }
    return true;
}
