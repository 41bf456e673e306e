// outer.h - start-up and the outer interpreter.
//
// The program -> oi_init -> startup (cold start, start-up script) -> outer.
// The outer interpreter parses blank-delimited words into pad (parser.h),
// runs the entries it finds and converts the rest to numbers; an abort makes
// it warm-start and go on with the next line. Input comes through the refill
// slot FREAD_WA, which calls the current source's reader READ_WA (input.h).
#pragma once
#include <cstdint>

#include "core/engine.h"
#include "core/parts.h"
#include "platform/arena.h"

constexpr uint32_t AUTOLOAD_SIZE = 260;
/** The command line as start-up stored it (store_command_line). */
struct CommandLine {
    int32_t fargc = 0;             // arguments stored, the program's name included
    int32_t fargv = 0;             // address of their array in the arena; 0: none
    bool document_named = false;   // a second argument named the document
};
/** What an engine starts from: the start-up script's name and the command line. */
struct StartUp {
    char autoload[AUTOLOAD_SIZE] = {};
    CommandLine command_line;
};
/** Name of the start-up script ("calc.app" unless the command line names one; AUTOLOAD_SIZE bytes). */
inline char* autoload() { return part<StartUp>(PART_OUTER).autoload; }
/** The command line; machine_init empties it. */
inline CommandLine& command_line() { return part<StartUp>(PART_OUTER).command_line; }

/**
 * Prepares the arena after the subsystems are installed: checks that every
 * code is bound or reserved (a fault ends the program with status 1), sets
 * the start-up name to "calc.app", gives Ctrl-C its unwind, makes the heap
 * and writes the constant mode texts.
 */
void machine_init();
/**
 * What Ctrl-C does: raises QUIT with an interrupt unwind, which the
 * outermost interpreter reports. Runs inside the signal handler: only flags.
 */
void on_interrupt();
/**
 * What an interrupt does to engine e, the engine of this thread or of
 * another one (a host's vw_interrupt): only flags, so that its next test stops
 * it and the outermost interpreter reports.
 */
void engine_interrupt(Engine& e);
/** Runs start-up once, reports free memory, runs the outer interpreter. */
void oi_init();
/** Cold start, then opens the start-up script as the first source (slots.open_startup_file). */
void startup();
/** Cold start, the word "cold" ( -- ): a new dictionary of built-in words and reset registers. */
void cold();
/** Warm start: empties the input line and both stacks, leaves compile state. */
void warm();
/**
 * Makes the machine ready for a new outer interpreter between a host's calls:
 * closes every open source (one an interrupted call left open), reads from
 * reader, and clears nesting, a pending unwind, QUIT, ABORT and IP.
 */
void outer_restart(int (*reader)());
/** The outer interpreter loop, the word "<outer>" ( -- ): interprets the input until bye. */
void outer();
/** Runs the word just parsed into pad, or converts it to a number and pushes it. */
void interpret_word();
/** Writes "Core: %lu\n" with the heap's free bytes. */
void show_core();
