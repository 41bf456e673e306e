// Tests of the console model and its plain teletype rendering.
#include <gtest/gtest.h>

#include <string>

#include "platform/plain_sink.h"
#include "platform/screen.h"
#include "platform/term_sink.h"
#include "unit/support.h"

namespace {

void put(Screen& s, const std::string& text, bool tty = false) {
    for (char c : text) tty ? s.tty_put(uint8_t(c)) : s.put(uint8_t(c));
}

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
    void (*script)(Screen&);
    std::string expected;
};

void PrintTo(const PlainCase& c, std::ostream* os) { *os << c.name; }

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
    GetParam().script(s);
    sink.finish();
    EXPECT_EQ(sink.out, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlainSinkTest, ::testing::ValuesIn(plain_cases),
                         CaseNamedBy<&PlainCase::name>());

// What the terminal sink writes for each byte of text, at a position it
// has just moved to: the byte's glyph, never a control character. LF, CR
// and BS move the model's cursor and write nothing; BEL rings nothing.
std::string term_bytes(uint8_t c, bool utf8) {
    Screen s;
    TermSink sink(&s, -1);
    sink.utf8 = utf8;
    s.sink = &sink;
    put(s, "a");
    sink.out.clear();
    s.put(c);
    return sink.out;
}

TEST(TermSink, WritesNoControlCharacterOfText) {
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

TEST(TermSink, RingsTheBellOnlyWhenAsked) {
    Screen s;
    TermSink sink(&s, -1);
    s.sink = &sink;
    put(s, "a\ab", true);
    EXPECT_EQ(sink.out.find('\a'), std::string::npos);
    EXPECT_EQ(s.at(2, 1), 'b') << "a bell in text takes no cell";
    s.bell();
    EXPECT_EQ(sink.out.back(), '\a');
}

}  // namespace
