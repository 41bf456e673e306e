// The sandbox's runs start afresh: a run gives the same output whatever
// run came before it, for every seed of the fuzz targets that take text
// (the seeds touch every part of the engine).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sandbox/sandbox.h"
#include "unit/support.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> seeds(const char* target) {
    std::vector<std::string> texts;
    for (const auto& e : fs::directory_iterator(fs::path(VW_SOURCE_DIR) / "fuzz/corpus" / target)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        texts.push_back(ss.str());
    }
    return texts;
}

TEST(Sandbox, NoRunLeavesAnythingToTheNext) {
    sandbox::setup(sandbox::Options{});
    TempDir dir;
    InFolder in(dir.path);
    dir.write("doc.app", "80 string b : <p> b read_into ; : </p> b display clear_read ;\nsviewer\n");
    std::vector<std::string> lines = seeds("lines"), docs = seeds("documents");
    ASSERT_FALSE(lines.empty());
    // Each seed after the one before it, then after itself.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("time") != std::string::npos) continue;   // the clock moves on
        sandbox::run("", "", lines[(i + 1) % lines.size()]);
        std::string after_other = sandbox::run("", "", lines[i]).out;
        EXPECT_EQ(sandbox::run("", "", lines[i]).out, after_other) << lines[i];
    }
    for (size_t i = 0; i < docs.size(); ++i) {
        dir.write("doc.sgm", docs[(i + 1) % docs.size()]);
        sandbox::run("doc.app", "doc.sgm", "1 .\n");
        dir.write("doc.sgm", docs[i]);
        std::string after_other = sandbox::run("doc.app", "doc.sgm", "1 .\n").out;
        EXPECT_EQ(sandbox::run("doc.app", "doc.sgm", "1 .\n").out, after_other) << docs[i];
    }
}

}  // namespace
