// bind.cpp - the words of console output and layout: one row per word
// (registry.h), and the default routines of the output vectors.
#include "core/registry.h"
#include "display/bind.h"
#include "display/display.h"

namespace {

const WordRow display_words[] = {
    // words that call through the output vectors
    {"cls", 6, exec_cls},
    {"key", 51, exec_key},
    {"prints", C_VW_prints, VW_prints},
    {"type", 74, exec_type},
    {"bold_on", 185, exec_bold_on},
    {"bold_off", 186, exec_bold_off},
    {"verbatim", 187, exec_verbatim},
    {"display", 188, exec_display},
    {"center", 189, exec_center},
    {"gotoxy", 190, exec_gotoxy},
    {"next_line", 191, exec_next_line},
    // the margins and the other console words
    {"right_margin", 180, right_margin},
    {"left_margin", 181, left_margin},
    {"pause", 184, pause_},
    {"type_vector", 201, type_vector},
    {"marker", 202, marker},
    // default routines of the output vectors
    {nullptr, C_next_line, next_line},
    {nullptr, C_clrscr, clrscr},
    {nullptr, C_bold_off, bold_off},
    {nullptr, C_bold_on, bold_on},
    {nullptr, C_VW_wherey, VW_wherey},
    {nullptr, C_VW_wherex, VW_wherex},
    {nullptr, C_prim_gotoxy, prim_gotoxy},
    {nullptr, C_SV_center, SV_center},
    {nullptr, C_simple_display, simple_display},
    {nullptr, C_highlight_display, highlight_display},
    {nullptr, C_verbatim_display, verbatim_display},
};

}  // namespace

void install_display() { add_words(display_words); }
