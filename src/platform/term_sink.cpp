// term_sink.cpp - ANSI rendering of the console model.
#include "platform/term_sink.h"

#include <cstdio>

#include "platform/fdio.h"

namespace {

const char* const cp437_low[32] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};
const char* const cp437_high[128] = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " "};

}  // namespace

const char* cp437_utf8(uint8_t c) {
    if (c < 32) return cp437_low[c];
    if (c == 127) return "⌂";
    if (c >= 128) return cp437_high[c - 128];
    return nullptr;
}

void TermSink::move(int x, int y) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", y, x);
    out += buf;
    tx = x;
    ty = y;
    known = true;
}

void TermSink::on_char(int x, int y, uint8_t c, bool bold) {
    if (x > cols || y > visible_rows()) return;
    if (!known || tx != x || ty != y) move(x, y);
    if (bold != cur_bold) {
        out += bold ? "\x1b[1m" : "\x1b[22m";
        cur_bold = bold;
    }
    // No byte of text reaches the terminal as a control character: on a
    // terminal that does not speak UTF-8 the C0 controls, DEL and the C1
    // controls (128-159, which such a terminal takes as CSI, OSC ...) are '?'.
    if (c >= 32 && c < 127) {
        out += char(c);
    } else if (utf8) {
        out += cp437_utf8(c);
    } else {
        out += c >= 160 ? char(c) : '?';
    }
    ++tx;
    // After the last column the terminal's own wrap state is unreliable.
    if (x >= cols) known = false;
    if (out.size() > 8192) write_out();
}

void TermSink::on_scroll() {
    move(1, visible_rows());
    out += '\n';
    known = false;
}

void TermSink::on_clear() {
    for (int r = 1; r <= visible_rows(); ++r) {
        move(1, r);
        out += "\x1b[2K";
    }
    known = false;
}

void TermSink::on_clear_eol(int x, int y) {
    if (x > cols || y > visible_rows()) return;
    move(x, y);
    if (cols <= SCREEN_COLS) {
        out += "\x1b[K";
    } else {
        // Clear only the model's columns on a wider terminal.
        out.append(size_t(SCREEN_COLS - x + 1), ' ');
        known = false;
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
    known = false;
    sync();
}

void TermSink::leave() {
    out += "\x1b[r\x1b[0m\x1b[?25h";
    cur_bold = false;
    known = false;
    sync();
}
