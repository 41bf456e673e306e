// process.cpp - signals, exit and child processes.
#include "platform/process.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#if VW_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

#include "platform/arena.h"
#include "platform/console.h"
#include "platform/host.h"
#include "platform/keyboard.h"

volatile sig_atomic_t interrupt_pending = 0;

namespace {

void (*interrupt_hook)() = nullptr;

void on_sigint(int) { process_interrupt(); }

// The signals whose default action ends the program (SIGINT has its own
// handler, SIGKILL cannot be caught); the real-time ones are added at
// start. A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL) raised by the kernel comes
// back from the faulting instruction; every other one is sent again.
constexpr int fatal_signals[] = {SIGTERM, SIGHUP,    SIGQUIT, SIGPIPE,   SIGSEGV, SIGBUS,
                                 SIGFPE,  SIGILL,    SIGABRT, SIGUSR1,   SIGUSR2, SIGALRM,
                                 SIGXCPU, SIGXFSZ,   SIGVTALRM, SIGPROF, SIGSYS,  SIGTRAP,
                                 SIGIO,   SIGPWR,    SIGSTKFLT};
struct sigaction before_fatal[NSIG];   // what each did before: the default, or a sanitizer's

bool is_fault(int sig) { return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL; }

// Scroll region, attributes, cursor and the keyboard's mode as the user had
// them. Async-signal-safe.
void give_back_terminal() {
    int fd = console_terminal_fd();
    if (fd >= 0) {
        static const char reset[] = "\x1b[r\x1b[0m\x1b[?25h\r\n";
        ssize_t r = ::write(fd, reset, sizeof reset - 1);
        (void)r;
    }
    kbd_restore_mode();
}

// Gives the terminal back, then lets the signal do what it did before.
void on_fatal(int sig, siginfo_t* info, void*) {
    give_back_terminal();
    sigaction(sig, &before_fatal[sig], nullptr);
    // A fault raised by the faulting instruction meets the earlier action
    // when that instruction runs again on return; anything else (sent by a
    // process, a timer, the kernel's limits) is raised again, and arrives as
    // soon as the handler returns.
    if (!is_fault(sig) || info->si_code <= 0) raise(sig);
}

// Catches sig unless it was ignored when the program started (nohup, a
// shell's background job): an ignored signal stays ignored.
void catch_fatal(int sig) {
    struct sigaction fa {};
    fa.sa_sigaction = on_fatal;
    fa.sa_flags = SA_SIGINFO;
    sigemptyset(&fa.sa_mask);
    if (sigaction(sig, nullptr, &before_fatal[sig]) != 0) return;
    if (before_fatal[sig].sa_handler == SIG_IGN && !(before_fatal[sig].sa_flags & SA_SIGINFO))
        return;
    sigaction(sig, &fa, nullptr);
}

volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;

// Ctrl-Z: give the terminal back, stop, and take it back on continuing.
void on_stop(int) {
    int saved_errno = errno;
    console_signal_stop();
    kbd_restore_mode();
    signal(SIGTSTP, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);   // the handler runs with it blocked
    raise(SIGTSTP);
    // Execution resumes here after SIGCONT.
    struct sigaction sa {};
    sa.sa_handler = on_stop;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTSTP, &sa, nullptr);
    console_signal_continue();
    continued = 1;
    errno = saved_errno;
}
void on_winch(int) { resized = 1; }

void at_exit() { console_shutdown(); }

int wait_child(pid_t pid) {
    // The child shares the terminal's Ctrl-C; the parent waits it out.
    struct sigaction ign {}, old_int {}, old_quit {};
    ign.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ign, &old_int);
    sigaction(SIGQUIT, &ign, &old_quit);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int spawn(const char* const argv[]) {
    console_suspend();
    kbd_before_child();
    int rc = host().run_child(argv);
    console_resume();
    return rc;
}

}  // namespace

void process_interrupt() {
    interrupt_pending = 1;
    if (interrupt_hook) interrupt_hook();
}

void platform_set_interrupt(void (*on_interrupt)()) { interrupt_hook = on_interrupt; }

