// input.h - the refill, the keyboard's lines and keys, the prompt.
//
// The refill (read_next_line) calls the current source's reader READ_WA: the
// keyboard's (read_stdin) or a script file's (io). At the end of a file the
// source below goes on; at the end of the keyboard, the program ends.
#pragma once
#include <cstdint>

#include "core/engine.h"
#include "platform/arena.h"

/** Prints "\n" and the prompt on standard output. */
void prompt();
/** The default refill: the current reader; an ended source file is closed (slots.close_source). */
void read_next_line();
/** The end of keyboard input: "End of File on STDIN" and the end of the program (status 0). */
[[noreturn]] void end_of_input();
/** The keyboard reader: prompts and reads one non-empty line into tib. */
int read_stdin();
/**
 * The reader of the source below every file, which the cold start makes
 * current and the end of the last file gives back: read_stdin, unless an
 * embedding host hands the engine its lines itself (vm().KEYBOARD_WA).
 */
inline int (*keyboard_reader())() { return vm().KEYBOARD_WA ? vm().KEYBOARD_WA : read_stdin; }
/**
 * Waits for one key (without echo) and returns its code sign-extended; a
 * special key gives 0 and then its scan code on the next read. At the end of
 * input, or on the byte 255, writes "EOF on STDIN" and returns -1; a read
 * interrupted by Ctrl-C returns 0 without a message.
 */
int32_t read_key();
/** Replaces each TAB of the text at line by four blanks, within cap bytes; returns the text's length then. */
uint32_t tabs_to_blanks(Addr line, uint32_t cap);
