// End-to-end runs of the bundled example applications, as `scripts/run NAME`
// starts them: the files of examples/ in the working directory.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "e2e/harness.h"

namespace {

std::string example(const std::string& name) {
    std::ifstream in(std::string(VW_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(Examples, MemoShowsItsTitleCentredAndItsParagraph) {
    Launch run;
    run.args = {"memo"};
    run.files = {{"memo.app", example("memo.app")}, {"memo.sgm", example("memo.sgm")}};
    run.input = "2 3 + .\n";
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.out, kStarted +
                         "                              Quarterly report\n"
                         "Sales rose by ten percent this year.\n" +
                         kPrompt + "5 " + kEndOfInput);
    EXPECT_EQ(r.status, 0);
}

}  // namespace
