// End-to-end tests of what no input may do: recurse natively without end,
// leak what a cold start leaves behind, read on past Ctrl-C, hang on or crash
// at a hostile file, or lose output while reporting success.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "e2e/harness.h"

namespace {

const SessionCase cases[] = {
    // 92 is the cell of type_vect, 56 that of key_vect.
    {"type_vector_running_its_own_word", "' type @ 92 !\n0 0 type\n1 .s\n",
     "\nV-Weaver> \nV-Weaver> Nesting too deep\nAborted\n\n\nV-Weaver> 1 "},
    {"key_vector_running_its_own_word", "' key @ 56 !\nkey\n2 .s\n",
     "\nV-Weaver> \nV-Weaver> Nesting too deep\nAborted\n\n\nV-Weaver> 2 "},
    {"execute_running_itself", "' execute execute\n3 .s\n",
     "\nV-Weaver> P Stack underflow.\n\nV-Weaver> 3 "},
    {"execute_of_execute_of_a_word", "5 ' dup ' execute execute .s\n", "\nV-Weaver> 5 5 "},
    {"nul_bytes_in_a_script_end_the_line", "include nul.app\n.s\n", "\nV-Weaver> \nV-Weaver> 3 1 ",
     {{"nul.app", std::string("1\0 2\n3\n", 7)}}},
};

INSTANTIATE_TEST_SUITE_P(Reliability, Session, ::testing::ValuesIn(cases), CaseName());

// Running out of the arena ends the program with its message, and with a
// failure status: the work asked for was not done. (Every allocation that
// may fail ends the program through the same path.)
TEST(ArenaExhausted, EndsWithAFailureStatus) {
    std::string one_at_a_time = ": x ;\n";
    for (int i = 0; i < 20; ++i) one_at_a_time += "1000000 allot ";
    for (const std::string& input : {std::string(": x ;\n2000000000 allot\n"), one_at_a_time + "\n",
                                     std::string("20000000 string big\n")}) {
        Launch run;
        run.input = input + "1 .s\n";
        RunResult r = run_vweaver(run);
        EXPECT_NE(r.out.find(":malloc() unable to allocate memory!"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("V-Weaver> 1 "), std::string::npos) << "the program ended there";
        EXPECT_EQ(r.status, 1);
    }
}

TEST(NulBytes, AtThePromptEndTheLine) {
    Launch run;
    run.input = std::string("1 .s\0 2 .s\n3 .s\n", 16);
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.out, kBanner + "\nV-Weaver> 1 \nV-Weaver> 3 1 " + kEndOfInput);
}

TEST(Cold, ClosesTheSourceFilesItLeaves) {
    // Each include opens the file holding cold; were it left open, the
    // descriptors would run out long before the hundredth.
    Launch run;
    run.files = {{"c.app", "cold\n"}};
    for (int i = 0; i < 100; ++i) run.input += "include c.app\n";
    run.input += "7 .s\n";
    run.max_open_files = 40;
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.out.find("File open error: c.app"), std::string::npos) << r.out;
    size_t colds = 0;
    for (size_t at = r.out.find("...Done"); at != std::string::npos; at = r.out.find("...Done", at + 1))
        ++colds;
    EXPECT_EQ(colds, 101u);
    EXPECT_NE(r.out.find("V-Weaver> 7 "), std::string::npos) << r.out;
}

