// vectors.cpp - the words that call through the output vectors.
#include "display/vectors.h"

#include "core/inner.h"
#include "core/state.h"

// A vector may hold its own word's code: each call is one level of nesting.
void exec_key() { run_nested(uint32_t(ld(vect_addr(key_vect)))); }
void exec_type() { run_nested(uint32_t(ld(vect_addr(type_vect)))); }
