// sources.h - source files as input for the outer interpreter.
//
// A small table of open source files (FD, two slots, in the order of
// opening); INPUT_SOURCE counts them, 0 meaning the keyboard. Each slot keeps
// its own reader, so closing a file gives the file below it back its reader.
#pragma once

/** Makes the named file the current source; the rest of the current line is dropped. */
void open_source(const char* name);
/** Closes the current source file; the previous source becomes current. */
void close_include();
/** Opens the start-up script named in autoload as the first source. */
void do_autoload();
/** Reads one non-empty line of the current source file into tib; 0 at its end. */
int read_include();
/**
 * Splits name at its first '.': base gets what comes before (cut to
 * base_cap - 1 characters), ext what comes after (cut to ext_cap - 1).
 */
void base_fn(const char* name, char* base, int base_cap, char* ext, int ext_cap);
