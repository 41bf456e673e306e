// Tests of the console model and its plain teletype rendering.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "platform/glyph.h"
#include "platform/plain_sink.h"
#include "platform/screen.h"
#include "platform/term_sink.h"
#include "unit/support.h"

namespace {

// Feeds the bytes one at a time, cast to uint8_t so bytes above 127 reach the screen as 128 to
// 255. tty selects tty_put, whose newline also returns to column 1.
void put(Screen& s, const std::string& text, bool tty = false) {
    for (char c : text) tty ? s.tty_put(uint8_t(c)) : s.put(uint8_t(c));
}

// Columns and rows count from 1. Seventy-nine characters from column 1 leave the cursor at column
// 80; the 80th character lands there and moves the cursor to row 2 straight away.
TEST(Screen, WritesAndWrapsAtColumn80) {
    Screen s;
    put(s, std::string(79, 'a'));
    EXPECT_EQ(s.x, 80);
    EXPECT_EQ(s.y, 1);
    put(s, "b");
    EXPECT_EQ(s.at(80, 1), 'b');
    EXPECT_EQ(s.x, 1) << "the cursor moves on at once after column 80";
    EXPECT_EQ(s.y, 2);
}

// A plain line feed keeps the column: "abc\n" leaves x at 4 on row 2.
TEST(Screen, LineFeedKeepsTheColumnCarriageReturnGoesToColumnOne) {
    Screen s;
    put(s, "abc\n");
    EXPECT_EQ(s.x, 4);
    EXPECT_EQ(s.y, 2);
    put(s, "\r");
    EXPECT_EQ(s.x, 1);
    EXPECT_EQ(s.y, 2);
    put(s, "x\n", true);   // teletype: a newline also returns
    EXPECT_EQ(s.x, 1);
    EXPECT_EQ(s.y, 3);
}

// Writing "last" from (5, 25) fills columns 5 to 8. The line feed on the bottom row then scrolls
// once instead of moving down, and the column stays 9.
TEST(Screen, ScrollsAtTheBottomRow) {
    Screen s;
    put(s, "top");
    s.gotoxy(5, 25);
    put(s, "last\n");
    EXPECT_EQ(s.y, 25);
    EXPECT_EQ(s.scrolled, 1u);
    EXPECT_EQ(s.at(5, 24), 'l') << "the last row moved up";
    EXPECT_EQ(s.at(1, 1), ' ') << "the top row left the screen";
    EXPECT_EQ(s.x, 9);
}

// Any coordinate outside 1 to 80 by 1 to 25, negatives included, leaves the cursor where it was;
// the corner (80, 25) is accepted.
TEST(Screen, IgnoresPositionsOutsideTheWindow) {
    Screen s;
    s.gotoxy(10, 5);
    for (auto [x, y] : {std::pair{0, 5}, {81, 5}, {10, 0}, {10, 26}, {-3, -3}}) {
        s.gotoxy(x, y);
        EXPECT_EQ(s.x, 10);
        EXPECT_EQ(s.y, 5);
    }
    s.gotoxy(80, 25);
    EXPECT_EQ(s.x, 80);
    EXPECT_EQ(s.y, 25);
}

// clreol blanks from the cursor's own column to the line end, so column 2 keeps 'e'. clrscr blanks
// everything and homes the cursor.
TEST(Screen, ClearsScreenAndLine) {
    Screen s;
    put(s, "hello");
    s.gotoxy(3, 1);
    s.clreol();
    EXPECT_EQ(s.at(2, 1), 'e');
    EXPECT_EQ(s.at(3, 1), ' ');
    s.clrscr();
    EXPECT_EQ(s.at(1, 1), ' ');
    EXPECT_EQ(s.x, 1);
    EXPECT_EQ(s.y, 1);
}

// Each case: a script of operations, and the stream the plain sink writes.
struct PlainCase {
    const char* name;
    // Drives the screen. It is a function pointer so that captureless lambdas fit in the table.
    void (*script)(Screen&);
    // The whole stream after finish, which writes the line end still held back for the last line.
    std::string expected;
};

// Makes gtest print a failing case by its name instead of the struct's bytes.
void PrintTo(const PlainCase& c, std::ostream* os) { *os << c.name; }

// A teletype cannot move back or up, so the plain sink only moves forward. "a" then b at column 5
// gives three filling blanks. Moving left starts a new line with the column padded (" X"). Moving
// from row 1 to row 3 writes two line ends. Starting at row 25 writes 24 of them. A cursor move
// with nothing written afterwards leaves no output.
const PlainCase plain_cases[] = {
    {"text and newlines", [](Screen& s) { put(s, "ab\ncd\n", true); }, "ab\ncd\n"},
    {"blank lines", [](Screen& s) { put(s, "a\n\n\nb", true); }, "a\n\n\nb\n"},
    {"line feed then carriage return",
     [](Screen& s) { put(s, "err\n\r"); put(s, "next"); }, "err\nnext\n"},
    {"moves right fill blanks",
     [](Screen& s) { put(s, "a"); s.gotoxy(5, 1); put(s, "b"); }, "a   b\n"},
    {"move back starts a new line",
     [](Screen& s) { put(s, "abc"); s.gotoxy(2, 1); put(s, "X"); }, "abc\n X\n"},
    {"move down catches up",
     [](Screen& s) { put(s, "a"); s.gotoxy(3, 3); put(s, "b"); }, "a\n\n  b\n"},
    {"moves alone write nothing", [](Screen& s) { s.gotoxy(10, 10); put(s, "\n\n\r"); }, ""},
    {"wrap at column 80",
     [](Screen& s) { put(s, std::string(80, 'x') + "y"); },
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\ny\n"},
    {"scrolled lines count",
     [](Screen& s) { s.gotoxy(1, 25); put(s, "a\nb\n", true); put(s, "c"); },
     std::string(24, '\n') + "a\nb\nc\n"},
    {"clear screen then write",
     [](Screen& s) { put(s, "abc"); s.clrscr(); put(s, "d"); }, "abc\nd\n"},
};

class PlainSinkTest : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainSinkTest, RendersAsTeletype) {
    Screen s;
    PlainSink sink(&s);
    s.sink = &sink;
    // The screen and the sink point at each other before the script runs, so each operation
    // reaches the sink.
    GetParam().script(s);
    sink.finish();
    EXPECT_EQ(sink.out, GetParam().expected);
}

// Test names come from case_name on the name field, for example "text and newlines" becomes
// text_and_newlines.
INSTANTIATE_TEST_SUITE_P(Cases, PlainSinkTest, ::testing::ValuesIn(plain_cases),
                         CaseNamedBy<&PlainCase::name>());

// ---- UTF-8 text (an application that defines utf8_text) ----------------------------

// Row y as UTF-8, trailing blanks cut; the second half of a wide character
// is left out, so a row reads as the terminal shows it.
std::string text_row(const Screen& s, int y) {
    std::string r;
    for (int x = 1; x <= s.cols; ++x)
        if (!s.cell(x, y).tail) utf8_append(r, s.cell(x, y).ch);
    // For an all-blank row, find_last_not_of gives npos, and npos + 1 wraps to 0, which gives "".
    return r.substr(0, r.find_last_not_of(' ') + 1);
}

// Each case: the bytes written from column `col` of row 1, the two rows
// and the cursor afterwards.
struct Utf8Case {
    const char* name;
    // The column on row 1 where the writing starts.
    int col;
    std::string bytes;
    std::string row1, row2;
    int x, y;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

// Blank prefixes for the cases that start at column 80 or 79, since text_row keeps leading blanks.
const std::string b79(79, ' '), b78(78, ' ');

// Each invalid byte becomes one U+FFFD in one column, so the overlong C0 AF gives two and the
// bytes beyond U+10FFFF give four. A combining mark takes no column, so "e", the mark and "x"
// leave x at 3. Without a letter before it, the mark sits on a blank at column 5. A wide character
// at column 80 leaves that column blank and takes columns 1 and 2 of row 2.
const Utf8Case utf8_cases[] = {
    {"two_byte", 1, "caf\xC3\xA9!", "caf\u00e9!", "", 6, 1},
    {"three_byte", 1, "\xE2\x86\x92\xE2\x80\x94\xE2\x80\xA6", "\u2192\u2014\u2026", "", 4, 1},
    {"four_byte", 1, "\xF0\x90\x8D\x88!", "\U00010348!", "", 3, 1},
    {"four_byte_wide", 1, "\xF0\x9F\x98\x80!", "\U0001F600!", "", 4, 1},
    {"wide_cjk", 1, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\u65e5\u672c\u8a9e", "", 7, 1},
    {"combining_mark_joins_the_letter_before", 1, "e\xCC\x81x", "ex", "", 3, 1},
    {"combining_mark_after_a_move_takes_a_blank", 5, "\xCC\x81x", "     x", "", 7, 1},
    {"stray_byte", 1, "a\xFFz", "a\ufffdz", "", 4, 1},
    {"lead_byte_cut_short", 1, "\xC3(", "\ufffd(", "", 3, 1},
    {"overlong_form", 1, "\xC0\xAF", "\ufffd\ufffd", "", 3, 1},
    {"surrogate", 1, "\xED\xA0\x80", "\ufffd\ufffd\ufffd", "", 4, 1},
    {"beyond_U+10FFFF", 1, "\xF4\x90\x80\x80", "\ufffd\ufffd\ufffd\ufffd", "", 5, 1},
    {"sequence_cut_by_a_line_end", 1, "\xE2\x82\n", "\ufffd", "", 2, 2},
    {"c1_control_is_one_cell", 1, "\xC2\x85!", "\u0085!", "", 3, 1},
    {"sequence_in_the_last_column", 80, "\xC3\xA9x", b79 + "\u00e9", "x", 2, 2},
    {"wide_character_in_the_last_two_columns", 79, "\xE6\x97\xA5x", b78 + "\u65e5", "x", 2, 2},
    {"wide_character_that_does_not_fit_the_last_column", 80, "\xE6\x97\xA5", "", "\u65e5", 3, 2},
};

class Utf8Text : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Text, TakesEachCharacterAsTheColumnsItIsWide) {
    const Utf8Case& c = GetParam();
    Screen s;
    // UTF-8 decoding is turned on before the cursor moves and anything is written.
    s.utf8 = true;
    s.gotoxy(c.col, 1);
    put(s, c.bytes);
    EXPECT_EQ(text_row(s, 1), c.row1);
    EXPECT_EQ(text_row(s, 2), c.row2);
    EXPECT_EQ(s.x, c.x);
    EXPECT_EQ(s.y, c.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Text, ::testing::ValuesIn(utf8_cases),
                         CaseNamedBy<&Utf8Case::name>());

// The unfinished E2 82 shows as one U+FFFD at column 1 as soon as the cursor moves away, and x
// lands at column 5.
TEST(Screen, ASequenceCutByACursorMoveShowsWhereItWasCut) {
    Screen s;
    s.utf8 = true;
    put(s, "\xE2\x82");
    s.gotoxy(5, 1);
    put(s, "x");
    EXPECT_EQ(text_row(s, 1), "\ufffd   x");
}

// The characters take columns 1-2 and 3-4. Writing x on the tail at column 2 blanks column 1, and
// writing y on the head at column 3 blanks column 4.
TEST(Screen, WritingOverHalfAWideCharacterBlanksItsOtherHalf) {
    Screen s;
    s.utf8 = true;
    put(s, "\xE6\x97\xA5\xE6\x9C\xAC");   // two wide characters, columns 1 to 4
    s.gotoxy(2, 1);
    put(s, "x");
    s.gotoxy(3, 1);
    put(s, "y");
    EXPECT_EQ(text_row(s, 1), " xy");
}

// With utf8 off, the nine bytes take nine columns, so the cursor ends at 10 and each byte sits in
// its own cell.
TEST(Screen, LegacyTextIsOneByteOneColumn) {
    Screen s;
    put(s, "caf\xC3\xA9 \xE6\x97\xA5");
    EXPECT_EQ(s.x, 10);
    EXPECT_EQ(s.at(4, 1), 0xC3u);
    EXPECT_EQ(s.at(5, 1), 0xA9u);
}

// Shrinking to 40 by 10 pulls the cursor from (70, 20) to (40, 10) and keeps the cell at (6, 1).
// After growing back, z written in the bottom-right corner moves the cursor past the last row, and
// the screen scrolls up by one row.
TEST(Screen, AResizeKeepsWhatFits) {
    Screen s;
    put(s, "abcdef");
    s.gotoxy(70, 20);
    s.resize(40, 10);
    EXPECT_EQ(s.at(6, 1), uint32_t('f'));
    EXPECT_EQ(s.x, 40);
    EXPECT_EQ(s.y, 10);
    s.resize(120, 40);
    EXPECT_EQ(s.at(6, 1), uint32_t('f'));
    s.gotoxy(120, 40);
    put(s, "z");
    EXPECT_EQ(s.at(120, 39), uint32_t('z')) << "the last row scrolled";
}

// What a sink writes for a text: the plain sink (pipes) and the terminal
// sink, on a terminal that speaks UTF-8 and on one that does not.
std::string plain_bytes(const std::string& text, bool utf8) {
    Screen s;
    s.utf8 = utf8;
    PlainSink sink(&s);
    // The sink still gathers its bytes in out, which is read after finish adds the trailing line
    // end.
    sink.fd = -1;
    s.sink = &sink;
    put(s, text);
    sink.finish();
    return sink.out;
}

// The terminal sink's bytes without the escape sequences that move the cursor.
std::string terminal_glyphs(const std::string& text, bool utf8_text, bool utf8_terminal) {
    Screen s;
    s.utf8 = utf8_text;
    TermSink t(&s, -1);
    t.utf8 = utf8_terminal;
    s.sink = &t;
    put(s, text);
    std::string glyphs;
    // Copies every byte except escape sequences. Each sequence is taken to run from ESC to the
    // first ASCII letter after it, so "\x1b[3;5H" is dropped up to and including the H.
    for (size_t i = 0; i < t.out.size(); ++i) {
        if (t.out[i] != '\x1b') {
            glyphs += t.out[i];
            continue;
        }
        while (i + 1 < t.out.size() && !std::isalpha(uint8_t(t.out[i + 1]))) ++i;
        // Steps onto the letter; the loop's own increment then moves past it.
        ++i;   // the final letter
    }
    return glyphs;
}

// On a pipe, a combining mark passes through unchanged, an invalid byte becomes U+FFFD, and in
// legacy mode bytes are copied as they are.
TEST(Sinks, PipesGetUtf8TextAsItIs) {
    EXPECT_EQ(plain_bytes("caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC e\xCC\x81", true),
              "caf\u00e9 \u65e5\u672c e\u0301\n");
    EXPECT_EQ(plain_bytes("a\xFF" "b", true), "a\ufffdb\n") << "invalid bytes as U+FFFD";
    EXPECT_EQ(plain_bytes("caf\xC3\xA9", false), "caf\xC3\xA9\n") << "legacy bytes unchanged";
}

// Screen::write stores runs of printable ASCII at once: the model, the
// cursor and the plain stream must be what byte-by-byte put leaves.
struct WriteCase {
    const char* name;
    std::string text;
    bool utf8;
    // The cursor position set before the text is written.
    int x, y;   // where the writing starts
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

// An empty text stands for "ab" written from column 1 over a wide character that the test places
// first.
const WriteCase write_cases[] = {
    {"run_within_a_row", "hello world", false, 1, 1},
    {"run_to_the_last_column_and_on", std::string(90, 'a') + "b", false, 5, 1},
    {"run_on_the_bottom_row_scrolls", std::string(85, 'c'), false, 3, 25},
    {"controls_between_runs", "ab\ncd\rx\x7f\x08y\tz", false, 1, 3},
    {"legacy_high_bytes", "a\xE9\x80z", false, 1, 1},
    {"utf8_between_runs", "caf\xC3\xA9 \xE6\x97\xA5x e\xCC\x81!", true, 1, 1},
    {"utf8_wide_character_at_the_edge", std::string(78, 'w') + "\xE6\x97\xA5z", true, 1, 1},
    {"sequence_cut_by_ascii", "a\xC3" "bc", true, 1, 1},
    {"over_a_wide_character", "", true, 1, 1},   // the text goes over "\xE6\x97\xA5" at column 1
};

class Write : public ::testing::TestWithParam<WriteCase> {};

// Screen a is fed byte by byte and screen b through write from the same start. The test compares
// the cursor, the scroll count, every cell's four fields and the plain stream. The ASSERT stops at
// the first differing cell.
TEST_P(Write, LeavesWhatPutLeaves) {
    const WriteCase& c = GetParam();
    std::string text = c.text.empty() ? "ab" : c.text;
    Screen a, b;
    PlainSink sa(&a), sb(&b);
    for (auto* p : {&sa, &sb}) p->fd = -1;
    a.sink = &sa;
    b.sink = &sb;
    for (Screen* s : {&a, &b}) {
        s->utf8 = c.utf8;
        // The wide character goes in before the move back to column 1, so the write starts on top
        // of it.
        if (c.text.empty()) put(*s, "\xE6\x97\xA5");
        s->gotoxy(c.x, c.y);
    }
    put(a, text);
    b.write(text.data(), text.size());
    EXPECT_EQ(b.x, a.x);
    EXPECT_EQ(b.y, a.y);
    EXPECT_EQ(b.scrolled, a.scrolled);
    for (int y = 1; y <= a.rows; ++y)
        for (int x = 1; x <= a.cols; ++x) {
            const Cell &ca = a.cell(x, y), &cb = b.cell(x, y);
            ASSERT_TRUE(ca.ch == cb.ch && ca.bold == cb.bold && ca.wide == cb.wide && ca.tail == cb.tail)
                << "column " << x << ", row " << y;
        }
    sa.finish();
    sb.finish();
    EXPECT_EQ(sb.out, sa.out);
}

INSTANTIATE_TEST_SUITE_P(Screen, Write, ::testing::ValuesIn(write_cases), CaseNamedBy<&WriteCase::name>());

struct GlyphCase {
    const char* name;
    std::string text;
    // utf8_text decides how the screen decodes the bytes; utf8_terminal decides what the sink may
    // send.
    bool utf8_text, utf8_terminal;
    std::string shown;
};

void PrintTo(const GlyphCase& c, std::ostream* os) { *os << c.name; }

const GlyphCase glyph_cases[] = {
    {"utf8_text_on_a_utf8_terminal", "caf\xC3\xA9 \xE6\x97\xA5 e\xCC\x81", true, true,
     "caf\u00e9 \u65e5 e\u0301"},
    {"c1_control_as_replacement", "\xC2\x85", true, true, "\ufffd"},
    {"legacy_bytes_as_code_page_437", "\xE9\x01", false, true, "\u0398\u263a"},
    {"accents_dropped", "caf\xC3\xA9 na\xC3\xAFve \xC3\x85ngstr\xC3\xB6m", true, false,
     "cafe naive Angstrom"},
    {"combining_accent_dropped", "e\xCC\x81", true, false, "e"},
    {"quotes_and_dashes", "\xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x98s\xE2\x80\x99 \xE2\x80\x94 \xE2\x80\x93",
     true, false, "\"q\" 's' - -"},
    {"ellipsis_and_arrow_keep_their_column", "\xE2\x80\xA6\xE2\x86\x92", true, false, ".>"},
    {"others_as_question_marks", "\xCE\x95\xD0\x96", true, false, "??"},
    {"c1_control_in_utf8_text_on_a_byte_terminal", "\xC2\x9B" "2J", true, false, "?2J"},
    {"wide_character_as_two", "\xE6\x97\xA5", true, false, "??"},
    {"fullwidth_letter_folded", "\xEF\xBC\xA1", true, false, "A "},
};

class Glyphs : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(Glyphs, AreWhatTheTerminalCanShow) {
    const GlyphCase& c = GetParam();
    EXPECT_EQ(terminal_glyphs(c.text, c.utf8_text, c.utf8_terminal), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, Glyphs, ::testing::ValuesIn(glyph_cases),
                         CaseNamedBy<&GlyphCase::name>());

// What the terminal sink writes for each byte of legacy text, where its
// cursor already is: the byte's glyph, never a control character. LF, CR
// and BS move the model's cursor and write nothing; BEL rings nothing.
std::string term_bytes(uint8_t c, bool utf8_terminal) {
    // After "a" is written, out is cleared, so only the bytes produced by c itself remain.
    Screen s;
    TermSink sink(&s, -1);
    sink.utf8 = utf8_terminal;
    s.sink = &sink;
    put(s, "a");
    sink.out.clear();
    s.put(c);
    return sink.out;
}

TEST(Sinks, TheTerminalGetsNoControlCharacterOfText) {
    // Checks all 256 byte values on both kinds of terminal; SCOPED_TRACE labels each failure with
    // the byte.
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        std::string utf8 = term_bytes(uint8_t(c), true), bytes = term_bytes(uint8_t(c), false);
        if (c == '\n' || c == '\r' || c == '\b' || c == '\a') {
            EXPECT_EQ(utf8, "");
            EXPECT_EQ(bytes, "");
        } else if (c >= 32 && c < 127) {
            EXPECT_EQ(utf8, std::string(1, char(c)));
            EXPECT_EQ(bytes, utf8);
        } else {
            EXPECT_EQ(utf8, cp437_utf8(uint8_t(c)));
            // On a terminal of another charset: C0, DEL and C1 (which it would
            // take as CSI, OSC ...) are '?', the rest the byte itself.
            EXPECT_EQ(bytes, c >= 160 ? std::string(1, char(c)) : "?");
        }
    }
}

TEST(Sinks, TheBellRingsOnlyWhenAsked) {
    Screen s;
    TermSink sink(&s, -1);
    s.sink = &sink;
    // A bell in text writes no BEL and takes no cell, so 'b' lands at column 2.
    put(s, "a\ab", true);
    EXPECT_EQ(sink.out.find('\a'), std::string::npos);
    EXPECT_EQ(s.cell(2, 1).ch, uint32_t('b')) << "a bell in text takes no cell";
    s.bell();
    EXPECT_EQ(sink.out.back(), '\a');
}

TEST(Widths, RangesCoverEveryCharacterNotOneColumnWide) {
    std::vector<std::array<uint32_t, 3>> ranges;
    // The callback is a captureless lambda, so it converts to a plain function pointer; the vector
    // reaches it through data.
    for_each_width_range(
        [](uint32_t first, uint32_t last, int width, void* data) {
            static_cast<std::vector<std::array<uint32_t, 3>>*>(data)->push_back({first, last, uint32_t(width)});
        },
        &ranges);
    // Code points below 0xA0 are not checked. Each range must start at or after next, so the
    // ranges ascend and never overlap.
    uint32_t next = 0xA0;
    for (auto& [first, last, width] : ranges) {
        ASSERT_GE(first, next) << "ascending, apart";
        ASSERT_LE(first, last);
        // Surrogates are never decoded: no width is asked of them.
        auto surrogate = [](uint32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; };
        for (uint32_t cp = next; cp < first; ++cp)
            ASSERT_TRUE(surrogate(cp) || char_columns(cp) == 1) << std::hex << cp;
        for (uint32_t cp = first; cp <= last; ++cp)
            ASSERT_TRUE(surrogate(cp) || uint32_t(char_columns(cp)) == width) << std::hex << cp;
        next = last + 1;
    }
    for (uint32_t cp = next; cp <= 0x10FFFF; ++cp)
        ASSERT_TRUE((cp >= 0xD800 && cp <= 0xDFFF) || char_columns(cp) == 1) << std::hex << cp;
    // Spot checks: a combining accent is 0 columns, a CJK ideograph 2, and é 1.
    EXPECT_EQ(char_columns(0x0301), 0);
    EXPECT_EQ(char_columns(0x65E5), 2);
    EXPECT_EQ(char_columns(0x00E9), 1);
}

}  // namespace
