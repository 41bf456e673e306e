// check.cpp - vweaver --check: the start-up script read as `vweaver NAME`
// reads it, the outside world replaced through the platform hooks and the
// engine's `checking` switch.
#include "check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/time.h>

#include "core/engine.h"
#include "core/machine.h"
#include "core/outer.h"
#include "core/where.h"
#include "platform/console.h"
#include "platform/hooks.h"
#include "platform/process.h"
#include "program.h"

namespace {

// Every key and line read meets the end of input.
ssize_t no_input(void*, size_t) { return 0; }

// No command, shell or editor runs; it counts as run without a fault.
int no_child(const char* const*) { return 0; }

// Files open for reading only (scripts, include, list): nothing is written.
bool read_only(const char*, const char* mode) {
    return !std::strpbrk(mode, "wa+");
}

// The end of the program, wherever it comes from: the status says whether
// anything was reported.
[[noreturn]] void finish(int) {
    report_noted();
    std::fflush(stderr);
    std::_Exit(reports_written() > 0 ? 1 : 0);
}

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
    platform_hooks.exit = finish;
    platform_hooks.read_input = no_input;
    platform_hooks.run_child = no_child;
    platform_hooks.may_open = read_only;
    console_capture_start(false);
    checking = true;
    machine_init();
    take_command_line(argc, argv);
    vm.started = 1;
    startup();
    if (!reading) {
        std::fprintf(stderr, "vweaver: File open error: %s\n", autoload);
        std::_Exit(1);
    }
    arm_cpu_budget();
    outer();
    finish(0);
}
