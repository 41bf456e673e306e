// screen.h - the model of the text console.
//
// Semantics of a DOS direct-console library: 1-based, window-relative
// positions (the window is the whole screen); a position outside the window is
// ignored; a line feed moves down one row in the same column and scrolls at
// the bottom; a carriage return moves to column 1; a character written in
// the last column moves the cursor at once to column 1 of the next row. Every
// change is reported to a sink, which renders it (terminal, plain teletype
// stream, or nothing in unit tests).
//
// The model is 80 x 25 and takes bytes as code page 437 characters, one byte
// one column, unless the application asks for more: a size of its window
// (resize), UTF-8 text (utf8), where a character takes the columns of its
// width (platform/glyph.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/glyph.h"

constexpr int SCREEN_COLS = 80;   // the console's size unless an application asks for its window's
constexpr int SCREEN_ROWS = 25;
constexpr int MIN_COLS = 40, MIN_ROWS = 10;       // the smallest window an application is given
constexpr int MAX_COLS = 1000, MAX_ROWS = 1000;   // and the largest

/** Receives the model's changes. Cursor moves alone are not reported. */
struct ScreenSink {
    virtual ~ScreenSink() = default;
    /**
     * Character ch (a byte of legacy text, or a code point of UTF-8 text)
     * was stored at column x, row y, one column wide, with the given
     * intensity.
     */
    virtual void on_char(int x, int y, uint32_t ch, bool bold) = 0;
    /**
     * A character of UTF-8 text that is not one column wide: width 2, it
     * was stored at columns x and x + 1; width 0, it joined the character
     * stored at column x (at(x, y)).
     */
    virtual void on_glyph(int x, int y, uint32_t ch, int width, bool bold) = 0;
    /**
     * The n bytes at s, printable ASCII, were stored at columns x to
     * x + n - 1 of row y, one column each, with the given intensity: as n
     * calls of on_char, which is what a sink gets unless it takes the run
     * whole.
     */
    virtual void on_run(int x, int y, const char* s, size_t n, bool bold) {
        for (size_t i = 0; i < n; ++i) on_char(x + int(i), y, uint8_t(s[i]), bold);
    }
    /** The whole screen moved up one row (the model counts it in `scrolled`). */
    virtual void on_scroll() = 0;
    /** The whole screen was cleared. */
    virtual void on_clear() = 0;
    /** Row y was cleared from column x to the right edge. */
    virtual void on_clear_eol(int x, int y) = 0;
    /** The bell was rung (Screen::bell). */
    virtual void on_bell() = 0;
};

/** One character cell. */
struct Cell {
    uint32_t ch = ' ';      // a byte (legacy text) or a code point (UTF-8 text)
    bool bold = false;
    bool wide = false;      // the first column of a wide character
    bool tail = false;      // its second column (ch is blank)
};

/** The screen model: characters, intensities, cursor, current intensity. */
struct Screen {
    int cols = SCREEN_COLS, rows = SCREEN_ROWS;
    std::vector<Cell> cells;  // rows x cols, a row at a time
    std::vector<Cell*> lines; // row y's cells at lines[y - 1]: a scroll turns the table
    std::vector<Cell> blank_row;   // cols blank cells, copied over a row that scrolls in
    int x = 1, y = 1;         // cursor, 1-based
    bool bold = false;        // current text attribute: high intensity?
    bool utf8 = false;        // text is UTF-8 (the application defines utf8_text)
    uint64_t scrolled = 0;    // rows scrolled off the top since start
    ScreenSink* sink = nullptr;
    Utf8Decoder decoder;      // an unfinished sequence of UTF-8 text
    int joined_x = 0;         // where the last character went, while the cursor
    int joined_y = 0;         // stayed behind it: a zero-width character joins it

    Screen();
    Screen(const Screen& other) { *this = other; }
    Screen& operator=(const Screen& other);
    /**
     * Writes c with direct-console semantics (LF keeps the column, CR goes to
     * column 1, BS one column back). A BEL in text is dropped: text never
     * rings the bell.
     */
    void put(uint8_t c) {
        if (utf8 && (c >= 0x80 || decoder.pending())) {
            put_utf8(c);
            return;
        }
        if (c < 32 && control(c)) return;
        Cell& cl = lines[size_t(y - 1)][x - 1];
        if (cl.wide | cl.tail) {
            store(c, 1);
            return;
        }
        // The common case, a byte into a cell of one column.
        cl.ch = c;
        cl.bold = bold;
        if (sink) sink->on_char(x, y, c, bold);
        joined_x = x;
        joined_y = y;
        if (++x > cols) wrap();
    }
    /**
     * Writes the n bytes at s as put does one by one; a run of printable
     * ASCII within the cursor's row is stored and reported (on_run) at once.
     */
    void write(const char* s, size_t n);
    /** Writes c with teletype semantics ("\n" also returns to column 1, TAB expands). */
    void tty_put(uint8_t c);
    /** Rings the bell (the word emit, given 7). */
    void bell() {
        if (sink) sink->on_bell();
    }
    /** Moves the cursor; a position outside the window is ignored. */
    void gotoxy(int col, int row);
    /** Clears the window and homes the cursor. */
    void clrscr();
    /** Clears from the cursor to the end of its row. */
    void clreol();
    /** Line feed: down one row, scrolling at the bottom. */
    void line_feed();
    /**
     * Gives the window cols x rows: what fits is kept, the cursor is kept
     * inside, nothing is reported (the caller redraws).
     */
    void resize(int new_cols, int new_rows);
    /** The cell at column col, row row (1-based). */
    Cell& cell(int col, int row) { return lines[size_t(row - 1)][col - 1]; }
    const Cell& cell(int col, int row) const { return lines[size_t(row - 1)][col - 1]; }
    /** Character at column col, row row (1-based), for tests. */
    uint32_t at(int col, int row) const { return cell(col, row).ch; }

private:
    /** Points lines at the rows of cells in order. */
    void index_lines();
    /** Acts on control character c; false when c is stored like any character. */
    bool control(uint8_t c);
    /** Stores ch at the cursor, width columns wide (1 or 2), and moves past it. */
    void store(uint32_t ch, int width);
    /** After the last column: column 1 of the next row, scrolling at the bottom. */
    void wrap();
    /** Takes a byte of UTF-8 text. */
    void put_utf8(uint8_t c);
    /** Places a decoded character of UTF-8 text. */
    void put_char(uint32_t ch);
    /** An unfinished UTF-8 sequence ends here: it shows as U+FFFD. */
    void cut_sequence() {
        if (decoder.cut()) put_char(REPLACEMENT_CHAR);
    }
    /** Blanks the cell at column col of the cursor's row (the other half of a broken wide character). */
    void blank(int col);
};
