// Tests of the registration of the built-in words: every code bound, the
// fixed registration order of all 226 words and the immediate words.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/dict.h"
#include "core/registry.h"
#include "core/machine.h"
#include "unit/support.h"

namespace {

std::vector<std::string> split(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The built-in words in registration order, the oldest first.
const char* const kRegistrationOrder =
    "cls strncmp strcmp strncat strcat strncpy strcpy strlen toupper tolower atol system "
    "shell list dir create edit forget printf <# # #> #s hold sign lit <outer> base 0< 0> "
    "0= 1+ 1- 2+ 2- 2/ allot execute dump variable constant string . cr emit key u> u< = > "
    "< - + rot swap dup 2dup / * -rot c! ! c@ @ r@ >r r> prints type -find drop word cold "
    "immediate words 0 1 2 3 abort abort_quote bye dword vword ' pad >in tib #tib count .s "
    "depth quote */ +! */mod /mod decimal hex binary ?dup abs cmove cmove> fill forth "
    "forth-83 here load max min mod negate not or xor and over pick roll space spaces span "
    "state u. um* um/mod 0bran branch .quote do_do do_loop plus_loop smudge i j k -trailing "
    "exit { expect fopen fclose fgetc fgets fputc fputs fcr fflush ftell fseek fread fwrite "
    "fputline READ WRITE APPEND BINARY argc argv time >counted >null null->counted include "
    "d+ d- d< dnegate ? ?terminal seal sgml_file sviewer right_margin left_margin "
    "new_line_flag fmt_flag pause bold_on bold_off verbatim display center gotoxy next_line "
    "read_into clear_read this_field curr_cit mark_position seek_mark next_mark prev_mark "
    "simple_find type_vector marker <builds does> [ ] ['] [compile] compile begin until "
    "while repeat .( \\ literal : ; ( ascii if else then endif \" .\" abort\" do "
    "loop +loop fence";

// Each test starts on a machine that boot_machine has just cold-started, so the dictionary is
// exactly what the cold start registered.
class Registration : public MachineTest {};

// check_codes must report no fault. Every code from 1 through kHighest must be bound, while 0 and
// each code from kHighest + 1 up to CODE_SLOTS - 1 stay free; the streamed value names the slot
// that fails.
TEST_F(Registration, EveryCodeIsBound) {
    EXPECT_EQ(check_codes(), "");
    constexpr uint32_t kHighest = 243;   // verbatim_display
    std::vector<uint32_t> unbound;
    for (uint32_t c = 1; c <= kHighest; ++c)
        if (!is_bound(c)) unbound.push_back(c);
    EXPECT_EQ(unbound, std::vector<uint32_t>{});
    EXPECT_FALSE(is_bound(0));
    for (uint32_t c = kHighest + 1; c < CODE_SLOTS; ++c) EXPECT_FALSE(is_bound(c)) << c;
}

// The cases fix code_fault's rules. Codes run from 1 without a gap, and an entry with a null
// routine reserves its code, so two reservations of code 2 pass. Two names may share a code when
// they share one routine. A later entry on a code that already has a routine is named, even when
// it brings a null one. {a 1, b 3} fails on the missing 2.
TEST(CodeFault, NamesAGapAndACodeWithTwoRoutines) {
    auto f = [] {};
    auto g = [] {};
    EXPECT_EQ(code_fault({{"a", 1, f}, {"b", 2, nullptr}, {"c", 2, nullptr}, {"d", 3, f}}), "");
    EXPECT_EQ(code_fault({{"a", 1, f}, {"then", 2, g}, {"endif", 2, g}}), "");
    EXPECT_EQ(code_fault({{"a", 1, f}, {"b", 3, f}}), "code 2 is neither bound nor reserved");
    EXPECT_EQ(code_fault({{"a", 2, f}}), "code 1 is neither bound nor reserved");
    EXPECT_EQ(code_fault({{"a", 1, f}, {"b", 1, g}}), "code 1 has two routines (b)");
    EXPECT_EQ(code_fault({{"a", 1, f}, {"b", 1, nullptr}}), "code 1 has two routines (b)");
}

TEST_F(Registration, WordsAreRegisteredInTheFixedOrder) {
    std::vector<std::string> names;   // newest first
    char name[128];
    // Follows each link field from the entry at vm().DP. The entry whose link is 0 ends the walk
    // without being named, so it is not among the 226 words.
    for (Addr e = vm().DP; ld(e + LFA) != 0; e = Addr(ld(e + LFA)))
        names.push_back(entry_name(e, name, sizeof name));
    // Reversing the walk puts the oldest word first, as the list is written.
    std::reverse(names.begin(), names.end());
    EXPECT_EQ(names, split(kRegistrationOrder));
    // Counting the literal catches edits that change the number of words while keeping the list
    // and the registration in step.
    EXPECT_EQ(split(kRegistrationOrder).size(), 226u);
}

TEST_F(Registration, ExactlyTheRowsFromLessBuildsToPlusLoopAreImmediate) {
    std::vector<std::string> order = split(kRegistrationOrder);
    auto first = std::find(order.begin(), order.end(), "<builds");
    auto last = std::find(order.begin(), order.end(), "+loop");
    // The range ends at last + 1 because the set's range constructor stops before its end; this
    // puts +loop itself in the set, while fence, registered after it, stays out.
    std::set<std::string> immediate(first, last + 1);
    char name[128];
    for (Addr e = vm().DP; ld(e + LFA) != 0; e = Addr(ld(e + LFA))) {
        entry_name(e, name, sizeof name);
        EXPECT_EQ(nf_immediate(entry_nfa(e)) != 0, immediate.count(name) == 1) << name;
    }
}

// The two names are found as distinct entries whose code fields hold the same value, which is the
// sharing code_fault lets pass.
TEST_F(Registration, ThenAndEndifAreTwoEntriesWithOneCodeField) {
    int16_t flag;
    Addr then_entry = find_entry("then", 4, &flag);
    Addr endif_entry = find_entry("endif", 5, &flag);
    ASSERT_NE(then_entry, 0u);
    ASSERT_NE(endif_entry, 0u);
    EXPECT_NE(then_entry, endif_entry);
    EXPECT_EQ(ld(then_entry + CFA), ld(endif_entry + CFA));
}

}  // namespace
