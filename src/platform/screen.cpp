// screen.cpp - the console model.
#include "platform/screen.h"

#include <algorithm>

Screen::Screen() : cells(size_t(SCREEN_COLS) * SCREEN_ROWS) { index_lines(); }

Screen& Screen::operator=(const Screen& other) {
    if (this == &other) return *this;
    cols = other.cols;
    rows = other.rows;
    cells.assign(size_t(cols) * size_t(rows), Cell());
    index_lines();
    for (size_t r = 0; r < size_t(rows); ++r)
        std::copy(other.lines[r], other.lines[r] + cols, lines[r]);
    x = other.x;
    y = other.y;
    bold = other.bold;
    utf8 = other.utf8;
    scrolled = other.scrolled;
    sink = other.sink;
    decoder = other.decoder;
    joined_x = other.joined_x;
    joined_y = other.joined_y;
    return *this;
}

void Screen::index_lines() {
    blank_row.assign(size_t(cols), Cell());
    lines.resize(size_t(rows));
    for (int r = 0; r < rows; ++r) lines[size_t(r)] = cells.data() + size_t(r) * size_t(cols);
}

void Screen::line_feed() {
    if (y < rows) {
        ++y;
        return;
    }
    // The top row's cells become the bottom row, blank.
    Cell* top = lines[0];
    std::move(lines.begin() + 1, lines.end(), lines.begin());
    lines.back() = top;
    std::copy(blank_row.begin(), blank_row.end(), top);
    ++scrolled;
    if (sink) sink->on_scroll();
}

bool Screen::control(uint8_t c) {
    switch (c) {
    case '\n': joined_x = 0; line_feed(); return true;
    case '\r': joined_x = 0; x = 1; return true;
    case '\a': return true;   // a bell in text rings nothing (Screen::bell does)
    case '\b': joined_x = 0; if (x > 1) --x; return true;
    default: return false;
    }
}

void Screen::blank(int col) {
    Cell& c = cell(col, y);
    c = Cell{' ', c.bold, false, false};
}

void Screen::store(uint32_t ch, int width) {
    // Writing over half of a wide character blanks its other half, as
    // terminals do themselves: the sink is not told.
    Cell& c = cell(x, y);
    if (c.tail) blank(x - 1);
    int last = x + width - 1;
    bool orphan = cell(last, y).wide;   // a wide character at `last` loses its first half
    c.ch = ch;
    c.bold = bold;
    c.wide = width == 2;
    c.tail = false;
    if (width == 2) cell(last, y) = Cell{' ', bold, false, true};
    if (sink) width == 1 ? sink->on_char(x, y, ch, bold) : sink->on_glyph(x, y, ch, width, bold);
    if (orphan) blank(last + 1);
    joined_x = x;
    joined_y = y;
    x += width;
    if (x > cols) wrap();
}

void Screen::wrap() {
    x = 1;
    uint64_t before = scrolled;
    line_feed();
    if (scrolled != before) --joined_y;   // the character just written moved up
}

void Screen::put_utf8(uint8_t c) {
    uint32_t out[2];
    int n = decoder.feed(c, out);
    for (int i = 0; i < n; ++i) {
        if (out[i] < 32 && control(uint8_t(out[i]))) continue;
        put_char(out[i]);
    }
}

void Screen::put_char(uint32_t ch) {
    int width = char_columns(ch);
    if (width == 0) {
        // A combining mark joins the character written just before it; with
        // none (the cursor moved since), it joins a blank of its own.
        if (joined_x == 0 || joined_y < 1) store(' ', 1);
        if (sink) sink->on_glyph(joined_x, joined_y, ch, 0, bold);
        return;
    }
    if (width == 2 && x == cols) {
        // A wide character never straddles the edge: the last column stays blank.
        store(' ', 1);
    }
    store(ch, width);
}

void Screen::write(const char* s, size_t n) {
    size_t i = 0;
    while (i < n) {
        if (!decoder.pending()) {
            // Printable ASCII into one-column cells of the cursor's row, up
            // to its last column: the cells as put fills them, one report.
            Cell* row = lines[size_t(y - 1)] + (x - 1);
            const size_t end = std::min(n, i + size_t(cols - x + 1));
            size_t j = i;
            for (; j < end; ++j) {
                uint8_t c = uint8_t(s[j]);
                Cell& cl = row[j - i];
                if (c < 32 || c > 126 || (cl.wide | cl.tail)) break;
                cl.ch = c;
                cl.bold = bold;
            }
            if (j > i) {
                const int k = int(j - i);
                if (sink) sink->on_run(x, y, s + i, j - i, bold);
                joined_x = x + k - 1;
                joined_y = y;
                x += k;
                if (x > cols) wrap();
                i = j;
                continue;
            }
        }
        put(uint8_t(s[i++]));
    }
}

void Screen::tty_put(uint8_t c) {
    if (c == '\n') {
        cut_sequence();
        joined_x = 0;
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
    if (col < 1 || col > cols || row < 1 || row > rows) return;
    cut_sequence();
    joined_x = 0;
    x = col;
    y = row;
}

void Screen::clrscr() {
    decoder.cut();
    std::fill(cells.begin(), cells.end(), Cell());
    index_lines();
    joined_x = 0;
    x = y = 1;
    if (sink) sink->on_clear();
}

void Screen::clreol() {
    cut_sequence();
    joined_x = 0;
    if (cell(x, y).tail) blank(x - 1);
    std::fill(&cell(x, y), lines[size_t(y - 1)] + cols, Cell());
    if (sink) sink->on_clear_eol(x, y);
}

void Screen::resize(int new_cols, int new_rows) {
    if (new_cols == cols && new_rows == rows) return;
    std::vector<Cell> grown(size_t(new_cols) * size_t(new_rows));
    int keep_cols = std::min(cols, new_cols), keep_rows = std::min(rows, new_rows);
    for (int r = 0; r < keep_rows; ++r) {
        Cell* to = grown.data() + size_t(r) * size_t(new_cols);
        std::copy(lines[size_t(r)], lines[size_t(r)] + keep_cols, to);
        Cell& last = to[keep_cols - 1];
        if (last.wide) last = Cell{' ', last.bold, false, false};   // its tail was cut off
    }
    cells.swap(grown);
    cols = new_cols;
    rows = new_rows;
    index_lines();
    x = std::min(x, cols);
    y = std::min(y, rows);
    joined_x = 0;
}
