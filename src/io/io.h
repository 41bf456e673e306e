// io.h - input sources, files, commands and sealed scripts: the subsystem's
// table of contents.
//
//   sources.cpp    the source table, the file readers, the start-up script
//   inputwords.cpp include, load, expect, span
//   filewords.cpp  the file words over the program's own table of streams
//   commands.cpp   system, shell, dir, list, edit through /bin/sh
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
void include();
void load();
void expect();
void span();

// ---- file words ( handles are small numbers; 0 is none ) ---------------------
/** Closes every file a script opened and frees its handle (engine reset). */
void reset_file_words();
void file_READ();
void file_WRITE();
void file_APPEND();
void file_BINARY();
void file_fopen();
void file_fclose();
void file_fflush();
void file_fgetc();
void file_fgets();
void file_fputc();
void file_fputs();
void file_fcr();
void file_fputline();
void file_ftell();
void file_fseek();
void file_fread();
void file_fwrite();

// ---- operating-system commands -----------------------------------------------
void do_system();
void do_shell();
void do_dir();
void do_list();
void do_edit();
/** Writes "[End]" and waits for one character of standard input. */
void end_shell();

// ---- sealed scripts -------------------------------------------------------------
/** Closes a sealed file being written and forgets the line being assembled (engine reset). */
void reset_sealer();
/** The scramble: c combined with the mask (applied twice it gives c back). */
int crypt_(int c);
/** Scrambles line in place, appends an unscrambled newline, writes it to the sealed file. */
void write_crypt(char* line);
/** Unscrambles line in place up to its zero byte, then cuts its last character. */
void crypt_string(char* line);
/** The sealed reader: one non-empty line of the sealed start-up script into tib; 0 at its end. */
int read_binary();
/** The word "seal": seals the script named in the here buffer into NAME.bin. */
void seal();
