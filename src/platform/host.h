// host.h - the outside world as the engine meets it: the end of the program,
// keyboard input, child processes, the file opening policy and the lines
// meant for standard error.
//
// The program runs with the default host, whose methods do what a program on
// a terminal or behind pipes does. A harness that runs the engine inside its
// own process (the --check mode, the test sandbox, the fuzz targets) derives
// its own host, overrides what it keeps out, and makes it current with
// host_set while the engine runs. Console output is rendered by the console's
// sink (console.h); a harness takes it with console_capture_start, a host
// program supplies a sink of its own with console_attach.
#pragma once
#include <cstddef>
#include <sys/types.h>

class Host {
public:
    virtual ~Host() = default;
    /**
     * The end of the program (the end of input, an allocation failure, the
     * end of a document) with its exit status. Must not return: a harness
     * unwinds to where it started the engine, the terminal and the console
     * left as they are. The default gives the terminal back and ends the
     * process; an output that was lost makes a status 0 into 1.
     */
    [[noreturn]] virtual void end(int status);
    /**
     * Reads up to n bytes of keyboard input into buf: the count, 0 at the end
     * of input, or -1 with errno set (EINTR when a signal woke it). The
     * default reads standard input, woken by the window's resize too.
     */
    virtual ssize_t read_input(void* buf, size_t n);
    /**
     * True when keyboard input is the process's standard input (the default
     * read_input): before a child runs, a file on standard input is given
     * back the bytes read ahead, so that the child reads on from there.
     */
    virtual bool input_is_stdin() const { return true; }
    /**
     * Runs a child process (system, shell, dir, edit) with the argument
     * vector argv and waits for it: its exit status, -1 when nothing ran.
     * The default forks and executes argv[0] looked up in PATH.
     */
    virtual int run_child(const char* const argv[]);
    /**
     * Consulted by every file open (scripts, documents, file words, sealing)
     * with the path as found and the open mode: false refuses the open, as a
     * missing file would be refused. The default allows every open.
     */
    virtual bool may_open(const char* path, const char* mode);
    /**
     * Takes one line meant for standard error (a script's error reports,
     * report.h), without its line end. The default writes it to standard
     * error, through the console model when both are the same terminal.
     */
    virtual void report(const char* line);
};

/** The current engine's host: the one host_set named last for it, else the program's default. */
Host& host();
/** Makes h the current engine's host; null makes the program's default its host again. */
void host_set(Host* h);
