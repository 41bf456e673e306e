// layout.cpp - the writers behind display, center and verbatim.
//
// Texts are zero-terminated strings in the arena, normally a text field the
// tokenizer filled (ending in a line feed). Everything is written to the
// console at the cursor; a line feed inside a text moves down one row and
// keeps the column. The margins are read as 16-bit numbers. Lengths are
// bytes of legacy text, columns of UTF-8 text.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/slots.h"
#include "display/display.h"
#include "platform/console.h"
#include "platform/glyph.h"

namespace {

constexpr uint32_t NO_LIMIT = 0xFFFFFFFFu;

int16_t left() { return int16_t(ld(da::LEFT_MARGIN)); }
int16_t right() { return int16_t(ld(da::RIGHT_MARGIN)); }

// Cursor to column left_margin of the row below (ignored on the last row).
void to_next_row() { con_gotoxy(left(), con_wherey() + 1); }

// Pops a text address; the text and its length, or false after the report.
bool pop_text(const char** text, uint32_t* len) {
    Addr a = popsp_A();
    if (!check_cstr(a, NO_LIMIT, len)) return false;
    *text = reinterpret_cast<const char*>(ptr(a));
    return true;
}

// A text as the wrapping writers see it: a run of characters, each some
// columns wide. In legacy text a character is a byte, one column.
struct ByteText {
    const char* t;
    uint32_t n;
    uint32_t units() const { return n; }
    uint32_t col(uint32_t i) const { return i; }    // columns before character i
    uint32_t off(uint32_t i) const { return i; }    // its byte offset
    bool blank(uint32_t i) const { return t[i] == ' '; }
    // Where a hard break after the characters fitting in limit columns lands.
    uint32_t hard_end(uint32_t start, uint32_t limit) const { return start + limit; }
};

// UTF-8 text: characters decoded as the console decodes them.
struct Utf8Text {
    const char* t;
    std::vector<uint32_t> offs, cols;   // per character, and one past the last

    Utf8Text(const char* text, uint32_t n) : t(text) {
        offs.reserve(n + 1);
        cols.reserve(n + 1);
        uint32_t c = 0;
        for (uint32_t i = 0; i < n;) {
            size_t len = 1;
            int w = uint8_t(t[i]) < 0x80 ? 1 : char_columns(utf8_next(t + i, n - i, &len));
            offs.push_back(i);
            cols.push_back(c);
            c += uint32_t(w);
            i += uint32_t(len);
        }
        offs.push_back(n);
        cols.push_back(c);
    }
    uint32_t units() const { return uint32_t(offs.size() - 1); }
    uint32_t col(uint32_t i) const { return cols[i]; }
    uint32_t off(uint32_t i) const { return offs[i]; }
    bool blank(uint32_t i) const { return t[offs[i]] == ' '; }
    // At least one character; zero-width characters stay with the one before.
    uint32_t hard_end(uint32_t start, uint32_t limit) const {
        uint32_t k = start + 1, m = units();
        while (k < m && cols[k + 1] - cols[start] <= limit) ++k;
        while (k < m && cols[k + 1] == cols[k]) ++k;
        return k;
    }
};

// Breaks a text into lines at blanks, as the wrapping writer does, and hands
// each to put(start, length in bytes). A line is broken once it holds more
// than right_margin columns: at the next character if that is a blank (the
// line keeps what it holds, right_margin + 1 columns of legacy text), else
// at the nearest blank going back, else (one word wider than the line)
// hard, after the characters that fit in right_margin columns. The break
// blank is dropped; the next line starts right after it, whatever that
// character is. A break blank that ends the text ends it. Returns false when
// the text ended at a break (no last line is left).
template <typename Text, typename Put>
bool break_lines(const Text& tx, Put put) {
    const uint32_t limit = right() < 1 ? 1u : uint32_t(right());
    const uint32_t m = tx.units();
    uint32_t start = 0;
    for (uint32_t i = start; i < m;) {
        ++i;
        if (tx.col(i) - tx.col(start) <= limit) continue;
        uint32_t len, next;
        if (i < m && tx.blank(i)) {
            len = i - start;
            next = i + 1;
        } else {
            uint32_t j = i;
            while (j > start && !tx.blank(j - 1)) --j;
            if (j > start) {
                len = j - 1 - start;
                next = j;
            } else {
                next = tx.hard_end(start, limit);
                len = next - start;
            }
        }
        put(tx.t + tx.off(start), tx.off(start + len) - tx.off(start));
        if (next >= m) return false;
        start = i = next;
    }
    put(tx.t + tx.off(start), tx.off(m) - tx.off(start));
    return true;
}

// Breaks text[0..n) as its kind of text is broken (legacy bytes or UTF-8).
template <typename Put>
bool break_text(const char* text, uint32_t n, Put put) {
    if (console_utf8()) return break_lines(Utf8Text(text, n), put);
    return break_lines(ByteText{text, n}, put);
}

// The width of text[0..n) on the console: its bytes, or its columns.
uint32_t width_of(const char* text, uint32_t n) {
    return console_utf8() ? text_columns(text, n) : n;
}

}  // namespace

