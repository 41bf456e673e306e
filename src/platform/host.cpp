// host.cpp - the current host, and the default file policy. The default's
// other methods live beside the code they stand for: end in process.cpp,
// read_input in keyboard.cpp, run_child in process.cpp, report in
// report.cpp.
#include "platform/host.h"

#include "platform/arena.h"

namespace {

Host program_host;

}  // namespace

Host& host() {
    Host* h = current_engine ? current_engine->host : nullptr;
    return h ? *h : program_host;
}

void host_set(Host* h) {
    if (current_engine) current_engine->host = h;
}

bool Host::may_open(const char*, const char*) { return true; }
