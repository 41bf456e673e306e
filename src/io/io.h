// io.h - input sources, files, commands and sealed scripts: the subsystem's
// table of contents.
//
//   sources.cpp    the source table, the file readers, the start-up script
//   inputwords.cpp include, load, expect, span
//   filewords.cpp  the file words over the program's own table of streams
//   commands.cpp   system, shell and dir through /bin/sh, list, and edit,
//                  which starts the user's editor without a shell
//   seal.cpp       sealing a script into its scrambled .bin copy, and the
//                  sealed reader
//
// Scripts pass file names and command lines in the here buffer, which the
// word "{" fills.
#pragma once
#include <cstddef>

#include "io/sources.h"

/**
 * Installs input sources, files, commands and sealing: their words, the
 * start-up file and source-closing slots, their part of the cold start and
 * of the engine reset.
 */
void install_io();

/**
 * Copies the zero-terminated text of the here buffer into out (cap bytes).
 * Returns false, with out holding the buffer cut to cap - 1 characters, when
 * the buffer holds no zero byte (a script wrote it by hand).
 */
bool here_text(char* out, size_t cap);

// ---- words on input sources --------------------------------------------------
/** "include" ( -- ): reads the file named by the next word as source text (open_source). */
void include();
/** "load" ( -- ): does nothing. */
void load();
/**
 * "expect" ( addr n -- ): reads up to n characters of one line of standard
 * input to addr, a zero byte after them, their count in SPAN; the rest of a
 * longer line is dropped. A count below 0 acts as 0. An area outside the
 * arena is refused ("Address out of range", the abort) and nothing is read.
 */
void expect();
/** "span" ( -- addr ): the cell SPAN. */
void span();

// ---- file words ( handles are small numbers; 0 is none ) ---------------------
// A handle that names no open file makes its word push its failure result;
// buffers outside the arena are refused ("Address out of range", the abort).

/** "READ" ( -- addr ): the mode text "r". */
void file_READ();
/** "WRITE" ( -- addr ): the mode text "w". */
void file_WRITE();
/** "APPEND" ( -- addr ): the mode text "a". */
void file_APPEND();
/** "BINARY" ( -- addr ): the mode text "b". */
void file_BINARY();
/**
 * "fopen" ( mode -- fh ): opens the file named in the here buffer, the
 * lowest free handle of 32; 0 when it cannot be opened, all handles are in
 * use, the mode is not a C mode text or the here buffer holds no zero byte.
 */
void file_fopen();
/** "fclose" ( fh -- ): closes the file. */
void file_fclose();
/** "fflush" ( fh -- ): writes out what the file holds back. */
void file_fflush();
/** "fgetc" ( fh -- ch ): the next byte sign-extended, -1 at the end. */
void file_fgetc();
/**
 * "fgets" ( addr n fh -- len ): one line of at most n - 1 characters to
 * addr + 1, counted at addr and zero-terminated; 0 at the end of the file
 * (nothing written) or when n is 0 or less.
 */
void file_fgets();
/** "fputc" ( ch fh -- ch' ): writes the low 8 bits of ch; -1 on failure. */
void file_fputc();
/** "fputs" ( s fh -- r ): writes the zero-terminated s; its last character, 0 when empty, -1 on failure. */
void file_fputs();
/** "fcr" ( fh -- r ): writes a line end; 10, or -1 on failure. */
void file_fcr();
/** "fputline" ( s fh -- r1 r2 ): writes s and a line end: fputs, then fcr. */
void file_fputline();
/** "ftell" ( fh -- pos ): the position, -1 on failure. */
void file_ftell();
/** "fseek" ( whence offset fh -- r ): moves to offset from whence (0 the start, 1 here, 2 the end); 0 on success; -1 for an origin other than 0, 1 or 2. */
void file_fseek();
/** "fread" ( addr n fh -- count ): reads up to n (low 16 bits) bytes to addr. */
void file_fread();
/** "fwrite" ( addr n fh -- count ): writes n (low 16 bits) bytes from addr. */
void file_fwrite();

// ---- operating-system commands -----------------------------------------------
// Command lines longer than 123 characters do not run.

/** "system" ( -- ): runs the here text with /bin/sh; a here buffer without a zero byte runs nothing. */
void do_system();
/** "shell" ( -- ): runs an interactive $SHELL (or /bin/sh) after "Type EXIT to return to QUILL...", then waits for a key after "[End]". */
void do_shell();
/** "dir" ( -- ): lists the current folder (dir), then waits for a key after "[End]". */
void do_dir();
/**
 * "list" ( -- ): writes the text file named by the next word on standard
 * output; "ERROR: File NAME" when it cannot be opened. Ctrl-C stops it.
 */
void do_list();
/**
 * "edit" ( -- ): runs the editor named by VISUAL, else EDITOR, else emacs,
 * on the file named by the here text, passed as one argument without a
 * shell; the command line, for scripts to see, is built in pad.
 */
void do_edit();

// ---- sealed scripts -------------------------------------------------------------
/** The scramble: c combined with the mask (applied twice it gives c back). */
int crypt_(int c);
/** Unscrambles line in place up to its zero byte, then cuts its last character. */
void crypt_string(char* line);
/** The sealed reader: one non-empty line of the sealed start-up script into tib; 0 at its end. */
int read_binary();
/** The word "seal" ( -- ): seals the script named in the here buffer into NAME.bin. */
void seal();
