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

/** "dup" ( x -- x x ): copies the top cell. An empty stack is reported as an underflow and stays empty. */
void dup_();
/** "?dup" ( x -- x x | 0 -- 0 ): copies the top cell unless it is 0. An empty stack is reported and stays empty. */
void query_dup();
/** "2dup" ( x1 x2 -- x1 x2 x1 x2 ): over, twice. */
void two_dup();
/** "swap" ( x1 x2 -- x2 x1 ): exchanges the top two cells; fewer than two: "P Stack: not enough entries.". */
void swap();
/** "over" ( x1 x2 -- x1 x2 x1 ): copies the second cell to the top. */
void over();
/** "rot" ( x1 x2 x3 -- x2 x3 x1 ): brings the third cell to the top. */
void rot();
/** "-rot" ( x1 x2 x3 -- x3 x1 x2 ): puts the top cell under the next two. */
void minus_rot();
/**
 * "roll" ( xn ... x0 n -- xn-1 ... x0 xn ): brings cell n to the top. A
 * negative n changes nothing more; an n that reaches below the stack's
 * bottom is reported as an underflow and changes nothing more. The return
 * stack is not used.
 */
void roll();
/** "pick" ( -- ): does nothing (use over, rot or roll). */
void pick();

// ---- memory.cpp: cells and bytes of the arena -----------------------------------

/** "@" ( addr -- x ): fetches the cell at addr. */
void fetch();
/** "!" ( x addr -- ): stores x in the cell at addr. */
void store();
/** "+!" ( n addr -- ): adds n to the cell at addr, wrapping. */
void plus_store();
/** "c@" ( addr -- ch ): fetches the byte at addr, sign-extended. */
void c_fetch();
/** "c!" ( ch addr -- ): stores the low 8 bits of ch at addr. */
void c_store();
/** "count" ( addr -- addr+1 n ): the length byte of a counted string, sign-extended. */
void count();
/** "cmove" ( from to n -- ): copies n (low 16 bits, unsigned) bytes, one at a time, ascending. */
void cmove();
/** "cmove>" ( from to n -- ): copies n bytes, right whatever the overlap. */
void cmove_up();
/** "fill" ( ch n addr -- ): fills n (low 16 bits, signed) bytes at addr with ch; nothing when n <= 0. */
void fill_();

// ---- chars.cpp: keys and characters ----------------------------------------------

/** The default routine of key_vect ( -- ch ): pushes read_key(). */
void key();
/** "?terminal" ( -- flag ): -1 when a key is waiting, else 0; reads nothing. */
void query_terminal();
/** "emit" ( ch -- ): the low 8 bits of ch on standard output; 7 rings the bell. */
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

