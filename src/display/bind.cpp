// bind.cpp - binds the routines of console output and layout to their code numbers.
#include "core/routines.h"
#include "display/vectors.h"

void bind_display() {
    bind(C_exec_key, exec_key);
    bind(C_exec_type, exec_type);
}
