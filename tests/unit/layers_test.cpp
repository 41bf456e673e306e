// The layers point one way: platform <- core <- (compiler, words, io,
// display, viewer) <- the program, and inside core from the machine up to
// the outer interpreter and the engine. This test reads every source file
// under src/ and fails on an include that points up or sideways, and on an
// include cycle among core's modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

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

// Core's modules (a header and its .cpp), lowest first: a module includes
// only modules of a lower layer.
const std::map<std::string, int> core_layers = {
    {"parts", 0},    {"codes", 0},    {"barrier", 0},
    {"where", 1},    {"slots", 1},    {"engine", 1},
    {"machine", 2},
    {"dict_index", 3}, {"quick", 3},  {"routines", 3}, {"parser", 3}, {"hot", 3},
    {"registry", 4}, {"inner", 4},
    {"app_words", 5},
    {"dict", 6},
    {"input", 7},
    {"user", 8},
    {"outer", 9},
    {"start", 10},
    {"bind", 11},
};

// The module a path names ("core/dict.h", "dict.cpp" -> "dict").
std::string module_of(const std::string& path) { return fs::path(path).stem().string(); }

// The path an include line names ("#include \"core/dict.h\"" -> "core/dict.h").
std::string included_path(const std::string& line) {
    size_t open = line.find('"');
    return line.substr(open + 1, line.find('"', open + 1) - open - 1);
}

// The folder an include names ("core/machine.h" -> "core"), or "" for a
// header of the program itself ("subsystems.h").
std::string included_folder(const std::string& line) {
    std::string path = included_path(line);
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

// Every include among core's modules, module -> the modules it includes.
std::map<std::string, std::set<std::string>> core_includes() {
    std::map<std::string, std::set<std::string>> graph;
    for (const auto& item : fs::directory_iterator(fs::path(VW_SOURCE_DIR) / "src" / "core")) {
        std::string from = module_of(item.path().string());
        graph[from];
        std::ifstream in(item.path());
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("#include \"core/", 0) != 0) continue;
            std::string to = module_of(included_path(line));
            if (to != from) graph[from].insert(to);
        }
    }
    return graph;
}

TEST(Layers, CoreModulesIncludeOnlyLowerLayers) {
    auto graph = core_includes();
    ASSERT_FALSE(graph.empty());
    for (const auto& [from, tos] : graph) {
        auto f = core_layers.find(from);
        ASSERT_NE(f, core_layers.end()) << "src/core/" << from << " has no layer in core";
        for (const std::string& to : tos) {
            auto t = core_layers.find(to);
            ASSERT_NE(t, core_layers.end()) << "core/" << to << ".h has no layer in core";
            EXPECT_LT(t->second, f->second) << "core/" << from << " (layer " << f->second
                                            << ") includes core/" << to << " (layer " << t->second << ")";
        }
    }
}

TEST(Layers, NoIncludeCycleAmongCoreModules) {
    auto graph = core_includes();
    // Depth-first: a module met again while still on the path closes a cycle.
    std::map<std::string, int> state;   // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> path;
    std::string cycle;
    std::function<void(const std::string&)> visit = [&](const std::string& m) {
        state[m] = 1;
        path.push_back(m);
        for (const std::string& to : graph[m]) {
            if (!cycle.empty()) break;
            if (state[to] == 1) {
                for (auto it = std::find(path.begin(), path.end(), to); it != path.end(); ++it)
                    cycle += *it + " -> ";
                cycle += to;
            } else if (state[to] == 0) {
                visit(to);
            }
        }
        path.pop_back();
        state[m] = 2;
    };
    for (const auto& [m, tos] : graph)
        if (state[m] == 0 && cycle.empty()) visit(m);
    EXPECT_EQ(cycle, "") << "include cycle among core's modules";
}

}  // namespace
