// program.h - the program's entry: the command line into the engine, then
// the engine until the end.
#pragma once
#include <cstdint>

/** Most bytes the command line takes in the arena (argv array and strings). */
constexpr uint32_t COMMAND_LINE_MAX = 64 * 1024;

/**
 * The program: sets the platform up, takes the command line
 * (take_command_line), then runs oi_init.
 */
int vw_main(int argc, char** argv);
/**
 * Stores the command line (store_command_line) and sets the file names
 * from it: NAME, or NAME DOCUMENT; other counts print "No document
 * specified...". A name that does not fit is refused with exit status 1.
 */
void take_command_line(int argc, char** argv);
/**
 * Copies argc and argv into the arena as fargc and fargv, a C-style vector:
 * argc string addresses and a 0, then the zero-terminated strings, at the
 * top of the arena; the heap ends below them. Arguments that would take
 * the command line past COMMAND_LINE_MAX bytes are left out (fargc counts
 * those stored). Call after machine_init, before anything is allocated.
 */
void store_command_line(int argc, char** argv);
