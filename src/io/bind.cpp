// bind.cpp - binds the routines of input sources, files and commands to their code numbers.
#include "core/routines.h"

void bind_io() {}
