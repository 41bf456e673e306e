// support.cpp - booting a machine inside the test process, and the helpers.
#include "unit/support.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "core/dict.h"
#include "core/engine.h"
#include "core/start.h"
#include "core/input.h"
#include "core/outer.h"
#include "core/parser.h"
#include "core/machine.h"
#include "platform/console.h"
#include "subsystems.h"

namespace {
// Tests that reach the arena or the heap without booting a machine run in
// an engine of their own, made before the first test.
class AnEngine : public ::testing::Environment {
    void SetUp() override {
        if (!current_engine) engine_enter(engine_new());
    }
};
[[maybe_unused]] ::testing::Environment* const an_engine = ::testing::AddGlobalTestEnvironment(new AnEngine);

// No further lines: the refill ends parsing by raising QUIT.
void no_more_input() { vm().QUIT = 1; }

// The program's own ends (the end of a document, "Too many marks!") exit
// with status 0; inside a running test that must not read as a pass.
void refuse_exit_inside_a_test() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return;
    std::fprintf(stderr, "%s.%s ended the program\n", test->test_suite_name(), test->name());
    std::_Exit(1);
}
}  // namespace

void boot_machine() {
    static bool guarded = std::atexit(refuse_exit_inside_a_test) == 0;
    (void)guarded;
    install_subsystems();
    console_capture_start();
    engine_reset();
    cold();
    vm().FREAD_WA = no_more_input;
    take_output();
}

std::string take_output() { return console_capture_take(); }

void set_line(const std::string& line) {
    arena_put_cstr(da::TIB, line.c_str(), da::TIB_SIZE);
    vm().tib_len = int32_t(line.size());
    st(da::IN, 0);
    vm().QUIT = 0;
}

void interpret(const std::string& text) {
    set_line(text);
    vm().outer_level = 1;
    while (!vm().ABORT) {
        if (!parse_word(' ')) break;
        interpret_word();
    }
    vm().outer_level = 0;
    vm().QUIT = 0;
}

Cells stack() {
    Cells s;
    for (int32_t i = 0; i < vm().SP; ++i) s.push_back(ld(ps_slot(i)));
    return s;
}

Addr entry_of(const std::string& name) {
    int16_t flag;
    return find_entry(name.c_str(), int(name.size()), &flag);
}

std::string case_name(const std::string& text) {
    static const struct {
        char c;
        const char* word;
    } signs[] = {{'-', "minus"},   {'+', "plus"},    {'*', "star"},    {'/', "slash"},
                 {'<', "less"},    {'>', "greater"}, {'=', "eq"},      {'@', "fetch"},
                 {'!', "store"},   {'.', "dot"},     {'#', "sharp"},   {'?', "query"},
                 {'"', "quote"},   {'\'', "tick"},   {'(', "paren"},   {')', "close"},
                 {'[', "bracket"}, {']', "close"},   {':', "colon"},   {';', "semi"},
                 {'\\', "backslash"}, {'{', "brace"}, {'}', "close"}, {',', "comma"},
                 {'$', "dollar"}};
    // Runs of letters and digits and the spelled-out signs, joined by '_'.
    std::string name;
    bool in_run = false;
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            if (!in_run && !name.empty()) name += '_';
            name += char(c);
            in_run = true;
            continue;
        }
        in_run = false;
        for (const auto& s : signs) {
            if (s.c != char(c)) continue;
            if (!name.empty()) name += '_';
            name += s.word;
        }
    }
    return name.empty() ? "empty" : name;
}

InFolder::InFolder(const std::string& dir) {
    char cwd[4096];
    before = getcwd(cwd, sizeof cwd) ? cwd : "/";
    EXPECT_EQ(chdir(dir.c_str()), 0) << dir;
}

InFolder::~InFolder() {
    if (chdir(before.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << before;
}

// The path has 22 characters: tests that fill pad with a path count on it.
TempDir::TempDir() {
    char tmpl[] = "/tmp/vweaver-ut-XXXXXX";
    path = mkdtemp(tmpl);
}

TempDir::~TempDir() {
    std::string cmd = "rm -rf '" + path + "'";
    if (std::system(cmd.c_str()) != 0) { /* best effort */ }
}

std::string TempDir::at(const std::string& name) const { return path + "/" + name; }

void TempDir::write(const std::string& name, const std::string& text) const {
    std::ofstream(at(name), std::ios::binary) << text;
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(at(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool TempDir::exists(const std::string& name) const {
    struct stat st {};
    return ::stat(at(name).c_str(), &st) == 0;
}