void simple_display() {
    const char* text;
    uint32_t len;
    if (!pop_text(&text, &len)) return;
    if (int64_t(width_of(text, len)) <= int64_t(right()) - left()) {
        con_write(text, len);
        return;
    }
    wrap_string(text, len);
}

void wrap_string(const char* text, uint32_t n) {
    bool first = true;
    bool ended_at_break = !break_text(text, n, [&first](const char* line, uint32_t len) {
        if (!first) to_next_row();
        first = false;
        con_write(line, len);
    });
    if (ended_at_break) to_next_row();
}

void highlight_display() {
    const char* text;
    uint32_t len;
    if (!pop_text(&text, &len)) return;
    break_text(text, len, [](const char* line, uint32_t n) {
        highlight_line(line, n, search_string());
    });
}

void highlight_line(const char* text, uint32_t n, const char* pattern) {
    std::string_view line(text, n), pat(pattern);
    size_t at = 0;
    if (!pat.empty()) {
        // In UTF-8 text an occurrence starts on a character, never inside one.
        bool utf8 = console_utf8();
        for (size_t k = at; (k = line.find(pat, k)) != std::string_view::npos;) {
            if (utf8 && (uint8_t(text[k]) & 0xC0) == 0x80) {
                ++k;
                continue;
            }
            con_write(text + at, k - at);
            bold_on();
            con_write(pat.data(), pat.size());
            bold_off();
            at = k = k + pat.size();
        }
    }
    con_write(text + at, n - at);
    to_next_row();
}

void SV_center() {
    const char* text;
    uint32_t len;
    if (!pop_text(&text, &len)) return;
    int16_t width = int16_t(right() - left());
    int column = int16_t(width - int16_t(width_of(text, len))) / 2;
    int row = con_wherey();
    con_gotoxy(column, row);
    con_write(text, len);
    con_gotoxy(1, row + 1);
}

void verbatim_display() {
    Addr a = popsp_A();
    uint32_t n;
    if (!check_addr(a, 1) || !check_cstr(a + 1, NO_LIMIT, &n)) return;
    // Document lines hold at most 255 characters, so a longer end text,
    // kept to 256 here, never matches.
    std::string end(reinterpret_cast<const char*>(ptr(a + 1)), n < 256 ? n : 256);
    const char* line = reinterpret_cast<const char*>(ptr(da::TIB));
    for (;;) {
        if (vm().unwind || !slots.read_doc_line || !slots.read_doc_line()) return;
        std::string_view got(line, size_t(vm().tib_len));
        if (got == end) {
            vm().tib_len = 0;
            st(da::IN, 0);
            return;
        }
        con_write(line, got.size());
        to_next_row();
    }
}
