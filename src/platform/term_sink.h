// term_sink.h - draws the console model on an ANSI/VT100 terminal.
//
// The terminal's scroll region is set to the model's rows so it scrolls
// exactly where the model does. The user's earlier terminal content is kept
// (no alternate screen). A terminal smaller than the model is drawn as far as
// it reaches. Characters become bytes in glyph_bytes (platform/glyph.h): code
// page 437 glyphs for legacy bytes on a terminal that speaks UTF-8, UTF-8
// text as it is there and transliterated to ASCII elsewhere; no control
// character of text is written as one, so the only control sequences the
// terminal receives are the sink's own.
#pragma once
#include <cstdint>
#include <string>

#include "platform/screen.h"

struct TermSink : ScreenSink {
    const Screen* screen;
    int fd;                     // the terminal
    int cols = 80, rows = 25;   // terminal size
    bool utf8 = true;           // the terminal's locale speaks UTF-8
    std::string out;            // pending bytes
    int tx = 0, ty = 0;         // where the terminal cursor is, when known
    bool known = false;
    int last_x = 0, last_y = 0; // the character drawn last, while nothing else was (0: none)
    bool cur_bold = false;

    TermSink(const Screen* s, int terminal_fd) : screen(s), fd(terminal_fd) {}
    // ScreenSink: each change drawn with ANSI sequences, kept in `out` until sync.
    void on_char(int x, int y, uint32_t ch, bool bold) override { draw(x, y, ch, 1, bold); }
    void on_glyph(int x, int y, uint32_t ch, int width, bool bold) override;
    void on_scroll() override;
    void on_clear() override;
    void on_clear_eol(int x, int y) override;
    void on_bell() override { out += '\a'; }   // only Screen::bell, from emit

    /** Number of model rows the terminal shows. */
    int visible_rows() const { return rows < screen->rows ? rows : screen->rows; }
    /** Moves the terminal cursor to the model's cursor (if visible) and writes out. */
    void sync();
    /** Writes the pending bytes to the terminal. */
    void write_out();
    /** Sets up the scroll region; call after the size and cursor are known. */
    void enter();
    /** Gives the terminal back: scroll region, attributes, cursor, all reset. */
    void leave();
    /** The terminal's cursor is somewhere unknown: the next character moves it first. */
    void forget_cursor() {
        known = false;
        last_x = 0;
    }
    /** Draws ch, width columns wide (1 or 2), at (x, y). */
    void draw(int x, int y, uint32_t ch, int width, bool bold);
    /** Appends "cursor to (x, y)". */
    void move(int x, int y);
};
