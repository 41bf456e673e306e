// vectors.cpp - the words that call through the output vectors.
#include "display/vectors.h"

#include "core/routines.h"
#include "core/state.h"

void exec_key() { run_code(uint32_t(ld(vect_addr(key_vect)))); }
void exec_type() { run_code(uint32_t(ld(vect_addr(type_vect)))); }
