// Tests of the parser (word), number conversion and the dictionary.
#include <gtest/gtest.h>

#include <string>

#include "core/dict.h"
#include "core/input.h"
#include "core/outer.h"
#include "core/parser.h"
#include "core/machine.h"
#include "unit/support.h"

namespace {

// PAD holds a counted string: the length byte at PAD and the text from PAD+1, so this reads back
// the last word parsed.
std::string pad_word() { return std::string(reinterpret_cast<char*>(ptr(da::PAD + 1)), ldb(da::PAD)); }

class WordTest : public MachineTest {};

// In "  dup   2swap x" the two leading blanks are skipped and "dup" fills offsets 2 to 4; the
// blank at 5 is consumed, so IN becomes 6. In PAD the text sits at PAD+1 to PAD+3, followed by a
// zero byte and then the delimiter.
TEST_F(WordTest, CutsBlankDelimitedWords) {
    set_line("  dup   2swap x");
    EXPECT_EQ(parse_word(' '), da::PAD);
    EXPECT_EQ(pad_word(), "dup");
    EXPECT_EQ(ldb(da::PAD + 4), 0) << "a zero byte follows the word";
    EXPECT_EQ(ldb(da::PAD + 5), ' ') << "then the delimiter";
    EXPECT_EQ(ld(da::IN), 6) << "the delimiter is consumed";
    parse_word(' ');
    EXPECT_EQ(pad_word(), "2swap");
    parse_word(' ');
    EXPECT_EQ(pad_word(), "x");
}

// With no delimiter after the word, IN still moves one past the line end (3 + 1 = 4), while
// tib_len keeps the line's length.
TEST_F(WordTest, AWordAtTheEndOfTheLineIsComplete) {
    set_line("dup");
    parse_word(' ');
    EXPECT_EQ(pad_word(), "dup");
    EXPECT_EQ(ld(da::IN), 4);
    EXPECT_EQ(vm().tib_len, 3);
}

// Only blank delimiters skip leading blanks: the '"' parse keeps the first blank, and the ')'
// parse starts just after the quote.
TEST_F(WordTest, OtherDelimitersKeepInnerBlanks) {
    set_line(" hello, world\" rest");
    parse_word('"');
    EXPECT_EQ(pad_word(), " hello, world");
    parse_word(')');
    EXPECT_EQ(pad_word(), " rest") << "a missing delimiter ends the text at the line end";
}

// A 200-character word is cut to a count of 125. The zero byte lands at PAD+126 and the blank at
// PAD+127, and the byte at HERE_HERE stays zero.
TEST_F(WordTest, LongWordsAreCutToWhatPadHolds) {
    std::string w(200, 'q');
    set_line(w + " next");
    parse_word(' ');
    EXPECT_EQ(ldb(da::PAD), 125);
    EXPECT_EQ(ldb(da::PAD + 126), 0);
    EXPECT_EQ(ldb(da::PAD + 127), ' ');
    EXPECT_EQ(ldb(da::HERE_HERE), 0) << "nothing written past pad";
    parse_word(' ');
    EXPECT_EQ(pad_word(), "next") << "the rest of the long word was consumed";
}

// A line of blanks and an IN outside the line both make parse_word return 0. QUIT is cleared
// between the two calls so the second starts fresh.
TEST_F(WordTest, UsedUpLineAsksForARefill) {
    set_line("   ");
    EXPECT_EQ(parse_word(' '), 0u) << "the test refill has no more lines and raises QUIT";
    vm().QUIT = 0;
    set_line("a");
    st(da::IN, -5);   // a script moved the parser outside the line
    EXPECT_EQ(parse_word(' '), 0u);
}

// value is checked only when ok is true; a refused text is checked by its ABORT flag and message
// instead.
struct NumberCase {
    int base;
    const char* text;
    bool ok;
    int32_t value;
};

// Lets a failing case show its text and base instead of raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.text << " in base " << c.base; }

// Conversion stops at the first non-digit ("12abc" gives 12) and wraps modulo 2^32 ("4294967297"
// gives 1). Base 10 refuses "00", "+0" and "-0", but base 16 accepts "0". A minus inside the text
// still negates ("f-f" gives -255), and base 0 refuses even "0".
const NumberCase number_cases[] = {
    {10, "12", true, 12},           {10, "-5", true, -5},
    {10, "+7", true, 7},            {10, "12abc", true, 12},
    {10, "4294967297", true, 1},    {10, "2147483648", true, INT32_MIN},
    {10, "00", false, 0},           {10, "+0", false, 0},
    {10, "-0", false, 0},           {10, "x", false, 0},
    {16, "ff", true, 255},          {16, "FF", true, 255},
    {16, "-ff", true, -255},        {16, "f-f", true, -255},
    {16, "g", false, 0},            {16, ":", true, 3},
    {16, "0", true, 0},             {16, "ffffffff", true, -1},
    {2, "101", true, 5},            {2, "12", false, 0},
    {8, "17", true, 15},            {8, "8", false, 0},
    {1, "0", true, 0},              {1, "1", false, 0},
    {0, "0", false, 0},             {36, "z", true, 35},
};

using NumberTest = MachineCaseTest<NumberCase>;

TEST_P(NumberTest, Converts) {
    const NumberCase& c = GetParam();
    st(da::BASE, c.base);
    set_line(c.text);
    parse_word(' ');
    // The 12345 start value means a successful call that leaves v unwritten fails the value check.
    int32_t v = 12345;
    EXPECT_EQ(convert_number(da::PAD, &v), c.ok) << c.text;
    if (c.ok) {
        EXPECT_EQ(v, c.value) << c.text;
    }
    std::string out = take_output();
    if (!c.ok) {
        EXPECT_EQ(vm().ABORT, 1);
        // Base 10 reports a refusal as "? " and every other base as "Digit out of range.", each
        // with a line end.
        EXPECT_NE(out.find(c.base == 10 ? "? \n" : "Digit out of range.\n"), std::string::npos) << out;
    }
}

// Names each case from its base and text, such as base16 plus the case_name of "ff".
INSTANTIATE_TEST_SUITE_P(Cases, NumberTest, ::testing::ValuesIn(number_cases),
                         [](const auto& p) {
                             return "base" + std::to_string(p.param.base) + "_" +
                                    case_name(p.param.text);
                         });

class DictTest : public MachineTest {};

TEST_F(DictTest, FindsWordsNewestFirstAndRespectsSmudge) {
    interpret("' depth");
    Addr entry = Addr(popsp());
    ASSERT_TRUE(is_entry(entry));
    int16_t flag;
    // A flag of 1 comes back for depth, and a prefix or a different case of the name is not a
    // match.
    EXPECT_EQ(find_entry("depth", 5, &flag), entry);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(find_entry("Name0", 5, &flag), 0u) << "the root is never examined";
    EXPECT_EQ(find_entry("dept", 4, &flag), 0u);
    EXPECT_EQ(find_entry("DEPTH", 5, &flag), 0u) << "case matters";

    // smudge toggles the entry's hiding, so applying it twice makes depth findable again.
    pushsp(int32_t(entry));
    interpret("smudge");
    EXPECT_EQ(find_entry("depth", 5, &flag), 0u);
    pushsp(int32_t(entry));
    interpret("smudge");
    EXPECT_EQ(find_entry("depth", 5, &flag), entry);
}

TEST_F(DictTest, MinusFindPushesEntryAndFlagOrAddressAndZero) {
    set_line("depth");
    parse_word(' ');
    pushsp(int32_t(da::PAD));
    // On success the flag sits on top with the entry below it. On failure the word's address stays
    // below a 0.
    minus_find();
    EXPECT_EQ(popsp(), 1);
    int16_t flag;
    EXPECT_EQ(Addr(popsp()), find_entry("depth", 5, &flag));
    set_line("nosuchword");
    parse_word(' ');
    pushsp(int32_t(da::PAD));
    minus_find();
    EXPECT_EQ(popsp(), 0);
    EXPECT_EQ(Addr(popsp()), da::PAD);
    take_output();
}

TEST_F(DictTest, CreateLinksANewEntryAndReportsRedefinitions) {
    Addr before = vm().DP;
    uint32_t free_before = heap_free_bytes();
    set_line("depth");
    parse_word(' ');
    Create();
    // Redefining depth prints a notice without a line end.
    EXPECT_EQ(take_output(), "depth: Word redefined...") << "the line end shows with the next text";
    EXPECT_EQ(Addr(ld(vm().DP + LFA)), before);
    EXPECT_EQ(ld(vm().DP + CFA), int32_t(C_do_variable));
    EXPECT_EQ(nf_smudge(entry_nfa(vm().DP)), -1);
    int16_t flag;
    EXPECT_EQ(find_entry("depth", 5, &flag), vm().DP) << "a smudge of -1 is still found";
    // forget_word returns both DP and the heap's free byte count to their values before Create.
    forget_word(vm().DP);
    EXPECT_EQ(vm().DP, before);
    EXPECT_EQ(heap_free_bytes(), free_before) << "forget gives every block back";
}

TEST_F(DictTest, ForgetStopsAtFence) {
    set_line("mine");
    parse_word(' ');
    Create();
    // Forgetting drop hits the fence and prints a refusal, but the newer entry mine is gone
    // afterwards while fence and depth remain.
    interpret("forget drop");
    std::string out = take_output();
    EXPECT_NE(out.find("Cannot forget fence!!\n"), std::string::npos) << out;
    int16_t flag;
    EXPECT_EQ(find_entry("mine", 4, &flag), 0u);
    EXPECT_NE(find_entry("fence", 5, &flag), 0u);
    EXPECT_NE(find_entry("depth", 5, &flag), 0u);
}

}  // namespace
