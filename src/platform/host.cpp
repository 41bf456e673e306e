// host.cpp - the current host, and the default file policy. The default's
// other methods live beside the code they stand for: end in process.cpp,
// read_input in keyboard.cpp, run_child in process.cpp, report in
// report.cpp.
#include "platform/host.h"

namespace {

Host program_host;
Host* current = &program_host;

}  // namespace

Host& host() { return *current; }

void host_set(Host* h) { current = h ? h : &program_host; }

bool Host::may_open(const char*, const char*) { return true; }
