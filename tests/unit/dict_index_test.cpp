// Tests of the name index: every lookup gives what the walk of the chain
// gives, however the chain, the name records and the name texts were made or
// written over.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/dict.h"
#include "core/dict_index.h"
#include "core/input.h"
#include "core/outer.h"
#include "core/parser.h"
#include "core/machine.h"
#include "unit/support.h"

namespace {

// Names every case looks up after its script ran.
const char* const probes[] = {"dup", "if", "a", "b", "c", "x", "xbc", "abc", "bbc", "ab", "azz",
                              "zz", "fence", "Name0", "do_compile", "", "\xff"};

// Expects the index to agree with the walk on every probe and on extra names.
void expect_index_agrees(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> names(std::begin(probes), std::end(probes));
    names.insert(names.end(), extra.begin(), extra.end());
    for (const std::string& n : names) {
        int len = int(n.size());
        EXPECT_EQ(index_find(n.c_str(), len), walk_find(n.c_str(), len)) << "name \"" << n << "\"";
    }
}

struct IndexCase {
    const char* script;
    const char* name;   // looked up afterwards
    const char* found;  // the word whose entry it finds ("" for none), named before the script ran
};

void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.script; }

class IndexCases : public MachineCaseTest<IndexCase> {};

TEST_P(IndexCases, FindWhatTheWalkFinds) {
    const IndexCase& c = GetParam();
    interpret(": a 1 ; : b 2 ; : abc 3 ;");
    Addr expected = *c.found ? entry_of(c.found) : 0;
    if (std::string(c.found) == "new") expected = 0;
    interpret(c.script);
    take_output();
    expect_index_agrees();
    if (std::string(c.found) == "new")
        EXPECT_EQ(entry_of(c.name), vm().DP);
    else
        EXPECT_EQ(entry_of(c.name), expected);
}

// Field addresses: ' w gives the entry; NFA at +8, LFA at +12; in the name
// record, len at +0, smudge at +4, the text's address at +6.
const IndexCase index_cases[] = {
    {"", "abc", "abc"},
    {": abc 4 ;", "abc", "new"},
    {": dup 5 ;", "dup", "new"},
    {"' abc smudge", "abc", ""},
    {"' abc smudge ' abc", "abc", ""},
    {"' dup smudge", "dup", ""},
    {"' abc 8 + @ 4 + 255 over c! 255 swap 1+ c!", "abc", "abc"},   // smudge -1: found
    {"' abc 8 + @ 4 + 1 swap c!", "abc", ""},                         // smudge 1: hidden
    {"forget b", "a", "a"},
    {"forget b", "abc", ""},
    // name texts written over
    {"' abc 8 + @ 6 + @ ascii x swap c!", "xbc", "abc"},
    {"' abc 8 + @ 6 + @ ascii x swap c!", "abc", ""},
    {"' b 8 + @ 6 + @ ' abc 8 + @ 6 + @ 1 cmove", "bbc", "abc"},
    {"ascii z 2 ' abc 8 + @ 6 + @ 1+ fill", "azz", "abc"},
    {"{ xbc} ' abc 8 + @ 6 + @ here strcpy", "xbc", "abc"},
    {"ascii q 40 ' abc 8 + @ 6 + @ fill", "qqq", "abc"},                // a long write
    {"' abc 8 + @ 2 swap c!", "ab", "abc"},                            // the length
    // name records and links written over
    {"' a 8 + @ ' b 8 + !", "a", "b"},                                 // b now bears a's name record
    {"' a 12 + @ ' abc 12 + !", "b", ""},                              // abc's link skips b
    {"' b ' a 12 + @ ' abc 12 + ! ' abc 12 + !", "b", "b"},            // and takes it back
    {"0 ' b 12 + !", "a", ""},                                         // the chain ends at b
    {"' abc ' a 12 + !", "dup", ""},                                   // a loop: abc b a abc ...
    {"' abc ' a 12 + !", "b", "b"},
    // immediate writes through the newest entry's NFA, wherever it points
    {"' b 8 + @ 6 + @ 2 - ' abc 8 + ! immediate", "b", ""},
    {"' b 8 + @ 6 + @ 2 - ' abc 8 + ! immediate", "\xff", "b"},
};

