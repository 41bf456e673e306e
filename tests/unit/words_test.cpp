// Tests of the primitive words: arithmetic and its wrap and division rules,
// stack words, memory words and their arena bounds, pictured numbers, and
// the string words on zero-terminated and counted strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/codes.h"
#include "core/input.h"
#include "core/outer.h"
#include "core/parser.h"
#include "core/machine.h"
#include "platform/console.h"
#include "unit/support.h"
#include "words/words.h"

namespace {

// Interprets a line on an empty stack, then shows the stack with ".s".
// A mark written last brings out line ends the plain rendering holds back.
std::string stack_after(const std::string& text) {
    // The stack is emptied first so that ".s" lists only what the phrase itself left; ".s" lists
    // the top of the stack first, so "1 2 swap" shows as "1 2 ".
    vm().SP = 0;
    // Cleared so that a test can read ABORT afterwards and know that this phrase, not an earlier
    // one, abandoned the line.
    vm().ABORT = 0;
    // Drops pending output so the returned text holds only this phrase's output.
    take_output();
    interpret(text + " .s");
    out_putc('|');
    std::string out = take_output();
    // Only the mark is removed, so the result keeps the line ends ".s" wrote, as in "Stack
    // Empty\n\n".
    out.pop_back();
    return out;
}

// An out-of-range access abandons the rest of the line, ".s" included, so no stack listing follows
// this text.
const char* const kOutOfRange = "Address out of range\nAborted\n\n";
// What ".s" prints when nothing is left on the stack.
const char* const kEmpty = "Stack Empty\n\n";

// One row of a table: a phrase and the exact text it must produce.
struct Case {
    const char* input;
    const char* output;   // what the words print, then what ".s" shows
};

// Lets gtest show a failing case as its phrase.
void PrintTo(const Case& c, std::ostream* os) { *os << c.input; }

using ByInput = CaseNamedBy<&Case::input>;

// Fixture for the tests that are not driven by a case table.
class WordsTest : public MachineTest {};

using Words = MachineCaseTest<Case>;

// Each row is interpreted on its own through stack_after, and the phrase is streamed so a failure
// names it.
TEST_P(Words, LeaveTheirResults) {
    EXPECT_EQ(stack_after(GetParam().input), GetParam().output) << GetParam().input;
}

// ---- arithmetic, comparison, logic ---------------------------------------------------

const Case arithmetic[] = {
    {"-7 2 /", "-3 "},
    {"-7 2 mod", "-1 "},
    {"7 -2 /", "-3 "},
    {"7 -2 mod", "1 "},
    {"7 2 /mod", "3 1 "},
    {"-7 2 /mod", "-3 -1 "},
    {"7 3 2 */mod", "1 10 "},
    {"7 3 2 */", "10 "},
    {"65536 65536 2 */", "0 "},
    {"65536 65536 *", "0 "},
    {"65536 65536 um*", "0 0 "},
    {"-1 2 um*", "0 -2 "},
    {"2147483647 1 +", "-2147483648 "},
    {"-2147483648 1 -", "2147483647 "},
    {"2147483647 1+ -2147483648 1- 2147483646 2+ -2147483647 2-",
     "2147483647 -2147483648 2147483647 -2147483648 "},
    {"-3 2/ 3 2/", "1 -1 "},
    {"-70000 abs 5 abs", "5 70000 "},
    {"-2147483648 abs -2147483648 negate 5 negate", "-5 -2147483648 -2147483648 "},
    {"-2147483648 -1 / -2147483648 -1 mod", "0 -2147483648 "},
    {"-2147483648 -1 /mod", "-2147483648 0 "},
    {"3 -5 max -3 5 min", "-3 3 "},
    {"1 2 < 2 1 < 2 2 <", "0 0 1 "},
    {"1 2 > 2 1 > 2 2 =", "1 1 0 "},
    {"-1 1 u< -1 1 < -1 1 u> 1 -1 u<", "1 1 1 0 "},
    {"-5 0< 0 0< 5 0> 0 0> 5 0= 0 0=", "1 0 0 1 0 1 "},
    {"12 10 and 12 10 or 12 10 xor", "6 14 8 "},
    {"1 not 0 not", "-1 -2 "},
    {"5 0 7 0 d+", "0 12 "},
    {"5 99 7 99 d-", "0 -2 "},
    {"1 9 2 9 d< 2 0 1 0 d< -1 0 1 0 d<", "1 0 1 "},
    {"9 123 dnegate", "0 -9 "},
    {"7 0 -2 um/mod", "3 1 "},
    {"-1 0 16 um/mod", "268435455 15 "},
    {"hex base @ decimal base @ binary base @ decimal", "2 10 16 "},
};
// Each row becomes its own test, named from its input. Division truncates toward zero: -7 2 gives
// quotient -3 and remainder -1, since -3*2 + -1 = -7. Products wrap: 65536*65536 leaves 0.
// -2147483648 -1 / leaves -2147483648 and mod leaves 0.
INSTANTIATE_TEST_SUITE_P(Arithmetic, Words, ::testing::ValuesIn(arithmetic), ByInput());

// Every dividing word reports a zero divisor the same way and goes on.
const Case zero_divisors[] = {
    {"1 5 0 / 9", "Divide by zero!\n9 1 "},
    {"1 5 0 mod 9", "Divide by zero!\n9 1 "},
    {"1 5 0 /mod 9", "Divide by zero!\n9 1 "},
    {"1 5 6 0 */ 9", "Divide by zero!\n9 1 "},
    {"1 5 6 0 */mod 9", "Divide by zero!\n9 1 "},
    {"1 5 0 0 um/mod 9", "Divide by zero!\n9 1 "},
};
// Each row shows the 1 below the operands surviving and the operands gone, and the trailing 9
// still being interpreted after the message.
INSTANTIATE_TEST_SUITE_P(ZeroDivisor, Words, ::testing::ValuesIn(zero_divisors), ByInput());

// ABORT_FLAG is set while ABORT stays 0, so the line goes on; an out-of-range address, by
// contrast, sets ABORT.
TEST_F(WordsTest, ADivisionByZeroRaisesAbortFlagWithoutAborting) {
    // Reset so that the 1 read afterwards comes from this phrase.
    vm().ABORT_FLAG = 0;
    stack_after("5 0 /");
    EXPECT_EQ(vm().ABORT_FLAG, 1);
    EXPECT_EQ(vm().ABORT, 0);
}

// ---- stack words -------------------------------------------------------------------------

const Case stack_words[] = {
    {"1 2 swap", "1 2 "},
    {"5 swap", "P Stack: not enough entries.\n5 "},
    {"1 2 over", "1 2 1 "},
    {"1 2 3 rot", "1 3 2 "},
    {"1 2 3 -rot", "2 1 3 "},
    {"1 2 2dup", "2 1 2 1 "},
    {"7 dup", "7 7 "},
    {"7 ?dup", "7 7 "},
    {"0 ?dup", "0 "},
    {"1 2 pick", "2 1 "},
    {"1 2 3 0 roll", "3 2 1 "},
    {"1 2 3 1 roll", "2 3 1 "},
    {"1 2 3 2 roll", "1 3 2 "},
    {"1 2 3 -4 roll", "3 2 1 "},
    {"1 2 3 3 roll", "P Stack underflow.\n3 2 1 "},
};
INSTANTIATE_TEST_SUITE_P(Stack, Words, ::testing::ValuesIn(stack_words), ByInput());

TEST_F(WordsTest, DupAndQueryDupOnAnEmptyStackReportAndPushNothing) {
    // Underflow is reported and nothing is pushed, so the listing that follows is the empty one.
    EXPECT_EQ(stack_after("dup"), std::string("P Stack underflow.\n") + kEmpty);
    EXPECT_EQ(stack_after("?dup"), std::string("P Stack underflow.\n") + kEmpty);
}

// A marker on the return stack must survive both a successful and a failing roll, with RS back at
// one entry.
TEST_F(WordsTest, RollLeavesTheReturnStackAlone) {
    pushrs(42);
    // The 1, four entries below the count, moves to the top: the stack becomes 2 3 4 5 1, listed
    // top first as "1 5 4 3 2".
    EXPECT_EQ(stack_after("1 2 3 4 5 4 roll"), "1 5 4 3 2 ");
    // A depth of 40 with three entries underflows and leaves 1 2 3 as they were.
    EXPECT_EQ(stack_after("1 2 3 40 roll"), "P Stack underflow.\n3 2 1 ");
    ASSERT_EQ(vm().RS, 1);
    EXPECT_EQ(poprs(), 42);
}

// Pushes the cells 0 to 62 and then the count 62, and rolls the deepest cell, 0, to the top.
TEST_F(WordsTest, RollReachesTheBottomOfAFullStack) {
    std::string cells;
    for (int i = 0; i < 63; ++i) cells += std::to_string(i) + " ";
    vm().SP = 0;
    interpret(cells + "62 roll");
    // The count is consumed, so 63 entries remain.
    ASSERT_EQ(vm().SP, 63);
    // Index 0 is the top: 0 has risen, 62 sits below it and 1 is now the bottom.
    EXPECT_EQ(ps_peek(0), 0);
    EXPECT_EQ(ps_peek(1), 62);
    EXPECT_EQ(ps_peek(62), 1);
    // Discards whatever output the phrase left, so it does not reach a later test.
    take_output();
}

// ---- memory words ----------------------------------------------------------------------

constexpr Addr kFree = 100000;   // heap bytes no test machine uses

// c@ sign-extends, so the byte 200 reads back as -56. "42 3 100000 fill" sets three bytes to 42,
// and the cell reads 42 + 42*256 + 42*65536 = 2763306, little-endian. "298 1 ... fill" stores only
// the low byte, 42. "base @ 16 @" shows that base lives at address 16. Ascending cmove from 100000
// to 100001 spreads the 1 into bytes 1 1 1 = 65793, while cmove> gives 1 1 2 = 131329.
const Case memory_words[] = {
    {"200 100000 c! 100000 c@", "-56 "},
    {"200 100000 c! 100000 count", "-56 100001 "},
    {"-1 100000 ! 100000 @", "-1 "},
    {"5 100000 ! 3 100000 +! 100000 @", "8 "},
    {"2147483647 100000 ! 1 100000 +! 100000 @", "-2147483648 "},
    {"42 3 100000 fill 100000 @", "2763306 "},
    {"42 0 100000 fill 42 -5 100000 fill 100000 @", "0 "},
    {"298 1 100000 fill 100000 c@", "42 "},
    {"base @ 16 @", "10 10 "},
    // ascending cmove repeats the first byte; cmove> copies as through a buffer
    {"1 100000 c! 2 100001 c! 3 100002 c! 100000 100001 2 cmove 100000 @", "65793 "},
    {"1 100000 c! 2 100001 c! 3 100002 c! 100000 100001 2 cmove> 100000 @", "131329 "},
    {"1 100000 c! 2 100001 c! 100001 100000 2 cmove 100000 @", "2 "},
    {"0 0 0 cmove 0 0 65536 cmove> 7", "7 "},
    {"16777212 @ 16777215 c@", "0 0 "},
};
INSTANTIATE_TEST_SUITE_P(Memory, Words, ::testing::ValuesIn(memory_words), ByInput());

// No address or count can reach outside the arena or into its null region.
const char* const outside_the_arena[] = {
    "0 @", "15 @", "16777213 @", "-1 @", "5 0 !", "5 16777213 !", "5 -4 +!", "0 c@",
    "16777216 c@", "7 -1 c!", "0 count", "16777216 count", "0 100000 5 cmove",
    "100000 16777214 5 cmove", "16777000 100000 -1 cmove", "100000 16777000 -1 cmove>",
    "65 32767 16777200 fill", "65 5 0 fill", "16777200 32767 type", "0 5 type",
    "16777214 ?", "0 ?", "16777200 17 dump", "16777215 1 dump", "0 1 dump",
};

// The padding past the arena is filled with 0x5A so that any stray write would show when it is
// checked afterwards.
TEST_F(WordsTest, AddressesOutsideTheArenaAreRefused) {
    std::memset(arena_base() + ARENA_SIZE, 0x5A, ARENA_PAD);
    for (const char* phrase : outside_the_arena) {
        // Every phrase must print exactly the out-of-range text and set ABORT.
        EXPECT_EQ(stack_after(phrase), kOutOfRange)
            << phrase;
        EXPECT_EQ(vm().ABORT, 1) << phrase;
    }
    // The padding is unchanged, so no refused word wrote past the arena.
    for (uint32_t i = 0; i < ARENA_PAD; ++i) ASSERT_EQ(arena_base()[ARENA_SIZE + i], 0x5A);
    // Address 0, in the null region, is still zero.
    EXPECT_EQ(ld(0), 0);
}

TEST_F(WordsTest, CountsThatAreZeroOrNegativeTouchNothing) {
    // Only "0 0 dump" prints anything, its header line after a newline. A count of 65535 at
    // address 0 is not refused and also prints nothing.
    EXPECT_EQ(stack_after("0 0 type 0 -5 type 0 65535 type 0 0 0 fill 0 -1 0 fill 0 0 dump 7"),
              "\nAddress   00 01 02 03 04 05 06 07  08 09 0a 0b 0c 0d 0e 0f  ********  ********\n7 ");
}

// ---- characters ----------------------------------------------------------------------

TEST_F(WordsTest, CharacterWordsWriteToStandardOutput) {
    // 321 emit prints 'A' like 65 emit, since only the low byte is written. Space plus 2 spaces
    // gives three blanks, and 0 or -5 spaces give none.
    EXPECT_EQ(stack_after("65 emit 321 emit cr space 2 spaces 0 spaces -5 spaces 66 emit"),
              "AA\n   B" + std::string(kEmpty));
}

TEST_F(WordsTest, SpacesIsHeldToWhatASixteenBitCounterCounts) {
    // Each count above 32767 prints exactly 32767 blanks.
    std::string out = stack_after("100000 spaces 2147483647 spaces");
    // Cuts off the stack listing so that only blanks are counted.
    out.erase(out.find("Stack Empty"));
    EXPECT_EQ(std::count(out.begin(), out.end(), ' '), 2 * 32767);
}

TEST_F(WordsTest, TypeWritesTheTextThroughItsVector) {
    arena_put_cstr(kFree, "hello, world", 32);
    // A negative count prints nothing, so only "hello" appears.
    EXPECT_EQ(stack_after("100000 5 type 100007 -3 type"), std::string("hello") + kEmpty);
    // After this, type runs ".", which prints the count, 5, and leaves the address for ".s".
    st(vect_addr(type_vect), C_dot);   // a script may point type elsewhere
    EXPECT_EQ(stack_after("100000 5 type"), "5 100000 ");
}

// ---- pictured numbers and printers ---------------------------------------------------

const Case formats[] = {
    {"0 0 <# #s #> type", "0Stack Empty\n\n"},
    {"-255 0 <# #s 0 sign #> type", "-255Stack Empty\n\n"},
    {"-255 255 hex . 0 <# #s 0 sign #> type decimal", "ff -FFStack Empty\n\n"},
    {"-2147483648 0 <# #s 0 sign #> type", "-2147483648Stack Empty\n\n"},
    {"5 0 <# #s 0 sign #> type", "5Stack Empty\n\n"},
    {"1234 0 <# # # 46 hold #s #> type", "12.34Stack Empty\n\n"},
    {"35 36 base ! 0 <# #s #> type", "ZStack Empty\n\n"},
    {"255 0 base ! 0 <# #s #> type", "255Stack Empty\n\n"},
    {"255 1 base ! 0 <# #s #> type", "255Stack Empty\n\n"},
    {"255 -1 base ! 0 <# #s #> type", "6Stack Empty\n\n"},
    {"7 0 <# #s #> 100 0 <# #>", "0 449 1 448 "},
    {"255 -1 hex . . decimal", "ffffffff ff Stack Empty\n\n"},
    {"8 -1 8 base ! . . decimal", "37777777777 10 Stack Empty\n\n"},
    {"-5 5 binary . . decimal", "5 -5 Stack Empty\n\n"},
    {"-1 hex u. decimal", "-1Stack Empty\n\n"},
    {"-70000 100000 ! 100000 ?", "-70000 Stack Empty\n\n"},
};
// Pictures are built downward toward a fixed end: "7" lies at 448 with length 1, and an empty
// picture is 449 with length 0. Two # take the digits 4 and 3 before hold puts 46, a '.', giving
// "12.34". A base of 0 or 1 still prints in decimal.
INSTANTIATE_TEST_SUITE_P(Format, Words, ::testing::ValuesIn(formats), ByInput());

// Marks the two bytes just before PAD+1 so that an overrun would show.
TEST_F(WordsTest, APictureNeverRunsOffTheFrontOfPad) {
    stb(da::PAD - 1, 0x11);
    stb(da::PAD, 0x22);
    // A double zero to convert.
    pushsp(0);
    pushsp(0);
    less_sharp();
    for (int i = 0; i < 200; ++i) {
        pushsp('x');
        hold();
    }
    // Each #s on zero adds a digit, pushing further past the space the holds already filled.
    for (int i = 0; i < 10; ++i) sharp_s();
    sharp_greater();
    // The length is on top: the picture stops at 80 characters starting at PAD+1, and the extra
    // holds and digits are dropped.
    EXPECT_EQ(popsp(), 80);
    EXPECT_EQ(Addr(popsp()), da::PAD + 1);
    EXPECT_EQ(ldb(da::PAD - 1), 0x11);
    EXPECT_EQ(ldb(da::PAD), 0x22);
}

// ---- strings ------------------------------------------------------------------------------

// Strings are placed at A = 100000 and B = 100100; D = 100200 is the destination.
constexpr Addr A = 100000, B = 100100, D = 100200;

struct StringCase {
    const char* name;
    std::string a, b, d;      // initial contents (raw bytes; a zero byte follows each)
    const char* phrase;
    const char* output;       // output and .s
    // Compared over its own length, so zero bytes inside it count.
    std::string d_after;      // expected bytes at D afterwards (empty: not checked)
};

void PrintTo(const StringCase& c, std::ostream* os) { *os << c.phrase; }

using StringWords = MachineCaseTest<StringCase>;

// Only the bytes of each string are copied, with no terminator added, and D is checked only when
// d_after is given.
TEST_P(StringWords, WorkOnZeroTerminatedAndCountedStrings) {
    const StringCase& c = GetParam();
    std::memcpy(ptr(A), c.a.data(), c.a.size());
    std::memcpy(ptr(B), c.b.data(), c.b.size());
    std::memcpy(ptr(D), c.d.data(), c.d.size());
    EXPECT_EQ(stack_after(c.phrase), c.output);
    if (!c.d_after.empty()) {
        EXPECT_EQ(std::string(reinterpret_cast<char*>(ptr(D)), c.d_after.size()), c.d_after);
    }
}

using namespace std::string_literals;
// strcmp returns the byte difference at the first mismatch, compared unsigned: 'c' - 0 = 99 and
// 0xff - 0x01 = 254. strncpy with a short source pads with zeros up to its count. atol wraps:
// 4294967297 becomes 1. A count byte of 0x90 makes >null write an empty string.
const StringCase string_cases[] = {
    {"strcmp_equal", "abc", "abc", "", "100000 100100 strcmp", "0 ", ""},
    {"strcmp_prefix", "abc", "ab", "", "100000 100100 strcmp", "99 ", ""},
    {"strcmp_prefix_swapped", "ab", "abc", "", "100000 100100 strcmp", "-99 ", ""},
    {"strcmp_unsigned", "a\xff", "a\x01", "", "100000 100100 strcmp", "254 ", ""},
    {"strncmp", "abcX", "abcY", "", "100000 100100 3 strncmp 100000 100100 4 strncmp",
     "-1 0 ", ""},
    {"strncmp_zero", "", "", "", "0 0 0 strncmp 100000 100100 65536 strncmp", "0 0 ", ""},
    {"strcpy", "hello", "", "xxxxxxxx", "100200 100000 strcpy", "100200 ", "hello\0xx"s},
    {"strncpy_long_source", "hello", "", "xxxxxxxx", "100200 100000 3 strncpy", "100200 ",
     "helxxxxx"},
    {"strncpy_short_source", "hi", "", "xxxxxxxxxx", "100200 100000 8 strncpy", "100200 ",
     "hi\0\0\0\0\0\0xx"s},
    {"strcat", "bar", "", "foo", "100200 100000 strcat", "100200 ", "foobar\0"s},
    {"strcat_itself", "", "", "ab", "100200 100200 strcat", "100200 ", "abab\0"s},
    {"strncat", "barbaz", "", "foo", "100200 100000 3 strncat", "100200 ", "foobar\0"s},
    {"strncat_zero", "bar", "", "foo", "100200 100000 0 strncat", "100200 ", "foo\0"s},
    {"strlen", "hello", "", "", "100000 strlen 100100 strlen", "0 5 ", ""},
    {"atol", "  -42xyz", "+7", "", "100000 atol 100100 atol", "7 -42 ", ""},
    {"atol_no_digits_and_wrap", "abc", "4294967297", "", "100000 atol 100100 atol", "1 0 ", ""},
    {"toupper", "", "", "", "97 toupper 65 toupper -159 toupper -1 toupper 65535 toupper 200 toupper",
     "200 -1 -1 65 65 65 ", ""},
    {"tolower", "", "", "", "65 tolower 97 tolower 90 tolower 91 tolower", "91 122 97 97 ", ""},
    {">counted", "hello", "", "", "100000 >counted", "5 100000 ", ""},
    {">null", "\x03" "abcdef", "", "xxxxx", "100000 100200 >null", "Stack Empty\n\n", "abc\0x"s},
    {">null_empty", "\x00" "abc"s, "", "xx", "100000 100200 >null", "Stack Empty\n\n", "\0x"s},
    {">null_negative", "\x90" "abc", "", "xx", "100000 100200 >null", "Stack Empty\n\n", "\0x"s},
    {"null->counted", "hello", "", "xxxxxxxxx", "100000 100200 null->counted", "Stack Empty\n\n",
     "\x05hello\0xx"s},
    {"null->counted_empty", "", "", "xxx", "100000 100200 null->counted", "Stack Empty\n\n",
     "\0\0x"s},
    {"null->counted_in_place", "", "", "abc", "100200 100200 null->counted", "Stack Empty\n\n",
     "\x03" "abc\0"s},
    {"-trailing", "abc  ", "ab\t", "", "100000 5 -trailing 100100 3 -trailing",
     "3 100100 3 100000 ", ""},
    {"-trailing_blanks_and_zero", "   ", "", "", "100000 3 -trailing 100000 0 -trailing",
     "0 100000 0 100000 ", ""},
};
// Each row is named by its name field.
INSTANTIATE_TEST_SUITE_P(Strings, StringWords, ::testing::ValuesIn(string_cases),
                         CaseNamedBy<&StringCase::name>());

// A string that runs to the arena's end without a terminator, and addresses
// outside the arena, are refused by every word that would scan or write them.
TEST_F(WordsTest, StringScansStayInsideTheArena) {
    // Ten bytes at the arena's end with no terminator; the padding beyond is marked so that a scan
    // or write past the end would show.
    std::memset(ptr(ARENA_SIZE - 10), 'x', 10);
    std::memset(arena_base() + ARENA_SIZE, 'y', ARENA_PAD);
    arena_put_cstr(A, "hello world", 32);
    const char* phrases[] = {
        "16777206 strlen", "16777206 >counted", "16777206 atol", "100000 16777206 strcmp",
        "16777206 100000 strcat", "100000 16777206 strcpy", "16777210 100000 strcpy",
        "16777210 100000 strcat", "16777206 100000 20 strncpy", "100000 16777206 20 strncat",
        "16777206 100000 null->counted", "100000 16777206 null->counted", "0 strlen",
        "-1 100000 strcmp", "100000 0 5 strncmp", "16777215 100000 >null", "16777210 16 -trailing",
    };
    for (const char* phrase : phrases)
        {
        // Every phrase must be refused with the out-of-range text and set ABORT.
        EXPECT_EQ(stack_after(phrase), kOutOfRange) << phrase;
        EXPECT_EQ(vm().ABORT, 1) << phrase;
    }
    // The unterminated run is intact, so no refused word wrote into it.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(ptr(ARENA_SIZE - 10)), 10), "xxxxxxxxxx");
    // A bounded comparison needs no terminator within its count.
    EXPECT_EQ(stack_after("16777206 16777206 10 strncmp"), "0 ");
    // Five 'x' bytes overwrite "hello", so the cell reads 0x78787878 = 2021161080, with strncpy's
    // result address below it.
    EXPECT_EQ(stack_after("100000 16777206 5 strncpy 100000 @"), "2021161080 100000 ");
}

TEST_F(WordsTest, ConversionRoutinesCheckTheirBuffers) {
    arena_put_cstr(A, "\x03xyz", 8);
    // The conversions return true when the copy fits and both addresses are usable.
    EXPECT_TRUE(counted_to_null(A, D));
    EXPECT_STREQ(reinterpret_cast<char*>(ptr(D)), "xyz");
    EXPECT_TRUE(null_to_counted(D, B));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(ptr(B)), 5), "\x03xyz\0"s);
    // Two bytes before the arena's end cannot hold "xyz" and its terminator, so the call returns
    // false.
    EXPECT_FALSE(counted_to_null(A, ARENA_SIZE - 2));
    EXPECT_FALSE(null_to_counted(0, B));
    // Discards whatever output the calls left.
    take_output();
}

}  // namespace
