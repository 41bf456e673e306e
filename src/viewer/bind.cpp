// bind.cpp - binds the routines of the document viewer to their code numbers.
#include "core/routines.h"

void bind_viewer() {}
