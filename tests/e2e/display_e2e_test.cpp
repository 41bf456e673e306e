// End-to-end transcripts of the console words and the output vectors: what
// a script sees when it replaces `type`, breaks a vector, or waits for keys.
#include <gtest/gtest.h>

#include "e2e/harness.h"

namespace {

// 30 string s: a buffer that parsing leaves alone (unlike pad).
const SessionCase cases[] = {
    {"colon_definition_as_type",
     ": t2 drop drop .\" [X]\" ;\n' t2 type_vector ! 30 string s s 3 type s prints\n",
     "\nV-Weaver> \nV-Weaver> [X][X]"},
    {"code_field_as_type",
     "type_vector @ . ' . @ type_vector ! 5 7 type .s\n",
     "\nV-Weaver> 239 7 5 "},
    {"value_that_is_no_routine",
     "12345 type_vector ! 1 2 type 9 .s\n0 type_vector ! 3 4 type\n",
     "\nV-Weaver> type_vect holds no routine\nAborted\n\n"
     "\nV-Weaver> type_vect holds no routine\nAborted\n\n"},
    {"cold_restores_the_default",
     "' . @ type_vector ! cold\ntype_vector @ . 30 string s { ab} here s 3 cmove s 2 type\n",
     "\nV-Weaver> \nBuild primitives...\n...Done\n\nV-Weaver> \nV-Weaver> 239 ab"},
    {"type_with_no_or_negative_count",
     "30 string s s 0 type s -1 type .s\n", "\nV-Weaver> Stack Empty\n\n"},
    {"prints_reads_its_length_signed",
     "30 string s 128 s c! 65 s 1+ c! s prints 1 s c! s prints .s\n",
     "\nV-Weaver> AStack Empty\n\n"},
    {"pause_drops_one_key_and_keeps_the_stack",
     "1 2 pause .s key .\nxy\n", "\nV-Weaver> 2 1 121 \nV-Weaver> "},
    {"pause_at_the_end_of_input", "pause 7 .\n", "\nV-Weaver> EOF on STDIN7 "},
    {"settings_are_cells", "left_margin ? right_margin ? marker c@ . 5 left_margin ! left_margin ?\n",
     "\nV-Weaver> 1 80 0 5 "},
};

INSTANTIATE_TEST_SUITE_P(Display, Session, ::testing::ValuesIn(cases), CaseName());

}  // namespace
