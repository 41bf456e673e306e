// term_sink.cpp - ANSI rendering of the console model.
#include "platform/term_sink.h"

#include <cstdio>

#include "platform/fdio.h"

void TermSink::move(int x, int y) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", y, x);
    out += buf;
    tx = x;
    ty = y;
    known = true;
    last_x = 0;
}

void TermSink::draw(int x, int y, uint32_t ch, int width, bool bold) {
    if (x + width - 1 > cols || y > visible_rows()) return;
    if (!known || tx != x || ty != y) move(x, y);
    if (bold != cur_bold) {
        out += bold ? "\x1b[1m" : "\x1b[22m";
        cur_bold = bold;
    }
    glyph_bytes(out, ch, width, screen->utf8, utf8 ? GlyphTarget::Utf8Terminal : GlyphTarget::ByteTerminal);
    last_x = x;
    last_y = y;
    tx += width;
    // After the last column the terminal's own wrap state is unreliable.
    if (x + width - 1 >= cols) known = false;
    if (out.size() > 8192) write_out();
}

void TermSink::on_glyph(int x, int y, uint32_t ch, int width, bool bold) {
    if (width) {
        draw(x, y, ch, width, bold);
        return;
    }
    // A zero-width character goes right after the character at x; when
    // something else was drawn since, that character is drawn again.
    const Cell& base = screen->cell(x, y);
    if (last_x != x || last_y != y) draw(x, y, base.ch, base.wide ? 2 : 1, base.bold);
    if (last_x != x || last_y != y) return;   // not shown on this terminal
    if (bold != cur_bold) {
        out += bold ? "\x1b[1m" : "\x1b[22m";
        cur_bold = bold;
    }
    glyph_bytes(out, ch, 0, screen->utf8, utf8 ? GlyphTarget::Utf8Terminal : GlyphTarget::ByteTerminal);
}

void TermSink::on_scroll() {
    move(1, visible_rows());
    out += '\n';
    forget_cursor();
}

void TermSink::on_clear() {
    for (int r = 1; r <= visible_rows(); ++r) {
        move(1, r);
        out += "\x1b[2K";
    }
    forget_cursor();
}

void TermSink::on_clear_eol(int x, int y) {
    if (x > cols || y > visible_rows()) return;
    move(x, y);
    if (cols <= screen->cols) {
        out += "\x1b[K";
    } else {
        // Clear only the model's columns on a wider terminal.
        out.append(size_t(screen->cols - x + 1), ' ');
        forget_cursor();
    }
}

void TermSink::sync() {
    int x = screen->x, y = screen->y;
    if (x <= cols && y <= visible_rows() && (!known || tx != x || ty != y)) move(x, y);
    write_out();
}

void TermSink::write_out() {
    write_fully(fd, out.data(), out.size());
    out.clear();
}

void TermSink::enter() {
    char buf[32];
    std::snprintf(buf, sizeof buf, "\x1b[1;%dr", visible_rows());
    out += buf;
    out += cur_bold ? "\x1b[1m" : "\x1b[22m";
    forget_cursor();
    sync();
}

void TermSink::leave() {
    out += "\x1b[r\x1b[0m\x1b[?25h";
    cur_bold = false;
    forget_cursor();
    sync();
}
