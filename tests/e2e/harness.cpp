// harness.cpp - process plumbing for the end-to-end tests, and the one test
// that every table of prompt sessions runs.
#include "e2e/harness.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// mkdtemp fills in the XXXXXX of the writable array in place and creates the directory, so the
// returned path is unique; failure throws rather than returning an empty path.
std::string make_temp_dir() {
    char tmpl[] = "/tmp/vweaver-e2e-XXXXXX";
    const char* d = mkdtemp(tmpl);
    if (!d) throw std::runtime_error("mkdtemp failed");
    return d;
}

// An empty path is skipped, which covers the first run when no earlier directory exists. The path
// is single-quoted for the shell, and a failing rm is ignored.
void remove_tree(const std::string& dir) {
    if (dir.empty()) return;
    std::string cmd = "rm -rf '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) { /* best effort */ }
}

// Holds the previous run's directory. It survives the return of run_vweaver so RunResult::file can
// read it, and the next run removes it.
std::string last_dir;

// The test process may start with standard input closed (CI gives it none);
// then a new pipe would take descriptor 0 and be closed in the child. Keep
// descriptors 0 to 2 taken.
void keep_standard_descriptors_open() {
    // open returns the lowest free descriptor, so when fd is closed n usually equals fd and stays
    // open as it is. Only a different n is duplicated onto fd and then closed.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1) {
            int n = open("/dev/null", O_RDWR);
            if (n >= 0 && n != fd) {
                dup2(n, fd);
                close(n);
            }
        }
    }
}

}  // namespace

