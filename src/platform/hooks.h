// hooks.h - where a harness that runs the engine inside its own process
// (the allocation-failure tests, the fuzz targets) takes the outside world's
// place. Every hook is empty in the program: the platform then does what it
// always does. A harness fills them while it runs the engine.
#pragma once
#include <cstddef>
#include <sys/types.h>

struct PlatformHooks {
    /**
     * Takes the end of the program (the end of input, an allocation failure,
     * the end of a document) instead of ending the process. It must not
     * return: a harness unwinds to where it started the engine. The terminal
     * and the console are left as they are.
     */
    void (*exit)(int status) = nullptr;
    /**
     * Takes the place of reading standard input: up to n bytes into buf;
     * returns the count, 0 at the end of input, or -1 with errno set.
     */
    ssize_t (*read_input)(void* buf, size_t n) = nullptr;
    /**
     * Takes the place of running a child process (system, shell, dir, edit):
     * gets the argument vector; returns the exit status, -1 when nothing ran.
     */
    int (*run_child)(const char* const argv[]) = nullptr;
    /**
     * Consulted by every file open (scripts, documents, file words, sealing):
     * false refuses the open, as a missing file would be refused.
     */
    bool (*may_open)(const char* path, const char* mode) = nullptr;
    /**
     * Takes the lines meant for standard error (a script's error reports,
     * report.h): gets each line without its line end.
     */
    void (*report)(const char* line) = nullptr;
};

/** The hooks; all empty in the program. */
extern PlatformHooks platform_hooks;
