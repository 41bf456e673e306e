// bind.cpp - binds the routines of the compiler to their code numbers.
#include "compiler/compiler.h"
#include "core/routines.h"

void bind_compiler() {
    bind(C_do_cstring, do_cstring);
}
