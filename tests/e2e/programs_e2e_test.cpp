// End-to-end transcripts of little programs: compiled code checked through
// memory, recursion, loops, data words, and code fields a script broke.
#include <gtest/gtest.h>

#include "e2e/harness.h"

namespace {

// The transcripts are compared without their prompts.
const SessionCase cases[] = {
    {"if_else_then_cells_through_memory",
     ": alpha ; : beta ; : gamma ;\n"
     ": x if alpha else beta then gamma ;\n"
     "variable l ' x 4 + @ l !\n"
     ": cell 4 * l @ + @ ;\n"
     "0 cell ' 0bran = . 1 cell . 2 cell ' alpha = . 3 cell ' branch = . "
     "4 cell . 5 cell ' beta = . 6 cell ' gamma = . 7 cell .\n",
     "1 4 1 1 2 1 1 0 ", {}, false},
    {"do_loop_cells_through_memory",
     ": y 5 0 do i . loop ;\n"
     "variable l ' y 4 + @ l !\n"
     ": cell 4 * l @ + @ ;\n"
     "0 cell ' lit = . 1 cell . 2 cell ' 0 = . 3 cell ' do_do = . 4 cell ' i = . "
     "5 cell ' . = . 6 cell ' do_loop = . 7 cell . 8 cell .\n"
     "y\n",
     "1 5 1 1 1 1 1 -3 0 0 1 2 3 4 ", {}, false},
    {"until_offset",
     ": cnt 0 begin 1+ dup 5 = until ;\n"
     "cnt . ' cnt 4 + @ 28 + @ .\n",
     "5 -6 ", {}, false},
    {"factorial", ": fact dup 1 > if dup 1- fact * then ;\n5 fact . 10 fact .\n", "120 3628800 ", {}, false},
    {"counting_loop", ": count-to 1+ 1 do i . loop ;\n5 count-to\n", "1 2 3 4 5 ", {}, false},
    {"nested_loops_with_j", ": nest 3 0 do 2 0 do j . i . loop loop ;\nnest\n",
     "0 0 0 1 1 0 1 1 2 0 2 1 ", {}, false},
    {"plus_loop", ": by4 10 0 do i . 4 +loop ; : down 1 10 do i . -1 +loop ;\nby4 down\n",
     "0 4 8 12 10 ", {}, false},
    {"while_repeat", ": w begin dup while 1- repeat ;\n3 w .\n", "0 ", {}, false},
    {"string_table",
     "create table 30 allot\n"
     ": slot 10 * table 8 + + ;\n"
     ": put slot here strcpy drop ;\n"
     "{ alpha} 0 put { beta} 1 put { gamma} 2 put\n"
     ": show 3 0 do i slot >counted type space loop ;\n"
     "show table @ .\n",
     "alpha beta gamma 30 ", {}, false},
    {"data_words",
     "variable v 5 v ! v @ . create c0 c0 @ . 7 constant seven seven . "
     "80 string s s @ . s 4 + c@ .\n",
     "5 0 7 80 0 ", {}, false},
    {"string_literals", ": s \" abc\" ; s count type s c@ .\n: chk abort\" failed\" ; 1 chk 0 chk\n",
     "abc3 failed", {}, false},
    {"compile_and_literal",
     ": sq dup * ; 5 sq .\n: t [ 6 7 * ] literal ; t .\n"
     ": my-dup compile dup ; immediate : t2 5 my-dup * ; t2 .\n",
     "25 42 25 ", {}, false},
    {"redefined_lit_does_not_change_numbers", ": lit 99 ;\n: n 7 ; n .\n",
     "lit: Word redefined...\n7 ", {}, false},
    {"ascii", "ascii A . : a ascii B ; a .\n", "65 66 ", {}, false},
    {"corrupted_code_field_is_refused", ": w 1 ;\n0 ' w ! w 5 .\n12345 ' w ! w\n",
     "Invalid code field\nAborted\n\nInvalid code field\nAborted\n\n", {}, false},
    {"forget_restores_the_builtin", ": dup 42 ;\n1 dup . forget dup 1 dup . .\n",
     "dup: Word redefined...\n42 1 1 ", {}, false},
};

// These cases read compiled bodies through memory: "' x 4 + @" gives the first cell of x's code,
// and cell reads n*4 bytes past it. A branch operand counts cells from its own cell. In x, 0bran's
// operand at cell 1 holds 4, so it lands on cell 5 (beta). branch's operand at cell 4 holds 2,
// landing on 6 (gamma). In cnt, until's operand sits at byte 28, cell 7, and holds -6, leading
// back to cell 1 (1+). Corrupted code fields abort with "Invalid code field" rather than running.
INSTANTIATE_TEST_SUITE_P(Programs, Session, ::testing::ValuesIn(cases), CaseName());

}  // namespace
