// words.h - the primitive words: stack, memory, characters, arithmetic,
// number formatting, strings and diagnostics.
//
// Every word is a routine without arguments that takes its operands from the
// parameter stack and leaves its results there; an empty or full stack is
// reported by the ordinary pops and pushes. Words that reach memory through
// an address from the stack check the whole range against the arena first
// (check_addr): an address or count outside it is reported and aborts, it
// never reads or writes outside. Names that a C or POSIX library already uses
// carry a trailing underscore (dup_, abs_, fill_, time_ ...), and so do the
// C++ operator words (and_, or_, xor_, not_).
#pragma once
#include <cstdint>

#include "platform/arena.h"

/** Installs the primitive words and the reset of their records. */
void install_words();

// ---- stack.cpp: rearranging the parameter stack ---------------------------------

/** "dup" ( x -- x x ). An empty stack is reported as an underflow and stays empty. */
void dup_();
/** "?dup" ( x -- x x | 0 -- 0 ). An empty stack is reported and stays empty. */
void query_dup();
/** "2dup" ( x1 x2 -- x1 x2 x1 x2 ): over, twice. */
void two_dup();
/** "swap" ( x1 x2 -- x2 x1 ); fewer than two cells: "P Stack: not enough entries.". */
void swap();
/** "over" ( x1 x2 -- x1 x2 x1 ). */
void over();
/** "rot" ( x1 x2 x3 -- x2 x3 x1 ). */
void rot();
/** "-rot" ( x1 x2 x3 -- x3 x1 x2 ). */
void minus_rot();
/**
 * "roll" ( xn ... x0 n -- xn-1 ... x0 xn ). A negative n changes nothing
 * more; an n that reaches below the stack's bottom is reported as an
 * underflow and changes nothing more. The return stack is not used.
 */
void roll();
/** "pick": does nothing. */
void pick();

// ---- memory.cpp: cells and bytes of the arena -----------------------------------

/** "@" ( addr -- x ). */
void fetch();
/** "!" ( x addr -- ). */
void store();
/** "+!" ( n addr -- ): adds n to the cell at addr, wrapping. */
void plus_store();
/** "c@" ( addr -- ch ): the byte, sign-extended. */
void c_fetch();
/** "c!" ( ch addr -- ): the low 8 bits of ch. */
void c_store();
/** "count" ( addr -- addr+1 n ): the length byte of a counted string, sign-extended. */
void count();
/** "cmove" ( from to n -- ): n (low 16 bits, unsigned) bytes, one at a time, ascending. */
void cmove();
/** "cmove>" ( from to n -- ): n bytes, right whatever the overlap. */
void cmove_up();
/** "fill" ( ch n addr -- ): n (low 16 bits, signed) bytes of ch; nothing when n <= 0. */
void fill_();

// ---- chars.cpp: keys and characters ----------------------------------------------

/** The default routine of key_vect ( -- ch ): pushes read_key(). */
void key();
/** "?terminal" ( -- flag ): -1 when a key is waiting, else 0; reads nothing. */
void query_terminal();
/** "emit" ( ch -- ): the low 8 bits of ch on standard output. */
void emit();
/** The default routine of type_vect ( addr n -- ): n characters to the direct console. */
void c_type();
/** The same contract as c_type, written to standard output (used by ".("). */
void type();
/** "cr" ( -- ): a newline on standard output. */
void cr();
/** "space" ( -- ): one blank on standard output. */
void space();
/** "spaces" ( n -- ): n blanks on standard output, none when n <= 0, at most 32767. */
void spaces();

// ---- math.cpp: arithmetic, comparison, logic, base, double numbers ---------------

void plus();            ///< "+" ( a b -- a+b ), wrapping.
void minus();           ///< "-" ( a b -- a-b ), wrapping.
void star();            ///< "*" ( a b -- low 32 bits of a*b ).
/** "/" ( a b -- quot ): truncated toward zero; b = 0 gives "Divide by zero!". */
void slash();
/** "mod" ( a b -- rem ): the sign of a; b = 0 gives "Divide by zero!". */
void mod();
/** "/mod" ( a b -- rem quot ); b = 0 is reported as for "/". */
void slash_mod();
/** "*\/" ( a b d -- quot ): the product wraps at 32 bits; d = 0 is reported. */
void star_slash();
/** "*\/mod" ( a b d -- quot rem ): quotient below; d = 0 is reported. */
void star_slash_mod();
void one_plus();        ///< "1+"
void one_minus();       ///< "1-"
void two_plus();        ///< "2+"
void two_minus();       ///< "2-"
void two_slash();       ///< "2/": signed, truncated toward zero.
void abs_();            ///< "abs": the minimum cell stays as it is.
void negate();          ///< "negate" ( a -- 0-a ).
void max_();            ///< "max", signed.
void min_();            ///< "min", signed.
void less();            ///< "<" ( a b -- flag ), signed; flags are 1 or 0.
void greater();         ///< ">"
void equal();           ///< "="
void u_less();          ///< "u<", unsigned.
void u_greater();       ///< "u>", unsigned.
void zero_less();       ///< "0<"
void zero_greater();    ///< "0>"
void zero_equal();      ///< "0="
void and_();            ///< "and", bitwise.
void or_();             ///< "or", bitwise.
void xor_();            ///< "xor", bitwise.
void not_();            ///< "not": the bitwise complement.
void decimal();         ///< "decimal": BASE 10.
void hex();             ///< "hex": BASE 16.
void binary();          ///< "binary": BASE 2.
void base();            ///< "base" ( -- addr ): the address of BASE.
/** "d+" ( l1 h1 l2 h2 -- l1+l2 0 ): the high cells are ignored. */
void d_plus();
/** "d-" ( l1 h1 l2 h2 -- l1-l2 0 ). */
void d_minus();
/** "d<" ( l1 h1 l2 h2 -- flag ): l1 < l2, signed. */
void d_less();
/** "dnegate" ( l h -- 0-l 0 ). */
void dnegate();
/** "um*" ( u1 u2 -- low 0 ). */
void um_star();
/** "um/mod" ( l h u -- urem uquot ): l unsigned by |u|; u = 0 is reported. */
void um_slash_mod();

