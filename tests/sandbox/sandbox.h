// sandbox.h - the whole engine run inside this process with the outside
// world fenced off, for the allocation-failure tests and the fuzz targets.
//
// A run is what `vweaver NAME` does: engine reset, cold start, start-up
// script, the keyboard until its end. The sandbox's host (platform/host.h)
// takes the outside world's place: keyboard bytes come from memory, the end of the program
// comes back here, no child process runs, and (when fenced) files open only
// inside the current directory. A run that does not end in its time budget
// is interrupted as Ctrl-C would, again after every further millisecond,
// and its keyboard input ends.
#pragma once
#include <cstdint>
#include <string>

namespace sandbox {

struct Options {
    bool keep_output = true;     // false: console output is dropped as it comes
    bool fence_files = false;    // true: only relative paths without ".." open
    int budget_ms = 0;           // > 0: CPU time after which the run is interrupted
};

/**
 * Installs the subsystems and notes the options; call once per process.
 * The sandbox's host is current only while a run goes on.
 */
void setup(const Options& options);

struct Result {
    std::string out;        // what the console and standard output received
    bool ended = false;     // the program ended (end of input, out of memory, ...)
    int status = 0;         // its exit status when it ended
    bool interrupted = false;   // the time budget ran out
    std::string reports;        // the error reports meant for standard error, a line each
};

/**
 * One run from an engine reset: the start-up script `app` (empty: none, as
 * when calc.app is missing), the document name `document` (empty: none),
 * then `input` at the keyboard. With fail_at > 0 the fail_at-th heap
 * allocation, counted from the reset, fails.
 */
Result run(const std::string& app, const std::string& document, const std::string& input,
           uint64_t fail_at = 0);

/**
 * Goes on in the engine as the last run left it, as though the user typed
 * `input` at a fresh prompt: the source files are closed, the registers of
 * a running interpreter cleared, the heap failure disarmed.
 */
Result resume(const std::string& input);

/**
 * Goes on reading in the engine as it stands (the current source first,
 * then `input` at the keyboard) until the program would end.
 */
Result read_on(const std::string& input);

/**
 * Runs the word `name` once, as the outer interpreter would, with the line
 * `line` in tib for a word that reads its operand from the input. The stack
 * and memory are as the caller left them; an abort is cleared afterwards.
 */
Result call(const char* name, const std::string& line = "");

/** Heap allocations made since the last run started. */
uint64_t allocations();

/**
 * True when the dictionary chain runs from the newest entry to the root
 * through entries with name records only, or when there is no dictionary yet.
 */
bool dictionary_sound();

}  // namespace sandbox
