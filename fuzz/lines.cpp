// lines.cpp - fuzz target: any bytes typed at the prompt.
//
// The input is what the user types after the cold start (no start-up
// script); the run ends at the end of the input, or earlier by bye. What
// would leave the process or touch the outside world is fenced by the
// sandbox, not by changing any word.
#include <cstdint>
#include <string>

#include "fuzz.h"
#include "sandbox/sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::fresh_dir();
    sandbox::run("", "", std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