struct StopCase {
    const char* name;
    std::vector<std::string> args;
    const char* input;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

// zero.app and zero.sgm are /dev/zero: sources of empty lines that never
// end; huge.app and huge.sgm a gigabyte of zero bytes; find.sgm a search
// through a gigabyte. v.app shows a document and searches it.
const StopCase stops[] = {
    {"include", {}, "include zero.app\n1 .s\n"},
    {"seal", {}, "{ zero.app} seal\n1 .s\n"},
    {"list", {}, "list zero.app\n1 .s\n"},
    {"start_up_script", {"zero"}, "1 .s\n"},
    {"a_gigabyte_script", {}, "include huge.app\n1 .s\n"},
    {"the_tokenizer_on_an_endless_document", {"v", "zero.sgm"}, "1 .s\n"},
    {"the_tokenizer_on_a_gigabyte_document", {"v", "huge.sgm"}, "1 .s\n"},
    {"the_search_through_a_gigabyte", {"v", "find.sgm"}, "x\n1 .s\n"},
    {"file_words_in_a_loop", {},
     "{ zero.app} READ fopen constant fh : r begin pad 100 fh fgets drop 0 until ; r\n1 .s\n"},
};

class CtrlC : public ::testing::TestWithParam<StopCase> {};

TEST_P(CtrlC, StopsReadingAndTheNextLineRuns) {
    const StopCase& c = GetParam();
    Launch run;
    run.args = c.args;
    run.input = c.input;
    run.files = {{"v.app", ": <find> 1 24 simple_find ;\nsviewer\n"}, {"find.sgm", "<find>\n"}};
    run.prepare = [](const std::string& dir) {
        for (const char* name : {"zero.app", "zero.sgm"})
            ASSERT_EQ(symlink("/dev/zero", (dir + "/" + name).c_str()), 0);
        // A gigabyte, sparse: zero bytes after what the file holds.
        for (const char* name : {"huge.app", "huge.sgm", "find.sgm"}) {
            int fd = open((dir + "/" + name).c_str(), O_CREAT | O_WRONLY, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(ftruncate(fd, off_t(1) << 30), 0);
            close(fd);
        }
    };
    run.signal_after_ms = 1500;
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Interrupted\nAborted\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("V-Weaver> 1 "), std::string::npos) << r.out;
    struct stat st {};
    EXPECT_NE(stat((r.dir + "/zero.bin").c_str(), &st), 0) << "no sealed copy is left";
}

INSTANTIATE_TEST_SUITE_P(Reading, CtrlC, ::testing::ValuesIn(stops), CaseName());

TEST(HostileFiles, ADirectoryIsNoScript) {
    for (bool start_up : {false, true}) {
        Launch run;
        if (start_up) run.args = {"d"};
        run.input = "include d.app\nlist d.app\n1 .s\n";
        run.prepare = [](const std::string& dir) { ASSERT_EQ(mkdir((dir + "/d.app").c_str(), 0755), 0); };
        RunResult r = run_vweaver(run);
        EXPECT_NE(r.out.find("File open error: d.app\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("ERROR: File d.app\n\nV-Weaver> 1 "), std::string::npos) << r.out;
    }
}

TEST(HostileFiles, AFifoWithoutWriterReadsAsEmpty) {
    Launch run;
    run.input = "include f.app\nlist f.app\n1 .s\n";
    run.prepare = [](const std::string& dir) {
        ASSERT_EQ(mkfifo((dir + "/f.app").c_str(), 0644), 0);
    };
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("V-Weaver> 1 "), std::string::npos) << r.out;
}

TEST(HostileFiles, AScriptWhoseReadsFailEndsThere) {
    // Opened, but every read fails (EIO): as unreadable as a file can be
    // for root, who may open any file.
    Launch run;
    run.input = "include mem.app\n1 .s\n";
    run.prepare = [](const std::string& dir) {
        ASSERT_EQ(symlink("/proc/self/mem", (dir + "/mem.app").c_str()), 0);
    };
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("V-Weaver> 1 "), std::string::npos) << r.out;
}

TEST(HostileFiles, AnUnreadableScriptIsNotOpened) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000";
    Launch run;
    run.input = "include locked.app\n1 .s\n";
    run.files = {{"locked.app", "2 .s\n"}};
    run.prepare = [](const std::string& dir) { chmod((dir + "/locked.app").c_str(), 0); };
    RunResult r = run_vweaver(run);
    EXPECT_NE(r.out.find("File open error: locked.app\n\nV-Weaver> 1 "), std::string::npos) << r.out;
}

struct DocumentCase {
    const char* name;
    void (*make)(const std::string& path);   // makes n.sgm
    const char* shown;                        // what the viewer prints
};

void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }

const DocumentCase documents[] = {
    {"directory", [](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0); },
     "n.sgm\nInput SGML file not found!\n"},
    {"fifo_without_writer", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
     "Core: N\nEOF\n"},
    // Opened, but every read fails (EIO): the end of the document.
    {"whose_reads_fail",
     [](const std::string& path) { ASSERT_EQ(symlink("/proc/self/mem", path.c_str()), 0); },
     "Core: N\nEOF\n"},
    // A zero byte ends its line; a line that starts with one is skipped.
    {"nul_bytes",
     [](const std::string& path) {
         int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
         const char text[] = "<p>a\0b</p>\n\0<p>skipped</p>\n<p>c</p><end>\n";
         ASSERT_EQ(write(fd, text, sizeof text - 1), ssize_t(sizeof text - 1));
         close(fd);
     },
     "Core: N\nc\n\nV-Weaver> 1 "},
};

class HostileDocument : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(HostileDocument, IsShownOrRefusedWithoutHanging) {
    Launch run;
    run.args = {"n"};
    run.input = "1 .s\n";
    run.files = {{"n.app",
                  "80 string buf : <p> buf read_into ; : </p> buf dup strlen type clear_read ;\n"
                  ": <end> #tib >in ! bye ;\nsviewer\n"}};
    run.prepare = [](const std::string& dir) { GetParam().make(dir + "/n.sgm"); };
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(GetParam().shown), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Documents, HostileDocument, ::testing::ValuesIn(documents), CaseName());

TEST(FullDisk, FileWordsReportEveryFailedWrite) {
    // fputs, fputc, fcr, fwrite and fputline on a full disk.
    std::string out = session(
        "{ /dev/full} WRITE fopen constant fh\n"
        "{ abc} here fh fputs . 65 fh fputc . fh fcr . here 3 fh fwrite . here fh fputline . .\n");
    EXPECT_EQ(without_prompts(out), "-1 -1 -1 0 -1 -1 ");
}

struct LostOutputCase {
    const char* name;
    const char* stdout_to;
    const char* reason;
};

void PrintTo(const LostOutputCase& c, std::ostream* os) { *os << c.name; }

const LostOutputCase lost[] = {
    {"full_disk", "/dev/full", "No space left on device"},
    {"closed", "-", "Bad file descriptor"},
};

class LostOutput : public ::testing::TestWithParam<LostOutputCase> {};

TEST_P(LostOutput, IsReportedAndTheStatusSaysSo) {
    // fputs on standard output: its result (-1, the byte 255) goes to r.txt.
    Launch run;
    run.input = "1 2 + .\n{ /dev/stdout} WRITE fopen constant fh\n"
                "{ x} here fh fputs { r.txt} WRITE fopen fputc drop\n";
    run.stdout_to = GetParam().stdout_to;
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("vweaver: cannot write standard output: ") + GetParam().reason + "\n");
    EXPECT_EQ(r.file("r.txt"), "\xff");
}

INSTANTIATE_TEST_SUITE_P(StandardOutput, LostOutput, ::testing::ValuesIn(lost), CaseName());

}  // namespace
