// Tests of the console words and the layout writers, read off the screen
// model: wrap rules, centring, highlighting, cursor limits, output vectors.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/codes.h"
#include "core/start.h"
#include "core/machine.h"
#include "platform/console.h"
#include "platform/screen.h"
#include "unit/support.h"

namespace {

// A free stretch of the heap to hold texts (reads need no block).
constexpr Addr TEXT = da::HEAP_START + 0x200000;

Screen& screen() { return console_screen(); }

// Row y of the screen without its trailing blanks: its bytes, or, with
// UTF-8 text, its characters in UTF-8 (the second half of a wide one left out).
std::string row(int y) {
    std::string s;
    for (int x = 1; x <= screen().cols; ++x) {
        const Cell& c = screen().cell(x, y);
        if (!screen().utf8)
            s += char(c.ch);
        else if (!c.tail)
            utf8_append(s, c.ch);
    }
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

// Clears the screen, sets the margins and runs `word` on text.
void lay_out(const std::string& text, int right, int left, const char* word = "display") {
    arena_put_cstr(TEXT, text.c_str(), uint32_t(text.size()) + 1);
    st(da::RIGHT_MARGIN, right);
    st(da::LEFT_MARGIN, left);
    interpret("cls " + std::to_string(TEXT) + " " + word);
}

struct WrapCase {
    const char* name;
    std::string text;
    int right, left;
    std::vector<std::string> rows;   // rows 1.. from the top
    int x, y;                        // the cursor afterwards
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

const std::string a75 = std::string(75, 'a');

const WrapCase wrap_cases[] = {
    {"margin_10", "alpha beta gamma delta", 10, 1, {"alpha beta", "gamma", "delta"}, 6, 3},
    {"margin_11", "alpha beta gamma delta", 11, 1, {"alpha beta", "gamma delta"}, 12, 2},
    {"line_keeps_margin_plus_one_before_a_blank", "alpha betas gamma", 10, 1,
     {"alpha betas", "gamma"}, 6, 2},
    {"second_blank_starts_the_next_line", "alpha betas  gamma", 10, 1,
     {"alpha betas", " gamma"}, 7, 2},
    {"continuation_lines_start_at_left_margin", "alpha beta gamma delta", 10, 5,
     {"alpha beta", "    gamma", "    delta"}, 10, 3},
    {"text_as_wide_as_the_margins_is_not_moved", "alpha beta", 11, 1, {"alpha beta"}, 11, 1},
    {"word_longer_than_the_line_breaks_hard", "abcdefghijklmno", 5, 1,
     {"abcde", "fghij", "klmno"}, 6, 3},
    {"break_blank_at_the_end_ends_the_text", "abcde ", 5, 1, {"abcde"}, 1, 2},
    {"right_margin_below_left_margin", "ab cd ef", 3, 6, {"ab", "     cd", "     ef"}, 8, 3},
    {"right_margin_below_one_breaks_after_each_character", "ab cd", -5, 1,
     {"ab", "c", "d"}, 2, 3},
    {"right_margin_beyond_the_console", "alpha beta", 300, 1, {"alpha beta"}, 11, 1},
    {"line_feed_inside_moves_down_in_its_column", "ab\ncd", 80, 1, {"ab", "  cd"}, 5, 2},
    {"79_characters_unbroken", std::string(79, 'x'), 80, 1,
     {std::string(79, 'x')}, 80, 1},
    {"80_characters_one_line", std::string(80, 'x'), 80, 1,
     {std::string(80, 'x')}, 1, 2},
    {"81_characters_break_at_the_last_blank", a75 + " bbbbb", 80, 1,
     {a75, "bbbbb"}, 6, 2},
};

using Wrap = MachineCaseTest<WrapCase>;

TEST_P(Wrap, BreaksLikeTheWrappingWriter) {
    const WrapCase& c = GetParam();
    lay_out(c.text, c.right, c.left);
    for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(row(int(i) + 1), c.rows[i]) << "row " << i + 1;
    EXPECT_EQ(row(int(c.rows.size()) + 1), "");
    EXPECT_EQ(screen().x, c.x);
    EXPECT_EQ(screen().y, c.y);
    EXPECT_EQ(vm().SP, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Wrap, ::testing::ValuesIn(wrap_cases),
                         CaseNamedBy<&WrapCase::name>());

// The same cases through the highlighting writer: the same lines, and a
// move after the last one as after every other.
TEST_P(Wrap, HighlightingBreaksAtTheSamePlaces) {
    const WrapCase& c = GetParam();
    std::strcpy(search_string(), "zz");
    st(vect_addr(display_vect), C_highlight_display);
    lay_out(c.text, c.right, c.left);
    for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(row(int(i) + 1), c.rows[i]) << "row " << i + 1;
    if (c.y == int(c.rows.size())) {   // the wrapping writer stayed on the last line
        EXPECT_EQ(screen().x, c.left < 1 ? 1 : c.left);
        EXPECT_EQ(screen().y, c.y + 1);
    }
}

// ASCII text comes out the same when the application's text is UTF-8.
TEST_P(Wrap, Utf8TextBreaksAsciiTheSameWay) {
    const WrapCase& c = GetParam();
    interpret(": utf8_text ;");
    lay_out(c.text, c.right, c.left);
    for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(row(int(i) + 1), c.rows[i]) << "row " << i + 1;
    EXPECT_EQ(screen().x, c.x);
    EXPECT_EQ(screen().y, c.y);
}

// UTF-8 text is measured in columns: wide characters take two, combining
// marks none, and no character is ever split.
const std::string nihongo = "\u65e5\u672c\u8a9e";   // three wide characters

const WrapCase utf8_wrap_cases[] = {
    {"wide_characters_fill_the_line_by_columns", nihongo + " " + nihongo + " " + nihongo, 14, 1,
     {nihongo + " " + nihongo, nihongo}, 7, 2},
    {"a_wide_word_longer_than_the_line_breaks_between_characters", nihongo + nihongo, 5, 1,
     {"\u65e5\u672c", "\u8a9e\u65e5", "\u672c\u8a9e"}, 5, 3},
    {"a_combining_mark_stays_with_its_letter", "abcde\u0301f", 5, 1, {"abcde", "f"}, 2, 2},
    {"accented_text_counts_one_column_a_letter", "caf\u00e9 caf\u00e9 caf\u00e9", 9, 1,
     {"caf\u00e9 caf\u00e9", "caf\u00e9"}, 5, 2},
    {"text_as_wide_as_the_margins_is_not_moved", nihongo, 7, 1, {nihongo}, 7, 1},
};

using Utf8Wrap = MachineCaseTest<WrapCase>;

TEST_P(Utf8Wrap, BreaksByColumns) {
    const WrapCase& c = GetParam();
    interpret(": utf8_text ;");
    lay_out(c.text, c.right, c.left);
    for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(row(int(i) + 1), c.rows[i]) << "row " << i + 1;
    EXPECT_EQ(row(int(c.rows.size()) + 1), "");
    EXPECT_EQ(screen().x, c.x);
    EXPECT_EQ(screen().y, c.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Wrap, ::testing::ValuesIn(utf8_wrap_cases),
                         CaseNamedBy<&WrapCase::name>());

class Layout : public MachineTest {
protected:
    // The columns of row y written in high intensity.
    std::string bold_cols(int y) {
        std::string s;
        for (int x = 1; x <= screen().cols; ++x)
            if (screen().cell(x, y).bold) s += std::to_string(x) + " ";
        return s;
    }
    void highlight(const char* pattern, const std::string& text, int right = 80) {
        std::strcpy(search_string(), pattern);
        st(vect_addr(display_vect), C_highlight_display);
        lay_out(text, right, 1);
    }
};

TEST_F(Layout, HighlightingMarksEveryOccurrenceInBold) {
    highlight("beta", "alpha beta gamma beta");
    EXPECT_EQ(row(1), "alpha beta gamma beta");
    EXPECT_EQ(bold_cols(1), "7 8 9 10 18 19 20 21 ");
    EXPECT_FALSE(screen().bold) << "low intensity after the last occurrence";
    EXPECT_EQ(screen().x, 1);
    EXPECT_EQ(screen().y, 2);
}

TEST_F(Layout, HighlightingLeavesAnOccurrenceSplitByABreakUnmarked) {
    highlight("ab cd", "xx ab cd", 5);
    EXPECT_EQ(row(1), "xx ab");
    EXPECT_EQ(row(2), "cd");
    EXPECT_EQ(bold_cols(1) + bold_cols(2), "");
}

TEST_F(Layout, AnEmptySearchStringMarksNothing) {
    highlight("", "alpha beta");
    EXPECT_EQ(row(1), "alpha beta");
    EXPECT_EQ(bold_cols(1), "");
    EXPECT_EQ(screen().y, 2);
}

TEST_F(Layout, CentringUsesTheWidthBetweenTheMargins) {
    struct { const char* text; int right, left, col; } cases[] = {
        {"Quarterly report\n", 80, 1, 31},   // 17 characters: (79 - 17) / 2
        {"abcd", 80, 1, 37},
        {"abcd", 40, 20, 8},                 // counted from the window's edge
    };
    for (auto& c : cases) {
        lay_out(std::string("\n\n") + "", 80, 1);
        interpret("1 3 gotoxy");
        arena_put_cstr(TEXT, c.text, 64);
        st(da::RIGHT_MARGIN, c.right);
        st(da::LEFT_MARGIN, c.left);
        interpret(std::to_string(TEXT) + " center");
        std::string r = row(3);
        EXPECT_EQ(r.find_first_not_of(' ') + 1, size_t(c.col)) << c.text;
        EXPECT_EQ(screen().x, 1);
        EXPECT_EQ(screen().y, 4) << "column 1 of the row below the starting row";
    }
}

TEST_F(Layout, Utf8TextLastsWhileItsWordExists) {
    interpret(": utf8_text ;");
    EXPECT_TRUE(console_utf8());
    interpret("forget utf8_text");
    EXPECT_FALSE(console_utf8());
    interpret("variable utf8_text");
    EXPECT_TRUE(console_utf8()) << "a word of any kind";
}

TEST_F(Layout, CentringUtf8TextCountsItsColumns) {
    interpret(": utf8_text ;");
    lay_out("", 80, 1);
    interpret("1 3 gotoxy");
    arena_put_cstr(TEXT, nihongo.c_str(), 16);
    interpret(std::to_string(TEXT) + " center");
    EXPECT_EQ(row(3), std::string(35, ' ') + nihongo) << "(79 - 6) / 2 = 36";
}

TEST_F(Layout, HighlightingMarksUtf8OnlyWhereACharacterStarts) {
    interpret(": utf8_text ;");
    highlight("\u672c", "a" + nihongo);          // the second character, columns 4 and 5
    EXPECT_EQ(bold_cols(1), "4 5 ");
    highlight("\xA5", nihongo);                 // the last byte of the first character
    EXPECT_EQ(row(1), nihongo);
    EXPECT_EQ(bold_cols(1), "");
}

TEST_F(Layout, CentringATextThatDoesNotFitStartsAtTheCursor) {
    lay_out("", 80, 1);
    interpret("2 2 gotoxy");
    std::string text(78, 'c');
    arena_put_cstr(TEXT, text.c_str(), 80);
    interpret(std::to_string(TEXT) + " center");
    EXPECT_EQ(row(2), " " + text);
}

struct CursorCase {
    const char* input;
    int x, y;
};

TEST_F(Layout, GotoxyAndNextLineKeepTheirLimits) {
    const CursorCase cases[] = {
        {"100 5 gotoxy", 79, 5},   // 79, not 80
        {"10 40 gotoxy", 10, 25},
        {"0 5 gotoxy", 3, 3},      // outside the window: the cursor stays
        {"3 -1 gotoxy", 3, 3},
        {"65546 5 gotoxy", 10, 5},  // the low 16 bits
        {"next_line", 1, 4},
        {"7 25 gotoxy next_line", 7, 25},
    };
    for (auto& c : cases) {
        interpret("3 3 gotoxy " + std::string(c.input));
        EXPECT_EQ(screen().x, c.x) << c.input;
        EXPECT_EQ(screen().y, c.y) << c.input;
        EXPECT_EQ(vm().SP, 0) << c.input;
    }
}

TEST_F(Layout, BoldOnWritesInHighIntensity) {
    interpret("cls bold_on 1 2 3 bold_off");
    EXPECT_EQ(vm().SP, 3) << "bold_on and bold_off leave the stack alone";
    arena_put_cstr(TEXT, "ab", 3);
    interpret("bold_on " + std::to_string(TEXT) + " 2 type bold_off " + std::to_string(TEXT) +
              " 1 type");
    EXPECT_EQ(row(1), "aba");
    EXPECT_EQ(bold_cols(1), "1 2 ");
}

TEST_F(Layout, VerbatimWithoutADocumentOnlySaysSo) {
    interpret("pad verbatim 5");
    out_putc('|');   // brings out the line end the plain rendering holds back
    EXPECT_EQ(take_output(), "No document is open\n|");
    EXPECT_EQ(vm().SP, 1);
}

}  // namespace
