// bind.cpp - binds the routines of console output and layout to their code numbers.
#include "core/routines.h"
#include "display/display.h"

void bind_display() {
    // words that call through a vector
    bind(C_exec_cls, exec_cls);
    bind(C_exec_key, exec_key);
    bind(C_exec_type, exec_type);
    bind(C_exec_bold_on, exec_bold_on);
    bind(C_exec_bold_off, exec_bold_off);
    bind(C_exec_verbatim, exec_verbatim);
    bind(C_exec_display, exec_display);
    bind(C_exec_center, exec_center);
    bind(C_exec_gotoxy, exec_gotoxy);
    bind(C_exec_next_line, exec_next_line);
    bind(C_type_vector, type_vector);
    // console routines and settings
    bind(C_next_line, next_line);
    bind(C_clrscr, clrscr);
    bind(C_bold_on, bold_on);
    bind(C_bold_off, bold_off);
    bind(C_VW_wherey, VW_wherey);
    bind(C_VW_wherex, VW_wherex);
    bind(C_prim_gotoxy, prim_gotoxy);
    bind(C_VW_prints, VW_prints);
    bind(C_pause, pause_);
    bind(C_left_margin, left_margin);
    bind(C_right_margin, right_margin);
    bind(C_marker, marker);
    // layout
    bind(C_simple_display, simple_display);
    bind(C_highlight_display, highlight_display);
    bind(C_SV_center, SV_center);
    bind(C_verbatim_display, verbatim_display);
}
