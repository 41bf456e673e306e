// plain_sink.cpp - teletype rendering of the console model.
#include "platform/plain_sink.h"

#include <cerrno>

#include "platform/fdio.h"

// Pending output is written out once it reaches this size, so a long run of
// output (an endless loop printing) never piles up in memory.
constexpr size_t FLUSH_AT = 8192;

void PlainSink::on_char(int x, int y, uint32_t ch, bool) {
    move_to(x, screen->scrolled + uint64_t(y));
    glyph_bytes(out, ch, 1, screen->utf8, GlyphTarget::Stream);
    col = x + 1;
    if (out.size() >= FLUSH_AT) write_out();
}

void PlainSink::on_run(int x, int y, const char* s, size_t n, bool) {
    move_to(x, screen->scrolled + uint64_t(y));
    out.append(s, n);
    col = x + int(n);
    if (out.size() >= FLUSH_AT) write_out();
}

void PlainSink::on_glyph(int x, int y, uint32_t ch, int width, bool) {
    uint64_t target = screen->scrolled + uint64_t(y);
    if (width == 0) {
        // A zero-width character follows the character at x, when the
        // stream has just written it.
        if (target != line || col != x + (screen->cell(x, y).wide ? 2 : 1)) return;
    } else {
        move_to(x, target);
        col = x + width;
    }
    glyph_bytes(out, ch, width, screen->utf8, GlyphTarget::Stream);
    if (out.size() >= FLUSH_AT) write_out();
}

void PlainSink::write_out() {
    if (fd < 0) {
        if (discard) out.clear();
        return;
    }
    if (!write_fully(fd, out.data(), out.size()) && !error) error = errno ? errno : EIO;
    out.clear();
}

void PlainSink::catch_up() { move_to(screen->x, screen->scrolled + uint64_t(screen->y)); }

void PlainSink::move_to(int x, uint64_t target) {
    if (target > line) {
        out.append(size_t(target - line), '\n');
        col = 1;
    } else if (target < line || x < col) {
        out.push_back('\n');
        col = 1;
    }
    if (x > col) {
        out.append(size_t(x - col), ' ');
        col = x;
    }
    line = target;
}

void PlainSink::finish() {
    if (col > 1) out.push_back('\n');
    col = 1;
    ++line;
}
