// layout.cpp - the writers behind display, center and verbatim.
//
// Texts are zero-terminated strings in the arena, normally a text field the
// tokenizer filled (ending in a line feed). Everything is written to the
// console at the cursor; a line feed inside a text moves down one row and
// keeps the column. The margins are read as 16-bit numbers.
#include <cstring>
#include <string>
#include <string_view>

#include "core/engine.h"
#include "core/outer.h"
#include "display/display.h"
#include "platform/console.h"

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

// Breaks t[0..n) into lines at blanks, as the wrapping writer does, and
// hands each to put(start, length). A line is broken once it holds more than
// right_margin characters: at the next character if that is a blank (the
// line keeps right_margin + 1 characters), else at the nearest blank going
// back, else (one word longer than the line) hard, after right_margin
// characters. The break blank is dropped; the next line starts right after
// it, whatever that character is. A break blank that ends the text ends it.
// Returns false when the text ended at a break (no last line is left).
template <typename Put>
bool break_lines(const char* t, uint32_t n, Put put) {
    const uint32_t limit = right() < 1 ? 1u : uint32_t(right());
    uint32_t start = 0;
    for (uint32_t i = start; i < n;) {
        ++i;
        if (i - start <= limit) continue;
        uint32_t len, next;
        if (i < n && t[i] == ' ') {
            len = i - start;
            next = i + 1;
        } else {
            uint32_t j = i;
            while (j > start && t[j - 1] != ' ') --j;
            if (j > start) {
                len = j - 1 - start;
                next = j;
            } else {
                len = limit;
                next = start + limit;
            }
        }
        put(t + start, len);
        if (next >= n) return false;
        start = i = next;
    }
    put(t + start, n - start);
    return true;
}

}  // namespace

void simple_display() {
    const char* text;
    uint32_t len;
    if (!pop_text(&text, &len)) return;
    if (int64_t(len) <= int64_t(right()) - left()) {
        con_write(text, len);
        return;
    }
    wrap_string(text, len);
}

void wrap_string(const char* text, uint32_t n) {
    bool first = true;
    bool ended_at_break = !break_lines(text, n, [&first](const char* line, uint32_t len) {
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
    break_lines(text, len, [](const char* line, uint32_t n) {
        highlight_line(line, n, search_string);
    });
}

void highlight_line(const char* text, uint32_t n, const char* pattern) {
    std::string_view line(text, n), pat(pattern);
    size_t at = 0;
    if (!pat.empty()) {
        for (size_t k; (k = line.find(pat, at)) != std::string_view::npos; at = k + pat.size()) {
            con_write(text + at, k - at);
            bold_on();
            con_write(pat.data(), pat.size());
            bold_off();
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
    int column = int16_t(width - int16_t(len)) / 2;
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
        if (vm.unwind || !slots.read_doc_line || !slots.read_doc_line()) return;
        std::string_view got(line, size_t(vm.tib_len));
        if (got == end) {
            vm.tib_len = 0;
            st(da::IN, 0);
            return;
        }
        con_write(line, got.size());
        to_next_row();
    }
}
