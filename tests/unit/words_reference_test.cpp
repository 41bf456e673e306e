// docs/words.md, the reference of the built-in words: every registered word
// appears once, and each group lists its words in the order `words` does.
// (That the file matches the doc comments is checked by running
// scripts/words_md --check, a test of its own.)
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/registry.h"
#include "unit/support.h"

namespace {

std::vector<std::string> registered;
void note_row(const WordRow& row) { registered.push_back(row.name); }

// The word of a table row: "| `dup` | ..." or "| `` ` `` | ...".
std::string row_word(const std::string& line) {
    size_t open = line.find('`'), close = line.find(" |", open);
    std::string text = line.substr(open, close - open);
    if (text.rfind("`` ", 0) == 0) return text.substr(3, text.size() - 6);
    return text.substr(1, text.size() - 2);
}

TEST(WordsReference, ListsEveryWordOnceInTheOrderOfWordsWithinEachGroup) {
    boot_machine();
    registered.clear();
    for_each_word(note_row);
    std::map<std::string, int> place;   // a word's place in `words`: the newest is 0
    for (size_t i = 0; i < registered.size(); ++i)
        place[registered[i]] = int(registered.size() - 1 - i);

    std::ifstream in(std::string(VW_SOURCE_DIR) + "/docs/words.md");
    ASSERT_TRUE(in) << "docs/words.md missing";
    std::map<std::string, int> seen;
    int last = -1;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0) last = -1;
        if (line.rfind("| `", 0) != 0) continue;
        std::string w = row_word(line);
        ASSERT_TRUE(place.count(w)) << w << " is no word";
        ++seen[w];
        EXPECT_GT(place[w], last) << w << " out of the order of words";
        last = place[w];
    }
    EXPECT_EQ(seen.size(), registered.size());
    for (const auto& [w, n] : seen) EXPECT_EQ(n, 1) << w;
}

}  // namespace
