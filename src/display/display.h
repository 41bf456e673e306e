// display.h - console output and layout: the subsystem's table of contents.
//
//   vectors.cpp   the fifteen output vectors, the words that call through
//                 them, and type_vector
//   console.cpp   the vectors' default console routines, pause, and the
//                 console settings handed to scripts (margins, marker)
//   layout.cpp    the wrapping, highlighting, centring and verbatim writers
//                 behind display_vect, center_vect and verbatim_vect
//
// Every routine is a word-shaped function: no arguments, operands on the
// parameter stack. Positions are console columns and rows counted from 1;
// the console ignores a position outside its window (80 x 25 unless the
// application asks for its window's size). With UTF-8 text, lengths are
// measured in columns (platform/glyph.h), never in bytes.
#pragma once

#include "core/machine.h"

// ---- vectors.cpp -------------------------------------------------------------------

/**
 * Runs the routine held in vector v. A value that is no routine but the
 * address of a dictionary entry runs that word as "execute" does (WA set to
 * it), so a colon definition can serve as a vector. Any other value is
 * refused: "<vector> holds no routine", and an abort.
 */
void run_vector(Vector v);

void exec_cls();        ///< "cls" ( -- ): clears the screen, cursor home (through cls_vect).
void exec_key();        ///< "key" ( -- ch ): waits for a key (through key_vect); a special key is 0, then its scan code; -1 at the end of input.
void exec_type();       ///< "type" ( addr n -- ): writes n characters at the cursor (through type_vect).
void exec_bold_on();    ///< "bold_on" ( -- ): bold text from here on (through bold_on_vect).
void exec_bold_off();   ///< "bold_off" ( -- ): normal text from here on (through bold_off_vect).
void exec_verbatim();   ///< "verbatim" ( caddr -- ): copies document lines unchanged up to the end line caddr holds (through verbatim_vect).
void exec_display();    ///< "display" ( addr -- ): writes the zero-terminated text wrapped between the margins (through display_vect).
void exec_center();     ///< "center" ( addr -- ): writes the text centred on the cursor's row, then moves down (through center_vect).
void exec_gotoxy();     ///< "gotoxy" ( x y -- ): moves the cursor to column x, row y, from 1 (through gotoxy_vect).
void exec_next_line();  ///< "next_line" ( -- ): moves to left_margin of the next row (through next_line_vect).
/** "type_vector" ( -- addr ): the address of type_vect. */
void type_vector();

// ---- console.cpp ---------------------------------------------------------------------

/** Default of next_line_vect: cursor to column 1 of the next row (stays on row 25). */
void next_line();
/** Default of cls_vect: clears the window, cursor to its top left corner. */
void clrscr();
/** Default of bold_on_vect: high intensity for text written afterwards. */
void bold_on();
/** Default of bold_off_vect: low intensity for text written afterwards. */
void bold_off();
/** Default of wherey_vect ( -- row ). */
void VW_wherey();
/** Default of wherex_vect ( -- col ). */
void VW_wherex();
/**
 * Default of gotoxy_vect ( x y -- ): the low 16 bits of each, signed; a row
 * below the last (25) becomes the last, a column beyond the last (80)
 * becomes the last but one (79); nothing is clamped from below (the
 * console ignores such a position).
 */
void prim_gotoxy();
/** "prints" ( caddr -- ): the counted string through type_vect, its length byte signed. */
void VW_prints();
/** "pause" ( -- ): waits for one key without echo and drops it. */
void pause_();
/** "left_margin" ( -- addr ): the cell of the column wrapped lines start in (1). */
void left_margin();
/** "right_margin" ( -- addr ): the cell of the longest line display writes (80). */
void right_margin();
/** "marker" ( -- addr ): the 32-byte mark-line prefix. */
void marker();

// ---- layout.cpp ----------------------------------------------------------------------

/**
 * Default of display_vect ( addr -- ): writes the zero-terminated text at
 * the cursor; when it is longer than right_margin - left_margin it is
 * wrapped (wrap_string).
 */
void simple_display();
/**
 * Writes text[0..n) wrapped at right_margin: continuation lines start at
 * left_margin on the row below; no move after the last line (a text that
 * ends with its break blank ends after the move).
 */
void wrap_string(const char* text, uint32_t n);
/**
 * display_vect after a successful search ( addr -- ): the text broken as
 * wrap_string breaks it, every line written with highlight_line.
 */
void highlight_display();
/**
 * Writes text[0..n) with every occurrence of pattern in high intensity,
 * then moves to left_margin on the row below. An empty pattern marks nothing.
 */
void highlight_line(const char* text, uint32_t n, const char* pattern);
/** Default of center_vect ( addr -- ): the text centred on the cursor's row, then column 1 of the next row. */
void SV_center();
/**
 * Default of verbatim_vect ( caddr -- ): copies document lines to the
 * console up to the line equal to the end text (the zero-terminated text
 * after the length byte); the end line itself is neither shown nor read on.
 * Without an open document it only reports that.
 */
void verbatim_display();
