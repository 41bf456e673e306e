// screen.h - the model of the 80 x 25 text console.
//
// Semantics of a DOS direct-console library: 1-based, window-relative
// positions (the window is the whole screen); a position outside the window is
// ignored; a line feed moves down one row in the same column and scrolls at
// the bottom; a carriage return moves to column 1; a character written in
// column 80 moves the cursor at once to column 1 of the next row. Every change
// is reported to a sink, which renders it (terminal, plain teletype stream, or
// nothing in unit tests).
#pragma once
#include <cstdint>

constexpr int SCREEN_COLS = 80;
constexpr int SCREEN_ROWS = 25;

/** Receives the model's changes. Cursor moves alone are not reported. */
struct ScreenSink {
    virtual ~ScreenSink() = default;
    /** Character c was stored at column x, row y with the given intensity. */
    virtual void on_char(int x, int y, uint8_t c, bool bold) = 0;
    /** The whole screen moved up one row (the model counts it in `scrolled`). */
    virtual void on_scroll() = 0;
    /** The whole screen was cleared. */
    virtual void on_clear() = 0;
    /** Row y was cleared from column x to the right edge. */
    virtual void on_clear_eol(int x, int y) = 0;
    /** The bell was rung (Screen::bell). */
    virtual void on_bell() = 0;
};

/** The screen model: characters, intensities, cursor, current intensity. */
struct Screen {
    uint8_t chars[SCREEN_ROWS][SCREEN_COLS];
    bool bold_at[SCREEN_ROWS][SCREEN_COLS];
    int x = 1, y = 1;         // cursor, 1-based
    bool bold = false;        // current text attribute: high intensity?
    uint64_t scrolled = 0;    // rows scrolled off the top since start
    ScreenSink* sink = nullptr;

    Screen();
    /**
     * Writes c with direct-console semantics (LF keeps the column, CR goes to
     * column 1, BS one column back). A BEL in text is dropped: text never
     * rings the bell.
     */
    void put(uint8_t c);
    /** Rings the bell (the word emit, given 7). */
    void bell();
    /** Writes c with teletype semantics ("\n" also returns to column 1, TAB expands). */
    void tty_put(uint8_t c);
    /** Moves the cursor; a position outside the window is ignored. */
    void gotoxy(int col, int row);
    /** Clears the window and homes the cursor. */
    void clrscr();
    /** Clears from the cursor to the end of its row. */
    void clreol();
    /** Line feed: down one row, scrolling at the bottom. */
    void line_feed();
    /** Character at column col, row row (1-based), for tests. */
    uint8_t at(int col, int row) const { return chars[row - 1][col - 1]; }
};