std::string RunResult::file(const std::string& name) const {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The previous directory is removed, and the new one is filled with the files, the prepare hook's
// work and the .stdin file before the fork. The parent then pumps standard input and both outputs
// until both output pipes reach end of file.
RunResult run_vweaver(const Launch& run) {
    keep_standard_descriptors_open();
    remove_tree(last_dir);
    RunResult r;
    r.dir = last_dir = make_temp_dir();
    for (auto& [name, text] : run.files) {
        std::filesystem::path path = r.dir + "/" + name;   // "sub/page.html" makes its folder
        std::filesystem::create_directories(path.parent_path());
        std::ofstream f(path, std::ios::binary);
        f << text;
    }
    int in_pipe[2], out_pipe[2], err_pipe[2];
    if (pipe(in_pipe) || pipe(out_pipe) || pipe(err_pipe)) throw std::runtime_error("pipe");
    if (run.prepare) run.prepare(r.dir);
    std::string input_file = r.dir + "/.stdin";
    if (run.stdin_from_file) {
        std::ofstream f(input_file, std::ios::binary);
        f << run.input;
    }
    pid_t pid = fork();
    if (pid == 0) {
        setsid();   // no controlling terminal: /dev/tty cannot be opened
        int in_fd = run.stdin_from_file ? open(input_file.c_str(), O_RDONLY) : in_pipe[0];
        dup2(in_fd, 0);
        dup2(out_pipe[1], 1);
        // With "-", descriptor 1 is closed after the dup2, so the program starts with no standard
        // output and the parent still sees end of file on the out pipe.
        if (run.stdout_to == "-") close(1);
        // Without O_CREAT the path must already exist, for example a FIFO made by prepare; failing
        // to open it exits with 125.
        if (!run.stdout_to.empty() && run.stdout_to != "-") {
            int fd = open(run.stdout_to.c_str(), O_WRONLY);
            if (fd < 0 || dup2(fd, 1) < 0) _exit(125);
        }
        dup2(err_pipe[1], 2);
        // Only descriptors 0 to 2 may hold the pipes. Otherwise an extra write end would keep the
        // parent's reads from ever seeing end of file.
        for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
            close(fd);
        // The exit codes 125, 126 and 127 let a failed redirect, a failed chdir and a failed exec
        // be told apart in status.
        if (chdir(r.dir.c_str()) != 0) _exit(126);
        if (run.max_open_files > 0) {
            struct rlimit lim = {rlim_t(run.max_open_files), rlim_t(run.max_open_files)};
            setrlimit(RLIMIT_NOFILE, &lim);
        }
        const char* program = run.program.empty() ? VWEAVER_BIN : run.program.c_str();
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program));
        for (auto& a : run.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program, argv.data());
        _exit(127);
    }
    // The parent must drop the ends the child uses; a write end left open here would make the read
    // loop wait for the deadline.
    close(in_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);
    // A write into standard input after the child has exited then fails with an error instead of
    // killing the test process.
    signal(SIGPIPE, SIG_IGN);
    // Feed input and collect output without deadlock.
    size_t written = 0;
    int in_fd = in_pipe[1];
    // Non-blocking, a large input cannot stall the loop while the child waits for its full output
    // pipe to be read.
    fcntl(in_fd, F_SETFL, O_NONBLOCK);
    // Closing at once gives the child end of file on its first read.
    if (run.input.empty() || run.stdin_from_file) {
        close(in_fd);
        in_fd = -1;
    }
    bool out_open = true, err_open = true;
    time_t deadline = time(nullptr) + run.timeout_seconds;
    struct timespec started {};
    clock_gettime(CLOCK_MONOTONIC, &started);
    // True from the start when no delay is set, so no signal is sent.
    bool signalled = run.signal_after_ms <= 0;
    bool killed = false;
    while (out_open || err_open) {
        struct pollfd p[3];
        int n = 0;
        int io = -1, oo = -1, eo = -1;
        if (in_fd >= 0) { p[n] = {in_fd, POLLOUT, 0}; io = n++; }
        if (out_open) { p[n] = {out_pipe[0], POLLIN, 0}; oo = n++; }
        if (err_open) { p[n] = {err_pipe[0], POLLIN, 0}; eo = n++; }
        int rc = poll(p, nfds_t(n), 50);
        if (!signalled) {
            struct timespec now {};
            clock_gettime(CLOCK_MONOTONIC, &now);
            // For example, started at 1 s 900 ms and now at 2 s 150 ms gives 1000 + (150 − 900) =
            // 250 ms; the negative nanosecond difference is absorbed.
            long ms = (now.tv_sec - started.tv_sec) * 1000 + (now.tv_nsec - started.tv_nsec) / 1000000;
            if (ms >= run.signal_after_ms) {
                kill(pid, run.signal);
                signalled = true;
            }
        }
        // The 50 ms poll timeout makes this check run at least that often. A killed run reports
        // status -1.
        if (time(nullptr) > deadline) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        // A zero (timeout) or negative poll result has no events to act on.
        if (rc <= 0) continue;
        if (io >= 0 && (p[io].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t w = write(in_fd, run.input.data() + written, run.input.size() - written);
            if (w > 0) written += size_t(w);
            // An error or a finished input closes the write end, which gives the child end of
            // file.
            if (w < 0 || written == run.input.size()) {
                close(in_fd);
                in_fd = -1;
            }
        }
        char buf[65536];
        if (oo >= 0 && (p[oo].revents & (POLLIN | POLLHUP))) {
            ssize_t k = read(out_pipe[0], buf, sizeof buf);
            // End of file or a read error ends the stream. The loop ends only when both are
            // closed, that is, when every holder of the write ends has closed them.
            if (k > 0) r.out.append(buf, size_t(k)); else out_open = false;
        }
        if (eo >= 0 && (p[eo].revents & (POLLIN | POLLHUP))) {
            ssize_t k = read(err_pipe[0], buf, sizeof buf);
            if (k > 0) r.err.append(buf, size_t(k)); else err_open = false;
        }
    }
    if (in_fd >= 0) close(in_fd);
    close(out_pipe[0]);
    close(err_pipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A kill by the deadline or death by a signal both give -1.
    r.status = (!killed && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
    // "Core: <digits>" -> "Core: N"
    for (size_t at = r.out.find("Core: "); at != std::string::npos; at = r.out.find("Core: ", at + 1)) {
        size_t digits = at + 6, end = digits;
        while (end < r.out.size() && isdigit(static_cast<unsigned char>(r.out[end]))) ++end;
        if (end > digits) r.out.replace(digits, end - digits, "N");
    }
    return r;
}

std::string session(const std::string& input, const Files& files, int status) {
    Launch run;
    run.input = input;
    run.files = files;
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.status, status) << r.out << r.err;
    std::string out = r.out;
    // A missing banner is a non-fatal failure, and the output is then returned with its start left
    // in place.
    if (out.compare(0, kBanner.size(), kBanner) == 0) {
        out.erase(0, kBanner.size());
    } else {
        ADD_FAILURE() << "unexpected start-up lines:\n" << out;
    }
    const std::string& tail = kEndOfInput;
    if (out.size() >= tail.size() && out.compare(out.size() - tail.size(), tail.size(), tail) == 0)
        out.erase(out.size() - tail.size());
    return out;
}

std::string without_prompts(std::string text) {
    // Each pass erases the first prompt found, until none is left.
    for (size_t at; (at = text.find(kPrompt)) != std::string::npos;) text.erase(at, kPrompt.size());
    return text;
}

TEST_P(Session, PrintsWhatTheWordsSay) {
    const SessionCase& c = GetParam();
    // Fatal, so a row without expected text never reaches the comparison.
    ASSERT_NE(c.expected, nullptr) << "every row says what its input prints";
    std::string out = session(c.input, c.files, c.status);
    EXPECT_EQ(c.prompts ? out : without_prompts(out), c.expected) << c.input;
}

// A file that cannot be opened reads as an empty string.
std::string source_file(const std::string& path) {
    std::ifstream in(std::string(VW_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
