// fuzz.h - what every fuzz target shares: a scratch directory, made the
// current directory, that holds the fixture files and nothing else at the
// start of each input, and the sandbox set up for fuzzing (output dropped,
// files fenced into the scratch directory, a CPU budget per run).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

/** CPU time after which a run is interrupted as Ctrl-C would. */
constexpr int BUDGET_MS = 25;

/** Once per process: makes and enters the scratch directory, caps file sizes, sets the sandbox up. */
void init();
/** Before each input: the scratch directory holds the fixtures again, and nothing else. */
void fresh_dir();
/** Writes n bytes as the file name in the scratch directory. */
void write_file(const char* name, const uint8_t* data, size_t n);

}  // namespace fuzz
