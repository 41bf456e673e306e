// Tests of the line editor's history file: what is read, what is left
// alone (links, devices, FIFOs, other files, huge files) and how two
// programs appending at once keep both their lines.
#if VW_HAVE_LIBEDIT

#include <gtest/gtest.h>

#include <fcntl.h>
#include <histedit.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/history_file.h"
#include "unit/support.h"

namespace {

using Entries = std::vector<std::string>;

const std::string kMarker = std::string(HISTORY_MARKER) + "\n";

Entries load(const std::string& path) {
    Entries e;
    std::string why = history_load(path, &e);
    EXPECT_EQ(why, "") << path;
    return e;
}

TEST(HistoryFile, EntriesComeBackAsTypedAndRepeatsAreNotStoredTwice) {
    TempDir dir;
    std::string f = dir.at("h");
    const Entries typed = {"1 2 + .", "\\ a backslash", " blanks\tand a tab ", "1 2 + ."};
    for (const std::string& e : typed) EXPECT_EQ(history_append(f, e, 1000), "");
    EXPECT_EQ(history_append(f, "1 2 + .", 1000), "");   // the same as the last one
    EXPECT_EQ(load(f), typed);
    struct stat st {};
    ASSERT_EQ(stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Byte for byte what the line editing library writes for the same lines,
    // so files of earlier versions read back and later ones stay readable.
    History* h = history_init();
    HistEvent ev;
    history(h, &ev, H_SETSIZE, 1000);
    history(h, &ev, H_SETUNIQUE, 1);
    for (const std::string& e : typed) history(h, &ev, H_ENTER, e.c_str());
    history(h, &ev, H_SAVE, dir.at("theirs").c_str());
    history_end(h);
    EXPECT_EQ(dir.read("h"), dir.read("theirs"));
}

struct LeftAlone {
    const char* name;
    std::string (*make)(const TempDir& dir);   // makes the file, returns its path
    const char* why;
    const char* kept;                          // the file that must stay as it was, or ""
};

void PrintTo(const LeftAlone& c, std::ostream* os) { *os << c.name; }

const LeftAlone left_alone_cases[] = {
    {"symbolic_link",
     [](const TempDir& d) {
         d.write("passwd", "root:x:0:0::/root:/bin/sh\n");
         EXPECT_EQ(symlink(d.at("passwd").c_str(), d.at("h").c_str()), 0);
         return d.at("h");
     },
     "is a symbolic link", "passwd"},
    {"file_that_is_not_a_history_file",
     [](const TempDir& d) {
         d.write("h", "my notes\n");
         return d.at("h");
     },
     "is not a history file", "h"},
    {"device", [](const TempDir&) { return std::string("/dev/zero"); }, "is not a regular file",
     ""},
    {"fifo_with_no_writer",
     [](const TempDir& d) {
         EXPECT_EQ(mkfifo(d.at("h").c_str(), 0600), 0);
         return d.at("h");
     },
     "is not a regular file", ""},
    {"folder", [](const TempDir& d) { return d.path; }, "is not a regular file", ""},
    {"history_file_larger_than_the_bound",
     [](const TempDir& d) {
         d.write("h", kMarker + std::string(HISTORY_FILE_MAX, 'x') + "\n");
         return d.at("h");
     },
     "is larger than 1 MiB", "h"},
};

class HistoryLeftAlone : public ::testing::TestWithParam<LeftAlone> {};

// Neither read nor written: the reason is given, and a file there keeps its
// bytes and its mode.
TEST_P(HistoryLeftAlone, NeitherReadNorWritten) {
    const LeftAlone& c = GetParam();
    TempDir dir;
    std::string path = c.make(dir);
    std::string before = c.kept[0] ? dir.read(c.kept) : "";
    struct stat st_before {};
    if (c.kept[0]) {
        ASSERT_EQ(stat(dir.at(c.kept).c_str(), &st_before), 0);
    }
    Entries e = {"stale"};
    EXPECT_EQ(history_load(path, &e), c.why);
    EXPECT_TRUE(e.empty());
    EXPECT_EQ(history_append(path, "1 2 + .", 1000), c.why);
    if (!c.kept[0]) return;
    EXPECT_EQ(dir.read(c.kept), before);
    struct stat st {};
    ASSERT_EQ(stat(dir.at(c.kept).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode, st_before.st_mode);
}

INSTANTIATE_TEST_SUITE_P(HistoryFile, HistoryLeftAlone, ::testing::ValuesIn(left_alone_cases),
                         CaseNamedBy<&LeftAlone::name>());

TEST(HistoryFile, MissingFileIsAnEmptyHistoryAndAMissingFolderIsSaid) {
    TempDir dir;
    EXPECT_TRUE(load(dir.at("none")).empty());
    EXPECT_NE(history_append(dir.at("no/such"), "x", 1000), "");
}

TEST(HistoryFile, TwoProgramsAppendingAtOnceKeepEveryLine) {
    TempDir dir;
    std::string f = dir.at("h");
    constexpr int kLines = 200;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    const char* who = child == 0 ? "child" : "parent";
    for (int i = 0; i < kLines; ++i)
        if (history_append(f, std::string(who) + " " + std::to_string(i), 1000) != "" &&
            child == 0)
            _exit(1);
    if (child == 0) _exit(0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Entries e = load(f);
    ASSERT_EQ(e.size(), size_t(2 * kLines));
    int next[2] = {0, 0};   // each program's lines keep their order
    for (const std::string& line : e) {
        int k = line.rfind("child", 0) == 0 ? 0 : 1;
        EXPECT_EQ(line.substr(line.find(' ') + 1), std::to_string(next[k]++)) << line;
    }
}

TEST(HistoryFile, ALongHistoryIsCutBackToItsNewestEntries) {
    TempDir dir;
    std::string f = dir.at("h");
    for (size_t i = 0; i <= HISTORY_TRIM_AT; ++i)
        ASSERT_EQ(history_append(f, std::to_string(i), 1000), "");
    Entries e = load(f);
    ASSERT_EQ(e.size(), 1000u);
    EXPECT_EQ(e.front(), std::to_string(HISTORY_TRIM_AT - 999));
    EXPECT_EQ(e.back(), std::to_string(HISTORY_TRIM_AT));
    // Long lines: the file stays within its bound however many are typed.
    for (int i = 0; i < 200; ++i) ASSERT_EQ(history_append(f, std::string(4000, 'a' + i % 26), 1000), "");
    struct stat st {};
    ASSERT_EQ(stat(f.c_str(), &st), 0);
    EXPECT_LE(size_t(st.st_size), HISTORY_TRIM_BYTES + 4000 * 4);
    EXPECT_EQ(load(f).back(), std::string(4000, 'a' + 199 % 26));
}

}  // namespace

#endif
