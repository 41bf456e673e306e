// check.h - vweaver --check: an application's script loaded with the world
// kept out, its errors reported with their places.
#pragma once

/**
 * Loads the start-up script that `vweaver NAME [DOCUMENT]` would run (argv
 * as vw_main takes it: the program's name, then the operands) with every
 * word that acts on the world inert: the viewer shows no document, no
 * command or shell runs, no file is opened for writing, seal writes
 * nothing, bye ends nothing, and every key read meets the end of input.
 * Console output is dropped; each error goes to standard error with its
 * file, line and word. A script that loops longer than CHECK_CPU_SECONDS of
 * processor time is interrupted as Ctrl-C would, which is reported too.
 * Returns (as the exit status) 0 when the script loaded without an error,
 * 1 otherwise, 1 also when it cannot be opened.
 */
int check_application(int argc, char** argv);

/** Processor seconds a checked script may run before it is interrupted. */
constexpr int CHECK_CPU_SECONDS = 10;
