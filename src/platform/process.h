// process.h - process-wide services: start-up of the platform, signals,
// ending the program, and running commands through /bin/sh.
#pragma once
#include <csignal>
#include <cstddef>

/** Set by SIGINT (Ctrl-C); cleared by whoever acts on it. */
extern volatile sig_atomic_t interrupt_pending;

/**
 * Sets up the console and the keyboard and installs the signal handlers.
 * on_interrupt runs inside the SIGINT handler and may only set flags.
 */
void platform_init(void (*on_interrupt)());

/** Notes on_interrupt as what Ctrl-C runs, without setting anything else up. */
void platform_set_interrupt(void (*on_interrupt)());

/**
 * What Ctrl-C does: notes the interrupt and runs the routine given to
 * platform_init. Async-signal-safe: a harness's timer may call it.
 */
void process_interrupt();

/**
 * Brings the platform's per-run state back to the start (engine reset): the
 * arena zeroed and its heap empty, the console model blank with the cursor
 * home, the keyboard's buffer empty, no signal pending. The choice of sink,
 * the terminal's modes and the signal handlers stay.
 */
void platform_reset();

/**
 * Acts on what signal handlers noted: a terminal resize (SIGWINCH), or a
 * continue after Ctrl-Z, when the cursor is asked for again. Called before
 * and around keyboard reads. Returns true after a continue.
 */
bool platform_after_signals();

/** True while a resize (SIGWINCH) waits to be acted on by platform_after_signals. */
bool resize_noted();

/**
 * Puts into out (cap bytes) the folder where an install keeps the example
 * applications: found from the program's own location (PREFIX/bin/vweaver
 * gives PREFIX/share/vweaver/examples), so an installed tree can be moved.
 * Returns true when that folder exists; out is "" when the program's
 * location is unknown or the path does not fit.
 */
bool installed_examples_dir(char* out, size_t cap);

/**
 * The end of the program with status, through the current host (host.h):
 * the program's flushes and restores the terminal, then ends the process.
 */
[[noreturn]] void vw_exit(int status);

/**
 * Runs cmdline with /bin/sh -c, the terminal handed over for the duration,
 * and waits for it. Returns the command's exit status, or -1 when it could
 * not be started.
 */
int run_command(const char* cmdline);

/** Runs $SHELL (or /bin/sh) interactively; returns like run_command. */
int run_shell();

/**
 * Runs the program argv[0] (looked up on PATH when it holds no '/') with the
 * arguments argv[1...] as they stand, no shell reading them, the terminal
 * handed over; returns like run_command.
 */
int run_program(const char* const argv[]);
