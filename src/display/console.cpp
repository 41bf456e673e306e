// console.cpp - the default console routines of the output vectors, pause,
// and the console settings that scripts reach by address.
#include "core/input.h"
#include "display/display.h"
#include "platform/console.h"
#include "platform/screen.h"

void next_line() { con_gotoxy(1, con_wherey() + 1); }
void clrscr() { con_clrscr(); }
void bold_on() { con_highvideo(); }
void bold_off() { con_lowvideo(); }
void VW_wherey() { pushsp(con_wherey()); }
void VW_wherex() { pushsp(con_wherex()); }

void prim_gotoxy() {
    int y = int16_t(popsp());
    int x = int16_t(popsp());
    const Screen& s = console_screen();
    if (y > s.rows) y = s.rows;
    if (x > s.cols) x = s.cols - 1;   // past the edge: the last column but one (79 at 80), where scripts expect it
    con_gotoxy(x, y);
}

void VW_prints() {
    Addr a = popsp_A();
    if (!check_addr(a, 1)) return;
    pushsp_A(a + 1);
    pushsp(int8_t(ldb(a)));
    run_vector(type_vect);
}

void pause_() { read_key(); }

void left_margin() { pushsp_A(da::LEFT_MARGIN); }
void right_margin() { pushsp_A(da::RIGHT_MARGIN); }
void marker() { pushsp_A(da::MARKER); }
