// sealed.cpp - fuzz target: sealed scripts.
//
// An input whose first byte is even is a sealed file, read back as the
// start-up script by the sealed reader. One whose first byte is odd is a
// script: it is sealed, and its sealed copy is then run as the start-up
// script, as a user hands it out.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz.h"
#include "sandbox/sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::fresh_dir();
    if (data[0] % 2 == 0) {
        fuzz::write_file("app.bin", data + 1, size - 1);
    } else {
        fuzz::write_file("script.app", data + 1, size - 1);
        sandbox::run("", "", "{ script.app} seal\n");
        fuzz::write_file("app.bin", nullptr, 0);
        std::rename("script.bin", "app.bin");
    }
    sandbox::run("app.bin", "", "");
    return 0;
}
