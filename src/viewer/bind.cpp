// bind.cpp - binds the routines of the document viewer to their code numbers
// and sets the viewer up at the engine's start.
#include "core/hooks.h"
#include "core/routines.h"
#include "viewer/viewer.h"

void bind_viewer() {
    viewer_reset();
    doc_read_line = X_read_next_line;
    bind(C_sgml_file, sgml_file);
    bind(C_sviewer, sviewer);
    bind(C_new_line_flag, new_line_flag);
    bind(C_fmt_flag, fmt_flag);
    bind(C_read_into, read_into);
    bind(C_clear_read, clear_read);
    bind(C_this_field, this_field);
    bind(C_curr_cit, curr_cit);
    bind(C_mark_position, mark_position);
    bind(C_seek_mark, seek_mark);
    bind(C_next_mark, next_mark);
    bind(C_prev_mark, prev_mark);
    bind(C_simple_find, simple_find);
}
