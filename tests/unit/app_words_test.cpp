// Tests of the widths handed to an application at the viewer's start:
// through char_widths, and straight into the byte map char_width_map names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_words.h"
#include "core/machine.h"
#include "platform/glyph.h"
#include "unit/support.h"

namespace {

// An application that keeps the widths below 65536 in a byte map, as the
// bundled readers do, and counts the runs of its char_widths.
const char* const kWidthsApp[] = {
    "65536 string wmap  : ones 65536 0 do 1 wmap i + c! loop ; ones",
    "variable calls  variable wa  variable wb  variable ww",
    ": char_widths ( first last columns -- ) 1 calls +!  ww ! wb ! wa !"
    "  wa @ 65536 < if  wb @ 65535 min 1+ wa @ do ww @ wmap i + c! loop  then ;",
};

struct WidthMapCase {
    const char* name;
    std::string map_word;   // the application's char_width_map, if any
    uint32_t n;             // the code points the map takes
    bool refused;           // its range lies outside the arena
};

void PrintTo(const WidthMapCase& c, std::ostream* os) { *os << c.name; }

const WidthMapCase width_map_cases[] = {
    {"no_map", "", 0, false},
    {"whole_map", ": char_width_map ( -- addr n ) wmap 65536 ;", 65536, false},
    {"map_of_the_first_4096", ": char_width_map ( -- addr n ) wmap 4096 ;", 4096, false},
    // a word that leaves one cell, and one that names memory beyond the arena
    {"one_cell_left", ": char_width_map ( -- addr n ) wmap ;", 0, false},
    {"beyond_the_arena", ": char_width_map ( -- addr n ) 16777000 65536 ;", 0, true},
};

class WidthMap : public ::testing::TestWithParam<WidthMapCase> {};

// The map holds what char_widths would have written, whichever way each
// range came; char_widths runs for the ranges the map does not hold whole.
TEST_P(WidthMap, HoldsWhatCharWidthsWouldWrite) {
    const WidthMapCase& c = GetParam();
    boot_machine();
    for (const char* line : kWidthsApp) interpret(line);
    interpret(c.map_word);
    take_output();
    struct Expected {
        std::vector<uint8_t> map = std::vector<uint8_t>(65536, 1);
        int32_t calls = 0;
        uint32_t n;
    } want{.n = c.n};
    for_each_width_range(
        [](uint32_t first, uint32_t last, int width, void* data) {
            auto& w = *static_cast<Expected*>(data);
            for (uint32_t cp = first; cp <= last && cp < 65536; ++cp) w.map[cp] = uint8_t(width);
            if (last >= w.n) ++w.calls;
        },
        &want);
    app_words_at_viewer_start();
    Addr map = Addr(ld(entry_of("wmap") + PFA));
    std::vector<uint8_t> got(ptr(map), ptr(map) + 65536);
    EXPECT_EQ(got, want.map);
    EXPECT_EQ(ld(entry_of("calls") + PFA), want.calls);
    EXPECT_EQ(take_output().find("Address out of range") != std::string::npos, c.refused);
}

INSTANTIATE_TEST_SUITE_P(AppWords, WidthMap, ::testing::ValuesIn(width_map_cases),
                         CaseNamedBy<&WidthMapCase::name>());

}  // namespace
