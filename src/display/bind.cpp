// bind.cpp - binds the routines of console output and layout to their code numbers.
#include "core/routines.h"

void bind_display() {}
