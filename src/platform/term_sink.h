// term_sink.h - draws the console model on an ANSI/VT100 terminal.
//
// The terminal's scroll region is set to the model's 25 rows so it scrolls
// exactly where the model does. The user's earlier terminal content is kept
// (no alternate screen). A terminal smaller than 80 x 25 is drawn as far as it
// reaches. Bytes 1-31, 127 and 128-255 are shown as their code page 437 glyphs
// when the terminal speaks UTF-8; on any other terminal bytes 160-255 are
// written as they are and the control characters (0-31, 127-159) as '?'. So
// the only control sequences the terminal receives are the sink's own.
#pragma once
#include <cstdint>
#include <string>

#include "platform/screen.h"

struct TermSink : ScreenSink {
    const Screen* screen;
    int fd;                     // the terminal
    int cols = 80, rows = 25;   // terminal size
    bool utf8 = true;
    std::string out;            // pending bytes
    int tx = 0, ty = 0;         // where the terminal cursor is, when known
    bool known = false;
    bool cur_bold = false;

    TermSink(const Screen* s, int terminal_fd) : screen(s), fd(terminal_fd) {}
    // ScreenSink: each change drawn with ANSI sequences, kept in `out` until sync.
    void on_char(int x, int y, uint8_t c, bool bold) override;
    void on_scroll() override;
    void on_clear() override;
    void on_clear_eol(int x, int y) override;
    void on_bell() override { out += '\a'; }   // only Screen::bell, from emit

    /** Number of model rows the terminal shows. */
    int visible_rows() const { return rows < SCREEN_ROWS ? rows : SCREEN_ROWS; }
    /** Moves the terminal cursor to the model's cursor (if visible) and writes out. */
    void sync();
    /** Writes the pending bytes to the terminal. */
    void write_out();
    /** Sets up the scroll region; call after the size and cursor are known. */
    void enter();
    /** Gives the terminal back: scroll region, attributes, cursor, all reset. */
    void leave();
    /** Appends "cursor to (x, y)". */
    void move(int x, int y);
};

/** The UTF-8 text of code page 437 byte c (c >= 128, or a control glyph). */
const char* cp437_utf8(uint8_t c);
