// check.cpp - vweaver --check: the start-up script read as `vweaver NAME`
// reads it, the outside world replaced through a host of its own and the
// engine's `checking` switch.
#include "check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/time.h>

#include "core/machine.h"
#include "core/outer.h"
#include "core/where.h"
#include "platform/console.h"
#include "platform/host.h"
#include "platform/process.h"
#include "program.h"

namespace {

// The end of the program, wherever it comes from: the status says whether
// anything was reported.
[[noreturn]] void finish() {
    report_noted();
    std::fflush(stderr);
    std::_Exit(reports_written() > 0 ? 1 : 0);
}

// The world kept out: every key and line read meets the end of input, no
// command, shell or editor runs (each counts as run without a fault), and
// files open for reading only (scripts, include, list).
class CheckHost : public Host {
public:
    [[noreturn]] void end(int) override { finish(); }
    ssize_t read_input(void*, size_t) override { return 0; }
    bool input_is_stdin() const override { return false; }
    int run_child(const char* const*) override { return 0; }
    bool may_open(const char*, const char* mode) override { return !std::strpbrk(mode, "wa+"); }
};

CheckHost check_host;

void on_cpu_budget(int) { process_interrupt(); }

// Interrupts a script that keeps the processor busy (waiting in a loop for
// a key that never comes), again after every further budget.
void arm_cpu_budget() {
    struct sigaction sa {};
    sa.sa_handler = on_cpu_budget;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGVTALRM, &sa, nullptr);
    struct itimerval t {};
    t.it_value.tv_sec = CHECK_CPU_SECONDS;
    t.it_interval.tv_sec = CHECK_CPU_SECONDS;
    setitimer(ITIMER_VIRTUAL, &t, nullptr);
}

}  // namespace

int check_application(int argc, char** argv) {
    host_set(&check_host);
    console_capture_start(false);
    engine().checking = true;
    take_command_line(argc, argv);
    vm().started = 1;
    startup();
    if (!where().reading) {
        std::fprintf(stderr, "vweaver: File open error: %s\n", autoload());
        std::_Exit(1);
    }
    arm_cpu_budget();
    outer();
    finish();
}
