// The benchmark programs of bench/ still compute their results. Each runs as
// the runner starts it (`vweaver NAME`, the script ending in bye), with its
// size line made smaller so that the check is quick; the timing itself is
// bench/run's business, not a test's.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "e2e/harness.h"

namespace {

struct BenchCase {
    const char* name;       // bench/NAME.app
    const char* size_line;  // the line that sets the size in the program
    const char* smaller;    // what replaces it here
    const char* printed;    // what the program prints after the start-up lines
};

void PrintTo(const BenchCase& c, std::ostream* os) { *os << c.name; }

const BenchCase cases[] = {
    {"fib", "32 constant n", "20 constant n", "6765 \n"},
    // 0 + 1 + ... + 69999 = 2449965000 wraps to a negative cell.
    {"loop", "10000000 constant n", "70000 constant n", "-1845002296 \n"},
    {"sieve", "100 constant times", "2 constant times", "1899 \n"},
    {"startup", "", "", ""},
};

std::string read_bench(const std::string& name) {
    std::ifstream in(std::string(VWEAVER_BENCH_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class BenchProgram : public ::testing::TestWithParam<BenchCase> {};

TEST_P(BenchProgram, PrintsItsResult) {
    const BenchCase& c = GetParam();
    const std::string file = std::string(c.name) + ".app";
    std::string script = read_bench(file);
    ASSERT_FALSE(script.empty()) << "cannot read bench/" << file;
    if (*c.size_line) {
        size_t at = script.find(std::string(c.size_line) + "\n");
        ASSERT_NE(at, std::string::npos) << "bench/" << file << " has no line \"" << c.size_line
                                         << "\": update this table";
        script.replace(at, std::strlen(c.size_line), c.smaller);
    }
    Launch run;
    run.args = {c.name};
    run.files = {{file, script}};
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kStarted + c.printed);
}

INSTANTIATE_TEST_SUITE_P(Cases, BenchProgram, ::testing::ValuesIn(cases), CaseName());

}  // namespace
