// sandbox.cpp - the engine inside this process; see sandbox.h.
//
// The end of the program arrives through the sandbox host's end, which throws
// Stop; the engine itself throws and catches nothing, so the throw unwinds
// its frames back to run(), and the engine reset that starts the next run
// closes whatever the unwound frames left open.
#include "sandbox/sandbox.h"

#include <csignal>
#include <cstring>
#include <sys/time.h>

#include "core/dict.h"
#include "core/start.h"
#include "core/input.h"
#include "core/outer.h"
#include "core/parser.h"
#include "core/routines.h"
#include "core/machine.h"
#include "platform/arena.h"
#include "platform/console.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "subsystems.h"

namespace sandbox {
namespace {

struct Stop {
    int status;
};

Options opts;
std::string keyboard;          // this run's keyboard input
size_t keyboard_at = 0;
volatile sig_atomic_t budget_over = 0;

// Only names that stay inside the current directory.
bool inside(const char* path) {
    if (path[0] == '/') return false;
    for (const char* p = path; *p;) {
        const char* end = std::strchr(p, '/');
        size_t n = end ? size_t(end - p) : std::strlen(p);
        if (n == 2 && p[0] == '.' && p[1] == '.') return false;
        if (!end) break;
        p = end + 1;
    }
    return true;
}

// The error reports of the run under way.
std::string reports;

// The outside world of a run: the keyboard's bytes from memory, the end
// thrown back to drive(), no child process, files fenced when asked, the
// reports kept.
class SandboxHost : public Host {
public:
    [[noreturn]] void end(int status) override { throw Stop{status}; }
    ssize_t read_input(void* buf, size_t n) override {
        if (budget_over) return 0;
        size_t left = keyboard.size() - keyboard_at;
        if (n > left) n = left;
        std::memcpy(buf, keyboard.data() + keyboard_at, n);
        keyboard_at += n;
        return ssize_t(n);
    }
    bool input_is_stdin() const override { return false; }
    int run_child(const char* const[]) override { return 0; }
    bool may_open(const char* path, const char*) override { return !opts.fence_files || inside(path); }
    void report(const char* line) override { reports += std::string(line) + "\n"; }
};

SandboxHost sandbox_host;

void on_budget(int) {
    budget_over = 1;
    process_interrupt();
}

// Once the budget is spent, the interrupt comes again after every further
// millisecond: the lines the keyboard has already taken in may each start
// a loop of their own.
void arm_budget(bool on) {
    struct itimerval t {};
    if (on) {
        t.it_value.tv_sec = opts.budget_ms / 1000;
        t.it_value.tv_usec = opts.budget_ms % 1000 * 1000L;
        t.it_interval.tv_usec = 1000;
    }
    setitimer(ITIMER_VIRTUAL, &t, nullptr);
}

// Runs fn until the program returns or ends, with the sandbox host current
// only meanwhile: other tests in the same process meet the program's host.
template <typename Fn>
Result drive(const std::string& input, Fn fn) {
    keyboard = input;
    keyboard_at = 0;
    budget_over = 0;
    Result r;
    Host& outside = host();
    host_set(&sandbox_host);
    reports.clear();
    if (opts.budget_ms > 0) arm_budget(true);
    try {
        fn();
    } catch (const Stop& s) {
        r.ended = true;
        r.status = s.status;
    }
    if (opts.budget_ms > 0) arm_budget(false);
    host_set(&outside);
    r.interrupted = budget_over;
    console_flush();
    r.out = console_capture_take();
    r.reports.swap(reports);
    return r;
}

}  // namespace

void setup(const Options& options) {
    opts = options;
    install_subsystems();
    if (opts.budget_ms > 0) {
        struct sigaction sa {};
        sa.sa_handler = on_budget;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGVTALRM, &sa, nullptr);
    }
}

Result run(const std::string& app, const std::string& document, const std::string& input,
           uint64_t fail_at) {
    engine_reset();   // a fresh engine: no allocation fails while it is made
    console_capture_start(opts.keep_output);
    heap_fail_at(fail_at);
    std::snprintf(autoload(), AUTOLOAD_SIZE, "%s", app.c_str());
    arena_put_cstr(da::SGML_FILE, document.c_str(), da::SGML_FILE_SIZE);
    return drive(input, [] { oi_init(); });
}

Result resume(const std::string& input) {
    heap_fail_at(0);
    kbd_reset();
    outer_restart(read_stdin);
    return drive(input, [] { outer(); });
}

Result read_on(const std::string& input) {
    vm().nest = vm().outer_level = 0;
    vm().unwind = UNWIND_NONE;
    vm().QUIT = vm().ABORT = 0;
    return drive(input, [] { outer(); });
}

Result call(const char* name, const std::string& line) {
    size_t n = line.size() < da::TIB_SIZE ? line.size() : da::TIB_SIZE - 1;
    std::memcpy(ptr(da::TIB), line.data(), n);
    stb(da::TIB + Addr(n), 0);
    vm().tib_len = int32_t(n);
    st(da::IN, 0);
    vm().nest = 0;
    vm().outer_level = 1;   // as at the prompt: an unwind ends here
    vm().unwind = UNWIND_NONE;
    vm().QUIT = vm().ABORT = 0;
    int16_t flag;
    Addr e = find_entry(name, int(std::strlen(name)), &flag);
    Result r = drive("", [e] {
        if (!e) return;
        vm().WA = e;
        run_code(uint32_t(ld(e + CFA)));
    });
    vm().outer_level = 0;
    vm().ABORT = 0;
    return r;
}

uint64_t allocations() { return heap_alloc_count(); }

bool dictionary_sound() {
    Addr e = vm().DP;
    if (e == 0) return vm().DP0 == 0;   // the cold start failed before its root entry
    for (int steps = 0; steps < (1 << 20); ++steps) {
        if (!is_entry(e)) return false;
        if (e == vm().DP0) return true;
        Addr nf = entry_nfa(e);
        if (!heap_is_block(nf, BlockKind::NameRecord)) return false;
        e = Addr(ld(e + LFA));
    }
    return false;
}

}  // namespace sandbox