// ---- format.cpp: pictured numbers and the number printers ----------------------

/** "<#" ( n x -- |n| 0 ): starts a picture at byte 80 of pad, remembers n. */
void less_sharp();
/**
 * "#" ( u h -- q 0 ): one digit of u in BASE (unsigned) to the picture's left.
 * A BASE of 0 or 1 converts in base 10, so it never divides by zero and #s
 * always ends.
 */
void sharp();
/** "#s" ( u h -- 0 0 ): "#" at least once, until u is 0. */
void sharp_s();
/** "hold" ( ch -- ): a character to the picture's left; dropped once the picture holds 80. */
void hold();
/** "sign" ( x -- ): a "-" when the number given to "<#" was negative. */
void sign();
/** "#>" ( u h -- addr len ): the finished picture in pad. */
void sharp_greater();
/** Forgets the picture being built (engine reset). */
void reset_picture();
/** "." ( n -- ): "%lx " in BASE 16, "%lo " in BASE 8, else "%ld ", on standard output. */
void dot();
/** "u." ( n -- ): signed decimal, no blank. */
void u_dot();
/** "?" ( addr -- ): the cell at addr in signed decimal and a blank. */
void query();

// ---- strings.cpp: zero-terminated and counted strings ---------------------------

void C_strcmp();        ///< "strcmp" ( s1 s2 -- r ): bytes compared unsigned.
void C_strncmp();       ///< "strncmp" ( s1 s2 n -- r ): at most n bytes; 0 when n is 0.
void C_strcpy();        ///< "strcpy" ( dest src -- dest ).
void C_strncpy();       ///< "strncpy" ( dest src n -- dest ): zero-filled to n, unterminated when src is longer.
void C_strcat();        ///< "strcat" ( dest src -- dest ).
void C_strncat();       ///< "strncat" ( dest src n -- dest ): at most n characters, then a terminator.
void C_strlen();        ///< "strlen" ( s -- len ): low 16 bits of the length.
void C_atol();          ///< "atol" ( s -- n ): blanks, a sign, decimal digits; wraps at 32 bits.
void C_toupper();       ///< "toupper" ( ch -- ch' ).
void C_tolower();       ///< "tolower" ( ch -- ch' ).
void to_counted();      ///< ">counted" ( s -- s len ).
void to_null();         ///< ">null" ( cs dest -- ).
void null_to_counted(); ///< "null->counted" ( s dest -- ).
void dash_trailing();   ///< "-trailing" ( addr n -- addr n' ): trailing blanks (32) only.

/**
 * Copies the characters of the counted string at cs to buf and adds a zero
 * byte; a negative length copies nothing. False (after the report and abort)
 * when either range leaves the arena.
 */
bool counted_to_null(Addr cs, Addr buf);
/**
 * Writes at buf the low 8 bits of the length of the zero-terminated string s,
 * then s with its terminator. False (after the report) when a range leaves
 * the arena.
 */
bool null_to_counted(Addr s, Addr buf);

// ---- system.cpp: diagnostics and words that report on the system ---------------

/** "dump" ( addr n -- ): header and whole rows of 16 bytes, arena offsets as the address. */
void dump();
/** "time" ( -- ): the local date and time, "Sat Jan 01 00:00:00 2000" and a newline. */
void time_();
/** "argc" ( -- n ): the number of command-line arguments, the program's name included. */
void argc();
/** "argv" ( -- addr ): the address of the arguments' array of string addresses, closed by 0. */
void argv();
/** "forth-83": "Quill is not Forth-83 Compatable." on the console. */
void forth_83();
/** "forth": does nothing. */
void forth();
/** "printf": does nothing. */
void prim_printf();
