// bind.cpp - binds the routines of the compiler to their code numbers.
#include "core/routines.h"

void bind_compiler() {}
