// fuzz.cpp - the scratch directory and the sandbox for the fuzz targets.
#include "fuzz.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include "sandbox/sandbox.h"

namespace fuzz {
namespace {

// Removes every file of the current directory.
void fresh_dir_empty() {
    if (DIR* d = opendir(".")) {
        while (struct dirent* e = readdir(d))
            if (e->d_name[0] != '.' || (e->d_name[1] && e->d_name[1] != '.')) unlink(e->d_name);
        closedir(d);
    }
}

// A script the inputs can include, list, seal and open.
const char lib_app[] =
    "\\ a library\n"
    ": twice dup + ; ( comment ) variable v 3 v !\n"
    ".\" loaded\" { text.txt} here drop\n";
const char text_txt[] = "first line\r\nsecond\tline\n\x1a after the end\n";

struct Fixture {
    const char* name;
    const char* text;
};
const Fixture fixtures[] = {{"lib.app", lib_app}, {"text.txt", text_txt}};

std::string scratch;

// At the end of the process the scratch directory goes.
void remove_scratch() {
    fresh_dir_empty();
    rmdir(scratch.c_str());
}

}  // namespace

void write_file(const char* name, const uint8_t* data, size_t n) {
    FILE* f = std::fopen(name, "wb");
    if (!f) return;
    if (n) std::fwrite(data, 1, n, f);
    std::fclose(f);
}

void fresh_dir() {
    // Past the cap a write fails (EFBIG) instead of raising SIGXFSZ, which
    // libFuzzer takes for a finding; it sets its handler after init.
    signal(SIGXFSZ, SIG_IGN);
    fresh_dir_empty();
    for (const Fixture& f : fixtures)
        write_file(f.name, reinterpret_cast<const uint8_t*>(f.text), std::strlen(f.text));
}

void init() {
    char tmpl[] = "/tmp/vweaver-fuzz-XXXXXX";
    if (!mkdtemp(tmpl) || chdir(tmpl) != 0) std::abort();
    scratch = tmpl;
    std::atexit(remove_scratch);
    // A script that writes in a loop cannot fill the disk.
    struct rlimit lim = {1 << 20, 1 << 20};
    setrlimit(RLIMIT_FSIZE, &lim);
    sandbox::Options o;
    o.keep_output = false;
    o.fence_files = true;
    o.budget_ms = BUDGET_MS;
    sandbox::setup(o);
    fresh_dir();
}

}  // namespace fuzz

// Every target sets the sandbox up once, before its first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init();
    return 0;
}
