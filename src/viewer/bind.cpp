// bind.cpp - the words of the document viewer: one row per word
// (registry.h), the line reader the display borrows, and the viewer's record
// as a part of every engine (state.h).
#include "core/start.h"
#include "core/registry.h"
#include "viewer/bind.h"
#include "viewer/viewer.h"

namespace {

// Here rather than in state.cpp: the program links this file whenever it
// installs the viewer, so the record is registered with it.
const bool registered = add_part<ViewerState>(PART_VIEWER);

const WordRow viewer_words[] = {
    // the viewer loop
    {"sgml_file", 178, sgml_file},
    {"sviewer", 179, sviewer},
    // the tokenizer's flags and text field
    {"new_line_flag", 182, new_line_flag},
    {"fmt_flag", 183, fmt_flag},
    {"read_into", 192, read_into},
    {"clear_read", 193, clear_read},
    {"this_field", 194, this_field},
    // marks
    {"curr_cit", 195, curr_cit},
    {"mark_position", 196, mark_position},
    {"seek_mark", 197, seek_mark},
    {"next_mark", 198, next_mark},
    {"prev_mark", 199, prev_mark},
    // search
    {"simple_find", 200, simple_find},
};

}  // namespace

void install_viewer() {
    add_words(viewer_words);
    slots.read_doc_line = X_read_next_line;
}