void plus();            ///< "+" ( a b -- a+b ): the sum, wrapping at 32 bits.
void minus();           ///< "-" ( a b -- a-b ): the difference, wrapping at 32 bits.
void star();            ///< "*" ( a b -- a*b ): the product, its low 32 bits.
/** "/" ( a b -- quot ): the quotient, truncated toward zero; b = 0 gives "Divide by zero!". */
void slash();
/** "mod" ( a b -- rem ): the remainder, with the sign of a; b = 0 gives "Divide by zero!". */
void mod();
/** "/mod" ( a b -- rem quot ): remainder and quotient; b = 0 is reported as for "/". */
void slash_mod();
/** "*\/" ( a b d -- quot ): a*b/d, the product wrapping at 32 bits (no wider middle result); d = 0 is reported. */
void star_slash();
/** "*\/mod" ( a b d -- quot rem ): quotient and remainder of a*b/d, the product wrapping at 32 bits; d = 0 is reported. */
void star_slash_mod();
void one_plus();        ///< "1+" ( a -- a+1 ): adds 1.
void one_minus();       ///< "1-" ( a -- a-1 ): subtracts 1.
void two_plus();        ///< "2+" ( a -- a+2 ): adds 2.
void two_minus();       ///< "2-" ( a -- a-2 ): subtracts 2.
void two_slash();       ///< "2/" ( a -- a/2 ): halves, signed, truncated toward zero.
void abs_();            ///< "abs" ( a -- |a| ): the magnitude; the minimum cell stays as it is.
void negate();          ///< "negate" ( a -- 0-a ): changes the sign.
void max_();            ///< "max" ( a b -- max ): the larger, signed.
void min_();            ///< "min" ( a b -- min ): the smaller, signed.
void less();            ///< "<" ( a b -- flag ): 1 when a < b, signed, else 0.
void greater();         ///< ">" ( a b -- flag ): 1 when a > b, signed, else 0.
void equal();           ///< "=" ( a b -- flag ): 1 when a = b, else 0.
void u_less();          ///< "u<" ( a b -- flag ): 1 when a < b, unsigned, else 0.
void u_greater();       ///< "u>" ( a b -- flag ): 1 when a > b, unsigned, else 0.
void zero_less();       ///< "0<" ( a -- flag ): 1 when a is negative, else 0.
void zero_greater();    ///< "0>" ( a -- flag ): 1 when a is positive, else 0.
void zero_equal();      ///< "0=" ( a -- flag ): 1 when a is 0, else 0.
void and_();            ///< "and" ( a b -- a&b ): bitwise and.
void or_();             ///< "or" ( a b -- a|b ): bitwise or.
void xor_();            ///< "xor" ( a b -- a^b ): bitwise exclusive or.
void not_();            ///< "not" ( a -- ~a ): the bitwise complement (not a flag's negation).
void decimal();         ///< "decimal" ( -- ): numbers in base 10 from here on.
void hex();             ///< "hex" ( -- ): numbers in base 16 from here on.
void binary();          ///< "binary" ( -- ): numbers in base 2 from here on.
void base();            ///< "base" ( -- addr ): the address of BASE.
/** "d+" ( l1 h1 l2 h2 -- l1+l2 0 ): the high cells are ignored. */
void d_plus();
/** "d-" ( l1 h1 l2 h2 -- l1-l2 0 ): the high cells are ignored. */
void d_minus();
/** "d<" ( l1 h1 l2 h2 -- flag ): l1 < l2, signed. */
void d_less();
/** "dnegate" ( l h -- 0-l 0 ): negates the low cell; the high cell is ignored. */
void dnegate();
/** "um*" ( u1 u2 -- low 0 ): the low 32 bits of the product and a zero high cell. */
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
/** "." ( n -- ): prints n and a blank: "%lx " in BASE 16, "%lo " in BASE 8, else "%ld ", on standard output. */
void dot();
/** "u." ( n -- ): prints n in signed decimal, without a blank. */
void u_dot();
/** "?" ( addr -- ): prints the cell at addr in signed decimal and a blank. */
void query();

// ---- strings.cpp: zero-terminated and counted strings ---------------------------

void C_strcmp();        ///< "strcmp" ( s1 s2 -- r ): compares, bytes unsigned: negative, 0 or positive.
void C_strncmp();       ///< "strncmp" ( s1 s2 n -- r ): compares at most n bytes; 0 when n is 0.
void C_strcpy();        ///< "strcpy" ( dest src -- dest ): copies src to dest.
void C_strncpy();       ///< "strncpy" ( dest src n -- dest ): copies at most n characters, zero-filled to n, unterminated when src is longer.
void C_strcat();        ///< "strcat" ( dest src -- dest ): appends src to dest.
void C_strncat();       ///< "strncat" ( dest src n -- dest ): appends at most n characters of src, then a terminator.
void C_strlen();        ///< "strlen" ( s -- len ): the length, its low 16 bits.
void C_atol();          ///< "atol" ( s -- n ): the number s spells: blanks, a sign, decimal digits; wraps at 32 bits.
void C_toupper();       ///< "toupper" ( ch -- ch' ): the upper-case letter.
void C_tolower();       ///< "tolower" ( ch -- ch' ): the lower-case letter.
void to_counted();      ///< ">counted" ( s -- s len ): a zero-terminated string's length under it.
void to_null();         ///< ">null" ( cs dest -- ): copies a counted string to dest, zero-terminated.
void null_to_counted(); ///< "null->counted" ( s dest -- ): copies a zero-terminated string to dest as a counted one.
void dash_trailing();   ///< "-trailing" ( addr n -- addr n' ): the length without trailing blanks (32 only).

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
/** "forth-83" ( -- ): "Quill is not Forth-83 Compatable." on the console. */
void forth_83();
/** "forth" ( -- ): does nothing. */
void forth();
/** "printf" ( -- ): does nothing. */
void prim_printf();