void platform_init(void (*on_interrupt)()) {
    platform_set_interrupt(on_interrupt);
    // A closed standard descriptor would be taken by the next file opened,
    // which then doubles as the keyboard or the output: fill it with /dev/null.
    // A closed standard output becomes /dev/full, so that what is written
    // there fails as it would have, instead of vanishing as a success.
    bool stdout_closed = false;
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) continue;
        stdout_closed |= fd == 1;
        int n = fd == 1 ? open("/dev/full", O_WRONLY) : -1;
        if (n < 0) n = open("/dev/null", O_RDWR);
        if (n >= 0 && n != fd) {
            dup2(n, fd);
            close(n);
        }
    }
    console_init();
    // What is written to a closed standard output is lost: say so.
    if (stdout_closed) console_output_error(EBADF);
    kbd_init();
    std::atexit(at_exit);

    struct sigaction sa {};
    sa.sa_handler = on_sigint;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;   // no SA_RESTART: a blocking read returns EINTR
    sigaction(SIGINT, &sa, nullptr);

    if (console_has_terminal()) {
        for (int sig : fatal_signals) catch_fatal(sig);
        for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) catch_fatal(sig);
#if VW_SANITIZED
        // A sanitizer's report ends the program without a signal.
        __sanitizer_set_death_callback(give_back_terminal);
#endif
        struct sigaction st {};
        st.sa_handler = on_stop;
        sigemptyset(&st.sa_mask);
        st.sa_flags = 0;   // a blocked read returns, so the cursor can be asked for again
        sigaction(SIGTSTP, &st, nullptr);
        struct sigaction sw {};
        sw.sa_handler = on_winch;
        sigemptyset(&sw.sa_mask);
        sw.sa_flags = SA_RESTART;
        sigaction(SIGWINCH, &sw, nullptr);
    }
}

void platform_reset() {
    console_reset();
    kbd_reset();
    interrupt_pending = 0;
    resized = 0;
    continued = 0;
}

bool platform_after_signals() {
    bool resumed = false;
    if (continued) {
        continued = 0;
        resized = 0;
        console_resume();   // the shell has used the terminal meanwhile
        resumed = true;
    }
    if (resized) {
        resized = 0;
        console_resized();
    }
    return resumed;
}

bool resize_noted() { return resized != 0; }

bool installed_examples_dir(char* out, size_t cap) {
    out[0] = 0;
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return false;
    exe[n] = 0;
    // The program's folder, then the path from the install's bin folder to
    // the examples, with each ".." taking away one folder.
    std::string path(exe, size_t(n));
    path.erase(path.rfind('/'));
    std::string rel = VW_EXAMPLES_FROM_BIN;
    for (size_t start = 0; start <= rel.size();) {
        size_t end = rel.find('/', start);
        if (end == std::string::npos) end = rel.size();
        std::string part = rel.substr(start, end - start);
        if (part == "..") {
            size_t slash = path.rfind('/');
            path.erase(slash == std::string::npos ? 0 : slash);
        } else if (!part.empty() && part != ".") {
            path += '/' + part;
        }
        start = end + 1;
    }
    if (path.size() + 1 > cap) return false;
    std::memcpy(out, path.c_str(), path.size() + 1);
    struct stat st {};
    return stat(out, &st) == 0 && S_ISDIR(st.st_mode);
}

int Host::run_child(const char* const argv[]) {
    pid_t pid = fork();
    if (pid == 0) {
        signal(SIGINT, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
        execvp(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    return pid < 0 ? -1 : wait_child(pid);
}

void vw_exit(int status) {
    host().end(status);
    std::abort();   // a host's end must not return
}

void Host::end(int status) {
    console_shutdown();
    // Output that was lost is no success.
    std::exit(status == 0 && console_output_failed() ? 1 : status);
}

int run_command(const char* cmdline) {
    const char* argv[] = {"/bin/sh", "-c", cmdline, nullptr};
    return spawn(argv);
}

int run_program(const char* const argv[]) { return spawn(argv); }

int run_shell() {
    const char* shell = std::getenv("SHELL");
    if (!shell || !*shell || access(shell, X_OK) != 0) shell = "/bin/sh";
    const char* argv[] = {shell, "-i", nullptr};
    return spawn(argv);
}
