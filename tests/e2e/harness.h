// harness.h - runs the built vweaver binary as a user would: in a fresh
// temporary directory, in a new session (so no terminal exists), with given
// arguments, files and standard input; captures what it prints.
#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

/** Files to create: name, contents. */
using Files = std::vector<std::pair<std::string, std::string>>;

struct Launch {
    std::string program;                                       // "" runs the built vweaver
    std::vector<std::string> args;                             // after the program name
    Files files;                                               // in the directory it starts in
    std::string input;                                         // standard input
    int timeout_seconds = 20;
    bool stdin_from_file = false;                              // input as a file, not a pipe
    int signal_after_ms = 0;                                   // > 0: send `signal` then
    int signal = 2;                                            // SIGINT (Ctrl-C) unless set
    std::function<void(const std::string& dir)> prepare;       // makes what files cannot (links, FIFOs)
    int max_open_files = 0;                                    // > 0: the descriptor limit
    std::string stdout_to;                                     // a path instead of the pipe; "-": closed
};

struct RunResult {
    std::string out;           // standard output, "Core: <n>" normalised to "Core: N"
    std::string err;           // standard error
    int status = -1;           // exit status, or -1 if killed / not exited
    std::string dir;           // the temporary directory (kept until the next run)
    std::string file(const std::string& name) const;   // contents of a file left in dir
};

/** Runs vweaver. */
RunResult run_vweaver(const Launch& run);

// What the program prints at start-up and at the end of its input. Inline
// variables: tables in other files may use them in their initialisers.

/** The prompt, as it shows before each line read. */
inline const std::string kPrompt = "\nV-Weaver> ";
/** What the cold start prints: the registration lines and the first prompt. */
inline const std::string kColdStart = "\nBuild primitives...\n...Done\n" + kPrompt;
/** The start-up lines of a run whose start-up script opened. */
inline const std::string kStarted = kColdStart + "Core: N\n";
/** The start-up lines of a run without arguments and without calc.app. */
inline const std::string kBanner =
    "No document specified...\n" + kColdStart + "File open error: calc.app\nCore: N\n";
/** What the end of standard input at the prompt prints. */
inline const std::string kEndOfInput = kPrompt + "Read Error\nEnd of File on STDIN\n";

/**
 * Runs `input` at the prompt (no arguments, no calc.app) and returns what
 * follows the start-up lines, with the closing kEndOfInput removed when
 * present. Each prompt shows as kPrompt.
 */
std::string session(const std::string& input, const Files& files = {}, int status = 0);

/** The text without its prompts. */
std::string without_prompts(std::string text);

/** One row of a table of prompt sessions. */
struct SessionCase {
    const char* name;
    const char* input;        // typed at the prompt
    const char* expected;     // what follows the start-up lines
    Files files = {};         // created in the directory the program starts in
    bool prompts = true;      // false: compared without the prompts
    int status = 0;           // the exit status
};

inline void PrintTo(const SessionCase& c, std::ostream* os) { *os << c.name; }

/** Names a parameterised test after its case's `name` field. */
struct CaseName {
    template <typename Info>
    std::string operator()(const Info& info) const { return info.param.name; }
};

/**
 * The one fixture for tables of SessionCase rows: a test file instantiates
 * it on its table, INSTANTIATE_TEST_SUITE_P(Core, Session, ValuesIn(rows),
 * CaseName()). Each row runs its input and compares what follows the
 * start-up lines with its expectation.
 */
class Session : public ::testing::TestWithParam<SessionCase> {};

/** The contents of a file of the source tree (path relative to its top). */
std::string source_file(const std::string& path);