INSTANTIATE_TEST_SUITE_P(Dictionary, IndexCases, ::testing::ValuesIn(index_cases),
                         [](const ::testing::TestParamInfo<IndexCase>& p) {
                             return case_name(std::string(p.param.script) + " finds " +
                                              p.param.name);
                         });

class IndexTest : public MachineTest {};

TEST_F(IndexTest, NamesOfAnyLengthUpTo125Characters) {
    std::string name(125, 'q');
    interpret(": " + name + " 7 ;");
    interpret(name);
    EXPECT_EQ(stack(), (Cells{7}));
    interpret(": " + name + "qqq 8 ;");
    interpret(name);
    EXPECT_EQ(stack(), (Cells{7, 8})) << "a longer word is cut to 125 characters";
    expect_index_agrees({name, name.substr(1)});
}

TEST_F(IndexTest, ColdStartsANewChain) {
    interpret(": abc 3 ;");
    auto refill = vm().FREAD_WA;   // cold sets the refill of the keyboard
    cold();
    vm().FREAD_WA = refill;
    take_output();
    EXPECT_EQ(entry_of("abc"), 0u);
    expect_index_agrees();
    interpret(": abc 4 ;");
    EXPECT_EQ(entry_of("abc"), vm().DP);
}

TEST_F(IndexTest, ANameRecordInAFixedBufferIsLookedUpByWalking) {
    // x's name record says: 3 characters at pad + 1, where the parser puts
    // every word it reads; so every 3-letter word names x, as the walk says.
    interpret(": x 9 ; 12 string rec");
    interpret("rec 8 + 3 over c! dup 4 + 0 swap ! pad 1+ over 6 + ! ' x 8 + !");
    interpret("abc zzz");
    EXPECT_EQ(stack(), (Cells{9, 9}));
    expect_index_agrees();
}

TEST_F(IndexTest, RandomWritesIntoTheDictionaryNeverMisleadIt) {
    // Bytes and cells of entries, name records and name texts are overwritten
    // at random through c! and !, as a script would; after each write every
    // probe is looked up both ways. Links only ever point further down the
    // chain (a loop would make each walk a million steps long).
    interpret(": a ; : b ; : c ; : x ; : ab ; : abc ; : xbc ; : zz ; : a ;");
    std::vector<Addr> chain;
    for (Addr e = vm().DP; ld(e + LFA) != 0; e = Addr(ld(e + LFA))) chain.push_back(e);
    std::mt19937 rng(11);
    auto pick = [&](size_t n) { return size_t(rng() % n); };
    for (int step = 0; step < 400; ++step) {
        size_t i = pick(20);   // among the newest entries
        Addr e = chain[i];
        Addr nf = Addr(ld(e + NFA));
        std::string write;
        switch (pick(5)) {
            case 0:   // a character of the name, or its length
                write = std::to_string(int("abcxz"[pick(5)])) + " " +
                        std::to_string(ld(nf + NF_NAME) + int32_t(pick(3))) + " c!";
                break;
            case 1:
                write = std::to_string(pick(4)) + " " + std::to_string(nf) + " c!";
                break;
            case 2:   // smudge
                write = std::to_string(pick(2)) + " " + std::to_string(nf + NF_SMUDGE) + " c!";
                break;
            case 3:   // another entry's name record
                write = std::to_string(ld(chain[pick(20)] + NFA)) + " " + std::to_string(e + NFA) + " !";
                break;
            case 4:   // a link further down the chain
                write = std::to_string(chain[i + 1 + pick(4)]) + " " + std::to_string(e + LFA) + " !";
                break;
        }
        interpret(write);
        expect_index_agrees();
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "after step " << step << ": " << write;
            return;
        }
    }
}

}  // namespace
