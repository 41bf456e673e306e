// bind.cpp - the words of the document viewer: one row per word
// (registry.h). Rows without a routine are reserved for the parts of the
// viewer not built yet: their words are not registered and their codes
// refuse to run until a routine fills the row.
#include "core/registry.h"
#include "viewer/bind.h"

namespace {

const WordRow viewer_words[] = {
    // the viewer loop
    {"sgml_file", 178, nullptr},
    {"sviewer", 179, nullptr},
    // the tokenizer's flags and text field
    {"new_line_flag", 182, nullptr},
    {"fmt_flag", 183, nullptr},
    {"read_into", 192, nullptr},
    {"clear_read", 193, nullptr},
    {"this_field", 194, nullptr},
    // marks
    {"curr_cit", 195, nullptr},
    {"mark_position", 196, nullptr},
    {"seek_mark", 197, nullptr},
    {"next_mark", 198, nullptr},
    {"prev_mark", 199, nullptr},
    // search
    {"simple_find", 200, nullptr},
};

}  // namespace

void install_viewer() { add_words(viewer_words); }
