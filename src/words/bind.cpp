// bind.cpp - binds the routines of the primitive words to their code numbers.
#include "core/routines.h"

void bind_words() {}
