// vectors.h - the words that call through the output vectors.
//
// Each routine does nothing but run the routine held in its vector; the
// operands stay on the parameter stack for that routine. A vector holding a
// number that is not a routine is refused by run_code.
#pragma once

/** The word "key" ( -- ch ): runs the routine in key_vect. */
void exec_key();
/** The word "type" ( addr n -- ): runs the routine in type_vect. */
void exec_type();
