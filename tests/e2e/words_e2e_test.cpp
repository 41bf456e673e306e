// End-to-end tests of the primitive words: number conversion in other bases,
// the number printers in each base, pictures, dump, time, key and the
// character words, as a user sees them at the prompt.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "e2e/harness.h"

namespace {

const char* const kDumpHeader =
    "Address   00 01 02 03 04 05 06 07  08 09 0a 0b 0c 0d 0e 0f  ********  ********\n";

const SessionCase cases[] = {
    // number conversion outside base 10
    {"hex_minus_anywhere", "hex ff -ff f-f .s\n", "\nV-Weaver> ffffff01 ffffff01 ff "},
    {"hex_bad_digit", "hex g 1\n.s\n",
     "\nV-Weaver> Digit out of range.\nAborted\n\n\nV-Weaver> Stack Empty\n\n"},
    {"binary", "binary 101 .s 12 .s\n", "\nV-Weaver> 5 Digit out of range.\nAborted\n\n"},
    {"base_store", "16 base ! ff 10 .s decimal 10 .s\n", "\nV-Weaver> 10 ff 10 16 255 "},
    // storing through >in moves the parser within the line
    {"to_in_skips_ahead", "16 >in ! 1 2 .s 3 4 .s\n", "\nV-Weaver> 4 3 "},
    {"to_in_past_the_end", "99 >in ! 1 .s\n2 .s\n", "\nV-Weaver> \nV-Weaver> 2 "},
    // .s and . in each base; u. is always signed decimal without a blank
    {"dot_s_in_each_base", "-1 255 .s hex .s 8 base ! .s binary .s\n",
     "\nV-Weaver> 255 -1 ff ffffffff 377 37777777777 255 -1 "},
    {"dot_forms", "-1 255 2dup 2dup 2dup . . hex . . 8 base ! . . binary . . decimal -1 u. 7 u.\n",
     "\nV-Weaver> 255 -1 ff ffffffff 377 37777777777 255 -1 -17"},
    {"query", "-70000 1000000 ! 1000000 ? 1000000 @ .\n", "\nV-Weaver> -70000 -70000 "},
    // pictures are printed with type, upper-case digits
    {"picture", "-255 0 <# #s 0 sign #> type space 255 hex 0 <# #s #> type decimal\n",
     "\nV-Weaver> -255 FF"},
    {"picture_with_hold", "123456 0 <# # # 46 hold #s 36 hold #> type\n", "\nV-Weaver> $1234.56"},
    {"picture_is_held_to_80_characters",
     ": t 0 0 <# 100 0 do 120 hold loop #> ; t swap pad - .s\n", "\nV-Weaver> 1 80 "},
    {"roll_keeps_the_return_stack", ": t 7 >r 1 2 3 2 roll r> ; t .s\n", "\nV-Weaver> 7 1 3 2 "},
    {"fill_here", "42 3 here fill here c@ here 2+ c@ here 3 + c@ .s\n", "\nV-Weaver> 0 42 42 "},
    {"zero_divisor", "5 0 / .s\n", "\nV-Weaver> Divide by zero!\nStack Empty\n\n"},
    {"address_out_of_range", "1 0 @ 2\n.s\n",
     "\nV-Weaver> Address out of range\nAborted\n\n\nV-Weaver> Stack Empty\n\n"},
    // characters: key takes the next byte of standard input (the line end
    // after it is then an empty line, and the prompt shows again)
    {"key_reads_the_next_byte", "key .s\nA\n", "\nV-Weaver> 65 \nV-Weaver> "},
    {"key_sign_extends", "key .s\n\xc8\n", "\nV-Weaver> -56 \nV-Weaver> "},
    {"key_at_end_of_input", "key .s\n", "\nV-Weaver> EOF on STDIN-1 "},
    {"key_on_byte_255", "key .s\n\xff\n", "\nV-Weaver> EOF on STDIN-1 \nV-Weaver> "},
    {"query_terminal_without_terminal", "?terminal .s\n", "\nV-Weaver> 0 "},
    {"type_emit_cr_space", "tib 3 type cr 65 emit space 2 spaces 66 emit\n",
     "\nV-Weaver> tib\nA   B"},
    // system words
    {"forth_83_and_empty_words", "7 forth-83 forth printf pick .s\n",
     "\nV-Weaver> Quill is not Forth-83 Compatable.\n\n7 "},
};

INSTANTIATE_TEST_SUITE_P(Words, Session, ::testing::ValuesIn(cases), CaseName());

TEST(Dump, ShowsWholeRowsUnderTheHeader) {
    // tib holds the line itself; tib is at arena offset 0x70.
    EXPECT_EQ(session("tib 17 dump\n"),
              kPrompt + "\n" + kDumpHeader +
                  "00000070> 74 69 62 20 31 37 20 64  75 6d 70 00 00 00 00 00  tib 17 d  ump.....\n"
                  "00000080> 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00  ........  ........\n");
    EXPECT_EQ(session("tib 0 dump\n"), kPrompt + "\n" + kDumpHeader);
}

TEST(Dump, ShowsEveryByteValue) {
    std::string in;
    for (int i = 0; i < 16; ++i) in += std::to_string(i * 17) + " " + std::to_string(200000 + i) + " c! ";
    std::string out = session(in + "\n200000 1 dump\n");
    EXPECT_EQ(out, kPrompt + kPrompt + "\n" + kDumpHeader +
                       "00030d40> 00 11 22 33 44 55 66 77  88 99 aa bb cc dd ee ff  ..\"3DUfw  ........\n");
}

// True when text has the shape "Www Mmm dd hh:mm:ss yyyy\n" with real names.
bool is_date_line(const std::string& text) {
    const std::string shape = "Aaa Aaa 99 99:99:99 9999\n";
    if (text.size() != shape.size()) return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        unsigned char c = uint8_t(text[i]);
        bool ok = shape[i] == 'A' ? std::isupper(c) : shape[i] == 'a' ? std::islower(c)
                : shape[i] == '9' ? std::isdigit(c) : text[i] == shape[i];
        if (!ok) return false;
    }
    const std::string days = "Sun Mon Tue Wed Thu Fri Sat", months =
        "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec";
    return days.find(text.substr(0, 3)) != std::string::npos &&
           months.find(text.substr(4, 3)) != std::string::npos;
}

TEST(Time, PrintsTheLocalDateAndTime) {
    std::string out = session("time\n");
    ASSERT_EQ(out.substr(0, kPrompt.size()), kPrompt);
    EXPECT_TRUE(is_date_line(out.substr(kPrompt.size()))) << out;
}

}  // namespace
