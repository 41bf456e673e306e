// report.cpp - lines for standard error, kept true in the console model.
#include "platform/report.h"

#include <cstring>
#include <string>
#include <sys/stat.h>

#include "platform/console.h"
#include "platform/fdio.h"
#include "platform/host.h"
#include "platform/screen.h"

namespace {

// True when standard error is the terminal the console draws on.
bool stderr_is_console() {
    int fd = console_terminal_fd();
    if (fd < 0) return false;
    struct stat a {}, b {};
    if (fstat(2, &a) != 0 || fstat(fd, &b) != 0) return false;
    return S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode) && a.st_rdev == b.st_rdev;
}

}  // namespace

void report_line(const char* text) { host().report(text); }

void Host::report(const char* text) {
    if (stderr_is_console()) {
        Screen& s = console_screen();
        bool bold = s.bold;
        s.bold = false;
        if (s.x != 1) s.tty_put('\n');
        for (const char* p = text; *p; ++p) s.tty_put(uint8_t(*p));
        s.tty_put('\n');
        s.bold = bold;
        console_flush();
        return;
    }
    // Whatever the program wrote before the error comes first where both
    // streams meet (2>&1).
    console_flush();
    std::string line = std::string(text) + "\n";
    write_fully(2, line.data(), line.size());
}
