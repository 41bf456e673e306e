// screen.cpp - the console model.
#include "platform/screen.h"

#include <cstring>

Screen::Screen() {
    std::memset(chars, ' ', sizeof chars);
    std::memset(bold_at, 0, sizeof bold_at);
}

void Screen::line_feed() {
    if (y < SCREEN_ROWS) {
        ++y;
        return;
    }
    std::memmove(chars[0], chars[1], sizeof chars - sizeof chars[0]);
    std::memmove(bold_at[0], bold_at[1], sizeof bold_at - sizeof bold_at[0]);
    std::memset(chars[SCREEN_ROWS - 1], ' ', SCREEN_COLS);
    std::memset(bold_at[SCREEN_ROWS - 1], 0, SCREEN_COLS);
    ++scrolled;
    if (sink) sink->on_scroll();
}

void Screen::put(uint8_t c) {
    switch (c) {
    case '\n': line_feed(); return;
    case '\r': x = 1; return;
    case '\a': return;   // a document's bell rings nothing (Screen::bell does)
    case '\b': if (x > 1) --x; return;
    default: break;
    }
    chars[y - 1][x - 1] = c;
    bold_at[y - 1][x - 1] = bold;
    if (sink) sink->on_char(x, y, c, bold);
    if (++x > SCREEN_COLS) {
        x = 1;
        line_feed();
    }
}

void Screen::bell() {
    if (sink) sink->on_bell();
}

void Screen::tty_put(uint8_t c) {
    if (c == '\n') {
        x = 1;
        line_feed();
    } else if (c == '\t') {
        do put(' ');
        while ((x - 1) % 8 != 0);
    } else {
        put(c);
    }
}

void Screen::gotoxy(int col, int row) {
    if (col < 1 || col > SCREEN_COLS || row < 1 || row > SCREEN_ROWS) return;
    x = col;
    y = row;
}

void Screen::clrscr() {
    std::memset(chars, ' ', sizeof chars);
    std::memset(bold_at, 0, sizeof bold_at);
    x = y = 1;
    if (sink) sink->on_clear();
}

void Screen::clreol() {
    std::memset(&chars[y - 1][x - 1], ' ', SCREEN_COLS - x + 1);
    std::memset(&bold_at[y - 1][x - 1], 0, SCREEN_COLS - x + 1);
    if (sink) sink->on_clear_eol(x, y);
}
