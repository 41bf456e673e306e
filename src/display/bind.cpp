// bind.cpp - the words of console output and layout: one row per word
// (registry.h). Rows without a routine are reserved for the parts of the
// display not built yet: their words are not registered and their codes
// refuse to run until a routine fills the row.
#include "core/registry.h"
#include "display/bind.h"
#include "display/vectors.h"

namespace {

const WordRow display_words[] = {
    // words that call through the output vectors
    {"cls", 6, nullptr},
    {"key", 51, exec_key},
    {"prints", C_VW_prints, nullptr},
    {"type", 74, exec_type},
    {"bold_on", 185, nullptr},
    {"bold_off", 186, nullptr},
    {"verbatim", 187, nullptr},
    {"display", 188, nullptr},
    {"center", 189, nullptr},
    {"gotoxy", 190, nullptr},
    {"next_line", 191, nullptr},
    // the margins and the other console words
    {"right_margin", 180, nullptr},
    {"left_margin", 181, nullptr},
    {"pause", 184, nullptr},
    {"type_vector", 201, nullptr},
    {"marker", 202, nullptr},
    // default routines of the output vectors
    {nullptr, C_next_line, nullptr},
    {nullptr, C_clrscr, nullptr},
    {nullptr, C_bold_off, nullptr},
    {nullptr, C_bold_on, nullptr},
    {nullptr, C_VW_wherey, nullptr},
    {nullptr, C_VW_wherex, nullptr},
    {nullptr, C_prim_gotoxy, nullptr},
    {nullptr, C_SV_center, nullptr},
    {nullptr, C_simple_display, nullptr},
    {nullptr, 242, nullptr},   // highlight_display
    {nullptr, C_verbatim_display, nullptr},
};

}  // namespace

void install_display() { add_words(display_words); }
