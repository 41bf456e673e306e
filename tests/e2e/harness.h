// harness.h - runs the built vweaver binary as a user would: in a fresh
// temporary directory, in a new session (so no terminal exists), with given
// arguments, files and standard input; captures what it prints.
#pragma once
#include <ostream>
#include <string>
#include <utility>
#include <vector>

struct Launch {
    std::string program;                                       // "" runs the built vweaver
    std::vector<std::string> args;                             // after the program name
    std::vector<std::pair<std::string, std::string>> files;    // name, contents
    std::string input;                                         // standard input
    int timeout_seconds = 20;
    bool stdin_from_file = false;                              // input as a file, not a pipe
    int signal_after_ms = 0;                                   // > 0: send `signal` then
    int signal = 2;                                            // SIGINT (Ctrl-C) unless set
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

/** The start-up lines of a run without arguments and without calc.app. */
extern const char* const kBanner;

/**
 * Runs `input` at the prompt (no arguments, no calc.app) and returns what
 * follows the start-up lines, with the closing "Read Error" / "End of File"
 * lines removed when present. Each prompt shows as "\nV-Weaver> ".
 */
std::string session(const std::string& input,
                    const std::vector<std::pair<std::string, std::string>>& files = {});

/** One row of a table of prompt sessions: input typed, what follows the start-up lines. */
struct SessionCase {
    const char* name;
    const char* input;
    const char* expected;
};

inline void PrintTo(const SessionCase& c, std::ostream* os) { *os << c.name; }

/** Names a parameterised test after its case's `name` field. */
struct CaseName {
    template <typename Info>
    std::string operator()(const Info& info) const { return info.param.name; }
};
