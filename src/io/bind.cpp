// bind.cpp - binds the routines of input sources, files, commands and sealed
// scripts to their code numbers.
#include "core/routines.h"
#include "io/io.h"

void bind_io() {
    bind(C_include, include);
    bind(C_load, load);
    bind(C_expect, expect);
    bind(C_span, span);

    bind(C_file_READ, file_READ);
    bind(C_file_WRITE, file_WRITE);
    bind(C_file_APPEND, file_APPEND);
    bind(C_file_BINARY, file_BINARY);
    bind(C_file_fopen, file_fopen);
    bind(C_file_fclose, file_fclose);
    bind(C_file_fflush, file_fflush);
    bind(C_file_fgetc, file_fgetc);
    bind(C_file_fgets, file_fgets);
    bind(C_file_fputc, file_fputc);
    bind(C_file_fputs, file_fputs);
    bind(C_file_fcr, file_fcr);
    bind(C_file_fputline, file_fputline);
    bind(C_file_ftell, file_ftell);
    bind(C_file_fseek, file_fseek);
    bind(C_file_fread, file_fread);
    bind(C_file_fwrite, file_fwrite);

    bind(C_do_system, do_system);
    bind(C_do_shell, do_shell);
    bind(C_do_dir, do_dir);
    bind(C_do_list, do_list);
    bind(C_do_edit, do_edit);

    bind(C_seal, seal);
}
