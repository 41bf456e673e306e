// The layers point one way: platform <- core <- (compiler, words, io,
// display, viewer) <- the program. This test reads every source file under
// src/ and fails on an include that points up or sideways.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// What each folder may include besides itself. Files directly in src/ (the
// program) may include anything.
const std::map<std::string, std::set<std::string>> allowed = {
    {"platform", {}},
    {"core", {"platform"}},
    {"compiler", {"core", "platform"}},
    {"words", {"core", "platform"}},
    {"io", {"core", "platform"}},
    {"display", {"core", "platform"}},
    {"viewer", {"core", "platform"}},
};

// The folder an include names ("core/state.h" -> "core"), or "" for a
// header of the program itself ("subsystems.h").
std::string included_folder(const std::string& line) {
    size_t open = line.find('"');
    size_t close = line.find('"', open + 1);
    std::string path = line.substr(open + 1, close - open - 1);
    size_t slash = path.find('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

TEST(Layers, NoIncludePointsUpOrSideways) {
    const fs::path src = fs::path(VW_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src;
    int files = 0;
    for (const auto& item : fs::recursive_directory_iterator(src)) {
        if (!item.is_regular_file()) continue;
        fs::path rel = fs::relative(item.path(), src);
        if (rel.begin() == std::prev(rel.end())) continue;   // the program: src/*.cpp, src/*.h
        std::string folder = rel.begin()->string();
        auto rule = allowed.find(folder);
        ASSERT_NE(rule, allowed.end()) << "src/" << folder << " has no place among the layers";
        ++files;
        std::ifstream in(item.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            if (line.rfind("#include \"", 0) != 0) continue;
            std::string to = included_folder(line);
            EXPECT_TRUE(to == folder || rule->second.count(to))
                << "src/" << rel.string() << ":" << n << ": " << line;
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
