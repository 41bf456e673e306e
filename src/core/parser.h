// parser.h - words of the input line, and number conversion.
//
// The line being interpreted is tib (#tib characters); >in is the offset of
// the next character. A word is parsed into pad as a counted string; when
// the line is used up, the refill slot FREAD_WA (input.h) reads the next.
#pragma once
#include <cstdint>

#include "platform/arena.h"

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

// ---- words ---------------------------------------------------------------------
/** "pad" ( -- addr ): the 128-byte scratch buffer. */
void pad();
/** ">in" ( -- addr ): the parse offset IN. */
void to_in();
/** "tib" ( -- addr ): the text input buffer. */
void tib();
/** "#tib" ( -- n ): characters in tib. */
void num_tib();
