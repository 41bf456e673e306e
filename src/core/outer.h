// outer.h - start-up, the outer interpreter, the parser and number conversion.
//
// main -> oi_init -> startup (cold start, start-up script) -> outer. The outer
// interpreter parses blank-delimited words into pad, runs the entries it finds
// and converts the rest to numbers; an abort makes it warm-start and go on
// with the next line. Input comes through the refill slot FREAD_WA, which
// calls the current source's reader READ_WA.
#pragma once
#include <cstdint>

#include "platform/arena.h"

constexpr uint32_t AUTOLOAD_SIZE = 260;
/** Name of the start-up script ("calc.app" unless the command line names one). */
extern char autoload[AUTOLOAD_SIZE];
/** The command line as start-up stored it (store_command_line). */
struct CommandLine {
    int32_t fargc = 0;             // arguments stored, the program's name included
    int32_t fargv = 0;             // address of their array in the arena; 0: none
    bool document_named = false;   // a second argument named the document
};
/** The command line; machine_init empties it. */
extern CommandLine command_line;
/** Most bytes the command line takes in the arena (argv array and strings). */
constexpr uint32_t COMMAND_LINE_MAX = 64 * 1024;

/**
 * Prepares the arena after the subsystems are installed: checks that every
 * code is bound or reserved (a fault ends the program with status 1), sets
 * the start-up name to "calc.app", gives Ctrl-C its unwind, makes the heap
 * and writes the constant mode texts.
 */
void machine_init();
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
/** Runs start-up once, reports free memory, runs the outer interpreter. */
void oi_init();
/** Cold start, then opens the start-up script as the first source (slots.open_startup_file). */
void startup();
/** Cold start, the word "cold" ( -- ): a new dictionary of built-in words and reset registers. */
void cold();
/** Warm start: empties the input line and both stacks, leaves compile state. */
void warm();
/** Prints "\n" and the prompt on standard output. */
void prompt();
/** The outer interpreter loop, the word "<outer>" ( -- ): interprets the input until bye. */
void outer();
/** Runs the word just parsed into pad, or converts it to a number and pushes it. */
void interpret_word();
/** Writes "Core: %lu\n" with the heap's free bytes. */
void show_core();

/**
 * Parses the next word delimited by delim into pad (count, characters, zero,
 * delimiter) and returns pad's address; returns 0 when QUIT stopped a refill.
 * Leading delimiters are skipped across line ends; a word never continues on
 * the next line. Words longer than 125 characters are cut to 125.
 */
Addr parse_word(int delim);
/** The word "word" ( delimiter -- pad ): parses the next word up to delimiter into pad, counted. */
void word();
/** Parses the next blank-delimited word into pad; false when QUIT stopped it. */
bool next_word();

/**
 * Converts the counted string at a in the current base. On failure prints
 * "? \n" (base 10) or "Digit out of range.\n", aborts and returns false.
 */
bool convert_number(Addr a, int32_t* value);

/** The abort, the word "abort" ( -- ): "Aborted" on the console; the stacks and the line are dropped. */
void abort_F();
/** The end, the word "bye" ( -- ): QUIT, ABORT and ABORT_FLAG raised, so the program or the viewer ends. */
void bye();

/** The default refill: the current reader; an ended source file is closed (slots.close_source). */
void read_next_line();
/** The end of keyboard input: "End of File on STDIN" and the end of the program (status 0). */
[[noreturn]] void end_of_input();
/** The keyboard reader: prompts and reads one non-empty line into tib. */
int read_stdin();
/**
 * Waits for one key (without echo) and returns its code sign-extended; a
 * special key gives 0 and then its scan code on the next read. At the end of
 * input, or on the byte 255, writes "EOF on STDIN" and returns -1; a read
 * interrupted by Ctrl-C returns 0 without a message.
 */
int32_t read_key();
/** Replaces each TAB of the text at line by four blanks, within cap bytes. */
void tabs_to_blanks(Addr line, uint32_t cap);

// ---- words ---------------------------------------------------------------------
/** "pad" ( -- addr ): the 128-byte scratch buffer. */
void pad();
/** ">in" ( -- addr ): the parse offset IN. */
void to_in();
/** "tib" ( -- addr ): the text input buffer. */
void tib();
/** "#tib" ( -- n ): characters in tib. */
void num_tib();
