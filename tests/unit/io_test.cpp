// Tests of the input-source table and the file readers, the file words and
// the sealer (its file format, layout rules and refusals), run in-process on
// fixture files in a temporary directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/input.h"
#include "core/outer.h"
#include "core/parser.h"
#include "core/machine.h"
#include "io/io.h"
#include "platform/files.h"
#include "unit/support.h"

namespace {

// Copies tib_len bytes from da::TIB rather than reading to a zero byte, so the string is exactly
// the line the last reader placed in the input buffer.
std::string tib_line() { return std::string(reinterpret_cast<char*>(ptr(da::TIB)), size_t(vm().tib_len)); }

using Lines = std::vector<std::string>;

// What was written since the last call. The plain rendering shows a line end
// only once text follows it, so line ends are left out at both ends.
std::string said() {
    std::string out = take_output();
    // Both ends are searched separately; an output made only of line ends, or empty, gives npos
    // and so "". Example: "\nAborted\n\n" gives a = 1, b = 7 and "Aborted".
    size_t a = out.find_first_not_of('\n'), b = out.find_last_not_of('\n');
    return a == std::string::npos ? "" : out.substr(a, b - a + 1);
}

// ---- the source table and the plain reader --------------------------------------

class SourceTest : public MachineTest {
protected:
    // Each test gets its own temporary directory: dir.write makes fixture files in it and dir.at
    // gives their full paths.
    TempDir dir;
    // Every line the current file source gives, as read_include returns them.
    Lines read_all() {
        Lines lines;
        while (read_include()) lines.push_back(tib_line());
        return lines;
    }
};

TEST_F(SourceTest, ReadsNonEmptyLinesWithoutLineEnds) {
    // Empty lines are skipped, CRLF loses both bytes, trailing blanks stay, the TAB becomes four
    // blanks, and the last line counts without a line end.
    dir.write("a.app", "one\n\n\ntwo  \r\n\tthree\nlast");
    ASSERT_TRUE(open_source(dir.at("a.app").c_str()));
    EXPECT_EQ(read_all(), (Lines{"one", "two  ", "    three", "last"}));
    EXPECT_EQ(sources().file_eof, 0) << "only closing the file sets file_eof";
}

TEST_F(SourceTest, AByte26EndsATextFile) {
    // The literal is split after \x1a because 4 is a hex digit and would otherwise join the
    // escape.
    dir.write("dos.app", "1 2\r\n3\r\n\x1a" "4 5\r\n");
    ASSERT_TRUE(open_source(dir.at("dos.app").c_str()));
    EXPECT_EQ(read_all(), (Lines{"1 2", "3"}));
}

TEST_F(SourceTest, LongLinesArriveInPiecesOf255) {
    std::string line(300, 'x');
    // 300 x's arrive as 255 and 45; exactly 255 y's make one piece with no empty piece after them.
    dir.write("long.app", line + "\n" + std::string(255, 'y') + "\nz\n");
    ASSERT_TRUE(open_source(dir.at("long.app").c_str()));
    EXPECT_EQ(read_all(), (Lines{std::string(255, 'x'), std::string(45, 'x'),
                                 std::string(255, 'y'), "z"}));
}

TEST_F(SourceTest, TabsThatDoNotFitAreCutWithOneMessagePerLostCharacter) {
    // 70 TABs need 280 blanks: 63 TABs and 3 blanks of the 64th fit.
    dir.write("tabs.app", std::string(70, '\t') + "\nnext\n");
    ASSERT_TRUE(open_source(dir.at("tabs.app").c_str()));
    // Output from opening is discarded so that said() shows only the messages of this read.
    take_output();
    ASSERT_TRUE(read_include());
    EXPECT_EQ(tib_line(), std::string(255, ' '));
    std::string expected = "Too many TABS in input line ";
    // 63 TABs fit whole, so the 64th to the 70th are lost: seven messages, one already in the
    // initial string and six added here.
    for (int i = 1; i < 7; ++i) expected += "\nToo many TABS in input line ";
    EXPECT_EQ(said(), expected);
    ASSERT_TRUE(read_include());
    EXPECT_EQ(tib_line(), "next");
}

TEST_F(SourceTest, MissingFileLeavesTheSourcesAsTheyWere) {
    dir.write("a.app", "a\n");
    ASSERT_TRUE(open_source(dir.at("a.app").c_str()));
    // The current reader is saved so the refused open can be shown to leave it unchanged.
    auto reader = vm().READ_WA;
    EXPECT_FALSE(open_source(dir.at("nosuch.app").c_str()));
    EXPECT_EQ(said(), "File open error: " + dir.at("nosuch.app"));
    EXPECT_EQ(sources().INPUT_SOURCE, 1);
    EXPECT_EQ(sources().this_file, 0);
    EXPECT_EQ(vm().READ_WA, reader);
}

TEST_F(SourceTest, SecondOpenAbortsButIsReadAndAThirdIsRefused) {
    dir.write("a.app", "a1\na2\n");
    dir.write("b.app", "b1\n");
    dir.write("c.app", "c1\n");
    ASSERT_TRUE(open_source(dir.at("a.app").c_str()));
    set_source_reader(read_binary);   // slot 0 keeps its own reader
    // The second file still opens and becomes the current source even though it prints the abort
    // and sets ABORT.
    ASSERT_TRUE(open_source(dir.at("b.app").c_str()));
    EXPECT_EQ(said(), "Too many files open\nAborted");
    EXPECT_EQ(vm().ABORT, 1);
    // ABORT is cleared by hand so the next open starts from a clean flag.
    vm().ABORT = 0;
    EXPECT_FALSE(open_source(dir.at("c.app").c_str()));
    EXPECT_EQ(said(), "Too many files open\nAborted");
    // The refused third open leaves two sources, with b.app on top and its reader current.
    EXPECT_EQ(sources().INPUT_SOURCE, 2);
    EXPECT_EQ(vm().READ_WA, read_include);
    ASSERT_TRUE(vm().READ_WA());
    EXPECT_EQ(tib_line(), "b1");
    EXPECT_FALSE(vm().READ_WA());
    // Closing b.app returns to a.app with the reader it had before, and file_eof set by the close.
    close_include();
    EXPECT_EQ(sources().INPUT_SOURCE, 1);
    EXPECT_EQ(vm().READ_WA, read_binary) << "the file below gets its own reader back";
    EXPECT_EQ(sources().file_eof, 1);
    // Closing the last file falls back to the console reader.
    close_include();
    EXPECT_EQ(vm().READ_WA, read_stdin);
}

TEST_F(SourceTest, UpperCaseNamesFindLowerCaseFiles) {
    dir.write("defs.app", "d\n");
    // The name is given in capitals while the file on disk is lower case; the source still opens.
    ASSERT_TRUE(open_source((dir.path + "/DEFS.APP").c_str()));
    EXPECT_EQ(read_all(), (Lines{"d"}));
}

// ---- reading lines in runs -------------------------------------------------------

// stream_gets and stream_read_until take the bytes the C library has
// buffered in runs; each must give what reading byte by byte through
// stream_getc gives, at the buffer's 4096-byte edges too, and leave the
// file at the same place.
struct RunCase {
    const char* name;
    std::string text;
    // The fopen-style mode passed to stream_open: "r" for text and "rb" for binary.
    const char* mode;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// The line reader of the file layer, a byte at a time: fgets' rule over stream_getc.
std::string gets_by_byte(Stream* s, int n) {
    std::string got;
    // As fgets does: at most n - 1 bytes, stopping after a line end or at the end of the file.
    while (int(got.size()) < n - 1) {
        int c = stream_getc(s);
        if (c == EOF) break;
        got += char(c);
        if (c == '\n') break;
    }
    return got;
}

// stream_read_until's rule over stream_getc: a stop byte is left unread.
std::string until_by_byte(Stream* s, size_t n, int stop) {
    std::string got;
    while (got.size() < n) {
        int c = stream_getc(s);
        if (c == EOF) break;
        if (c == stop) {
            // The stop byte goes back into the underlying FILE so the next read of either stream
            // sees it.
            std::ungetc(c, s->f);
            break;
        }
        got += char(c);
        if (c == '\n') break;
    }
    return got;
}

const RunCase run_cases[] = {
    {"plain_lines", "one\ntwo\n\nlast", "r"},
    {"crlf_across_the_buffer_edge", std::string(4095, 'a') + "\r\nb\r\n" + std::string(4094, 'c') + "\r\nd", "r"},
    {"lone_and_final_cr", "a\rb\r\r\nc\r", "r"},
    {"byte_26_ends_the_text", "ab\x1a" "cd\nef\n", "r"},
    {"nul_bytes", std::string("a\0b\nc\0", 7), "r"},
    {"tabs", "a\tb\n\t\tc\t", "r"},
    {"lines_longer_than_the_buffer", std::string(9000, 'x') + "\n" + std::string(300, 'y') + "\ty", "r"},
    {"binary_keeps_cr_and_26", "a\r\nb\x1a" "c\rd\n", "rb"},
};

class StreamRunTest : public ::testing::TestWithParam<RunCase> {
protected:
    TempDir dir;
    // Reads the case's file whole through fast and through slow, two streams
    // opened alike, comparing every piece and the position after it.
    template <typename Fast, typename Slow>
    void compare(Fast fast, Slow slow) {
        const RunCase& c = GetParam();
        dir.write("f", c.text);
        Stream* a = stream_open(dir.at("f").c_str(), c.mode);
        // Two separate streams on the same file, so the fast and slow readers never share a buffer
        // or a position.
        Stream* b = stream_open(dir.at("f").c_str(), c.mode);
        ASSERT_TRUE(a && b);
        for (int piece = 0;; ++piece) {
            std::string want = slow(b), got = fast(a);
            ASSERT_EQ(got, want) << "piece " << piece;
            ASSERT_EQ(stream_tell(a), stream_tell(b)) << "piece " << piece;
            // A non-empty piece means more may follow; an empty one means the end or a stop byte,
            // which both streams then read once alike.
            if (!want.empty()) continue;
            // The end, or a stop byte left unread: both take the next byte alike.
            int next = stream_getc(b);
            ASSERT_EQ(stream_getc(a), next) << "piece " << piece;
            // Only when both streams give EOF is the whole file known to have matched.
            if (next == EOF) break;
        }
        stream_close(a);
        stream_close(b);
    }
};

TEST_P(StreamRunTest, GetsTakesWhatByteReadsTake) {
    // n = 2 takes one byte per call; 10000 is larger than the 4096-byte buffer, so a line can span
    // several refills.
    for (int n : {2, 7, 256, 10000}) {
        SCOPED_TRACE("n = " + std::to_string(n));
        compare(
            [&](Stream* s) {
                // One extra byte, all filled with '#', so the check below can see whether a zero
                // was written at buf[got].
                std::vector<char> buf(size_t(n) + 1, '#');
                int got = stream_gets(s, buf.data(), n);
                // After a line, buf[got] must hold the closing zero; at the end got is 0 and
                // buf[0] must still be '#'.
                EXPECT_EQ(buf[size_t(got)], got ? 0 : '#') << "a line is closed by a zero, the end leaves buf";
                return std::string(buf.data(), size_t(got));
            },
            [&](Stream* s) { return gets_by_byte(s, n); });
    }
}

TEST_P(StreamRunTest, ReadUntilTakesWhatByteReadsTake) {
    // 7 forces many short pieces; 4096 matches the buffer size, so a piece can end exactly at a
    // refill.
    for (size_t n : {size_t(7), size_t(4096)}) {
        SCOPED_TRACE("n = " + std::to_string(n));
        compare(
            [&](Stream* s) {
                std::vector<char> buf(n);
                return std::string(buf.data(), stream_read_until(s, buf.data(), n, '\t'));
            },
            [&](Stream* s) { return until_by_byte(s, n, '\t'); });
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StreamRunTest, ::testing::ValuesIn(run_cases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(BaseFn, SplitsAtTheFirstDotOfTheFileName) {
    struct Case {
        const char* name;
        const char* base;
        const char* ext;
    };
    const Case cases[] = {
        {"memo.app", "memo", "app"},          {"a.b.c", "a", "b.c"},
        {"noext", "noext", ""},               {"../dir/x.app", "../dir/x", "app"},
        {"./x", "./x", ""},                   {"d.v1/MEMO.BIN", "d.v1/MEMO", "BIN"},
    };
    for (const Case& c : cases) {
        char base[64], ext[8];
        // Dots before the last slash are not taken, so "../dir/x.app" and "d.v1/MEMO.BIN" split at
        // the file name's own dot.
        base_fn(c.name, base, sizeof base, ext, sizeof ext);
        EXPECT_STREQ(base, c.base) << c.name;
        EXPECT_STREQ(ext, c.ext) << c.name;
    }
    // Room for three characters and the zero in base, and two and the zero in ext.
    char base[4], ext[3];
    base_fn("abcdef.ghijk", base, sizeof base, ext, sizeof ext);
    EXPECT_STREQ(base, "abc") << "cut to the room given";
    EXPECT_STREQ(ext, "gh");
}

// ---- file words -------------------------------------------------------------------

class FileWordsTest : public MachineTest {
protected:
    TempDir dir;
    // Scratch memory for texts and buffers.
    static constexpr Addr BUF = da::HEAP_START + 0x10000;

    int32_t open_file(const std::string& name, Addr mode) {
        // file_fopen takes the file name from the here text and the mode's address from the stack,
        // and leaves the handle, 0 when the open fails.
        arena_put_cstr(da::HERE_HERE, dir.at(name).c_str(), da::HERE_SIZE);
        pushsp_A(mode);
        file_fopen();
        return popsp();
    }
    Addr text(const std::string& s, Addr at = BUF) {
        arena_put_cstr(at, s.c_str(), uint32_t(s.size() + 1));
        return at;
    }
    // The stack is emptied before and after, so the returned cells are just what the word left;
    // args are pushed in order, the last on top.
    Cells run(Cells args, void (*word)()) {
        vm().SP = 0;
        for (int32_t a : args) pushsp(a);
        word();
        Cells out = stack();
        vm().SP = 0;
        return out;
    }
};

TEST_F(FileWordsTest, WritesAndReadsBackAFile) {
    int32_t fh = open_file("out.txt", da::MODE_W);
    ASSERT_GT(fh, 0);
    // As expected here, the line write leaves the last character written and the line end, 10.
    EXPECT_EQ(run({int32_t(text("first")), fh}, file_fputline), (Cells{'t', 10}));
    EXPECT_EQ(run({int32_t(text("")), fh}, file_fputs), (Cells{0}));
    EXPECT_EQ(run({0x1C8, fh}, file_fputc), (Cells{0xC8})) << "low 8 bits, unsigned";
    EXPECT_EQ(run({fh}, file_fcr), (Cells{10}));
    // The text write leaves its last character, 'l' of "tail"; the empty text above left 0.
    EXPECT_EQ(run({int32_t(text("tail")), fh}, file_fputs), (Cells{'l'}));
    run({fh}, file_fclose);
    EXPECT_EQ(dir.read("out.txt"), "first\n\xC8\ntail");

    fh = open_file("OUT.TXT", da::MODE_R);
    ASSERT_GT(fh, 0) << "a read finds the file whatever the case of its name";
    // A counted read: the length goes in the byte at BUF and the text, with its line end, from BUF
    // + 1; "first\n" is 6 bytes.
    EXPECT_EQ(run({int32_t(BUF), 100, fh}, file_fgets), (Cells{6}));
    EXPECT_EQ(ldb(BUF), 6);
    EXPECT_STREQ(reinterpret_cast<char*>(ptr(BUF + 1)), "first\n");
    // 0xC8 is 200, which read as a signed byte is 200 - 256 = -56.
    EXPECT_EQ(run({fh}, file_fgetc), (Cells{-56})) << "sign-extended";
    // Position 7 is "first\n" (6 bytes) plus the 0xC8 byte.
    EXPECT_EQ(run({fh}, file_ftell), (Cells{7}));
    // Position 7 holds the lone line end after 0xC8, so this read takes just "\n".
    EXPECT_EQ(run({int32_t(BUF), 3, fh}, file_fgets), (Cells{1}));
    EXPECT_EQ(run({int32_t(BUF), 3, fh}, file_fgets), (Cells{2})) << "n - 1 characters at most";
    EXPECT_STREQ(reinterpret_cast<char*>(ptr(BUF + 1)), "ta");
    EXPECT_EQ(run({int32_t(BUF), 100, fh}, file_fgets), (Cells{2}));
    stb(BUF, 77);
    EXPECT_EQ(run({int32_t(BUF), 100, fh}, file_fgets), (Cells{0}));
    EXPECT_EQ(ldb(BUF), 77) << "the end of the file leaves the count byte alone";
    EXPECT_EQ(run({fh}, file_fgetc), (Cells{-1}));
    // Origin 2 with offset 0 goes to the end; the size 12 is 6 + 1 + 1 + 4 bytes.
    EXPECT_EQ(run({2, 0, fh}, file_fseek), (Cells{0}));
    EXPECT_EQ(run({fh}, file_ftell), (Cells{12})) << "the size";
    EXPECT_NE(run({7, 0, fh}, file_fseek), (Cells{0})) << "unknown origin";
    // With n = 1 there is room only for the zero: the count is 0 and BUF + 1 is cleared.
    EXPECT_EQ(run({int32_t(BUF), 1, fh}, file_fgets), (Cells{0}));
    EXPECT_EQ(ldb(BUF), 0);
    EXPECT_EQ(ldb(BUF + 1), 0);
    run({fh}, file_fclose);
}

TEST_F(FileWordsTest, TextModeReadsDosLineEndsBinaryModeKeepsThem) {
    dir.write("dos.txt", "ab\r\ncd\x1axyz");
    int32_t fh = open_file("dos.txt", da::MODE_R);
    std::string got;
    for (int c; (c = run({fh}, file_fgetc)[0]) != -1;) got += char(c);
    // Text mode turns CRLF into a line end and stops at byte 26, so "xyz" is never read.
    EXPECT_EQ(got, "ab\ncd");
    run({fh}, file_fclose);
    // The mode text goes to BUF + 200 so it does not overlap the read buffer at BUF.
    fh = open_file("dos.txt", text("rb", BUF + 200));
    ASSERT_GT(fh, 0);
    EXPECT_EQ(run({int32_t(BUF), 100, fh}, file_fread), (Cells{10}));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(ptr(BUF)), 10), "ab\r\ncd\x1axyz");
    run({fh}, file_fclose);
    fh = open_file("bin.dat", text("wb", BUF + 200));
    // Writes the first four bytes just read; binary mode keeps the CR, as the file's contents
    // show.
    EXPECT_EQ(run({int32_t(BUF), 4, fh}, file_fwrite), (Cells{4}));
    run({fh}, file_fclose);
    EXPECT_EQ(dir.read("bin.dat"), "ab\r\n");
}

TEST_F(FileWordsTest, FailedOpensPushZero) {
    EXPECT_EQ(open_file("nosuch.txt", da::MODE_R), 0);
    dir.write("x.txt", "x");
    EXPECT_EQ(open_file("x.txt", da::MODE_B), 0) << "\"b\" alone is refused";
    EXPECT_EQ(open_file("x.txt", text("rq", BUF + 200)), 0);
    // The whole here area is filled with no zero byte, so the name has no end within its room.
    std::string unterminated(da::HERE_SIZE, 'n');
    std::memcpy(ptr(da::HERE_HERE), unterminated.data(), da::HERE_SIZE);
    pushsp_A(da::MODE_W);
    file_fopen();
    EXPECT_EQ(popsp(), 0) << "a name without its zero byte is not cut short and opened";
}

TEST_F(FileWordsTest, HandlesThatAreNotOpenTouchNoStream) {
    int32_t fh = open_file("x.txt", da::MODE_W);
    run({fh}, file_fclose);
    // Zero, a negative number, a closed handle, a small and a huge number: every kind of handle
    // that names no open stream.
    for (int32_t bad : {0, -1, fh, 33, 1 << 30}) {
        Addr s = bad == 0 ? 4 : text("abc");   // not even looked at
        EXPECT_EQ(run({bad}, file_fgetc), (Cells{-1})) << bad;
        EXPECT_EQ(run({int32_t(BUF), 10, bad}, file_fgets), (Cells{0})) << bad;
        EXPECT_EQ(run({65, bad}, file_fputc), (Cells{-1})) << bad;
        EXPECT_EQ(run({int32_t(s), bad}, file_fputs), (Cells{-1})) << bad;
        EXPECT_EQ(run({bad}, file_fcr), (Cells{-1})) << bad;
        // The line write reports a failure for the text and again for the line end.
        EXPECT_EQ(run({int32_t(s), bad}, file_fputline), (Cells{-1, -1})) << bad;
        EXPECT_EQ(run({bad}, file_ftell), (Cells{-1})) << bad;
        EXPECT_NE(run({0, 0, bad}, file_fseek), (Cells{0})) << bad;
        EXPECT_EQ(run({int32_t(BUF), 10, bad}, file_fread), (Cells{0})) << bad;
        EXPECT_EQ(run({int32_t(BUF), 10, bad}, file_fwrite), (Cells{0})) << bad;
        EXPECT_EQ(run({bad}, file_fclose), (Cells{}));
        EXPECT_EQ(run({bad}, file_fflush), (Cells{}));
    }
    EXPECT_EQ(take_output(), "") << "no message";
    EXPECT_EQ(dir.read("x.txt"), "");
}

TEST_F(FileWordsTest, BuffersOutsideTheArenaAreRefused) {
    dir.write("x.txt", "hello\n");
    int32_t fh = open_file("x.txt", da::MODE_R);
    // Four bytes before the arena's end, a 100-byte buffer cannot fit.
    EXPECT_EQ(run({int32_t(ARENA_SIZE - 4), 100, fh}, file_fgets), (Cells{0}));
    EXPECT_EQ(run({int32_t(ARENA_SIZE - 4), 100, fh}, file_fread), (Cells{0}));
    EXPECT_EQ(run({4, 2, fh}, file_fwrite), (Cells{0}));
    EXPECT_EQ(said(), "Address out of range\nAborted\n\n"
                     "Address out of range\nAborted\n\n"
                     "Address out of range\nAborted");
    // The refused reads took nothing, so the first byte of the file is still next.
    EXPECT_EQ(run({fh}, file_fgetc), (Cells{'h'})) << "nothing was read";
    run({fh}, file_fclose);
}

// ---- commands ---------------------------------------------------------------------

// edit runs the editor on the file named by the here text; stand-in editors
// on PATH (emacs, vis) record their arguments. VISUAL and EDITOR are unset
// unless a test sets them.
class EditTest : public MachineTest {
protected:
    TempDir dir;
    // PATH is saved when the fixture is made, before SetUp changes it, so TearDown can put it
    // back.
    std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    std::vector<std::pair<const char*, std::string>> saved;
    void SetUp() override {
        MachineTest::SetUp();
        // Each script appends its argument count and arguments to the log, so the tests see
        // exactly what the editor was given.
        dir.write("emacs", "#!/bin/sh\necho \"[$#] $*\" >> " + dir.at("log") + "\n");
        dir.write("vis", "#!/bin/sh\necho \"vis [$#] $*\" >> " + dir.at("log") + "\n");
        chmod(dir.at("emacs").c_str(), 0755);
        chmod(dir.at("vis").c_str(), 0755);
        // The test directory comes first on PATH so these scripts are found before any installed
        // editor.
        setenv("PATH", (dir.path + ":" + old_path).c_str(), 1);
        // VISUAL and EDITOR are saved and cleared so the default editor, emacs, is chosen unless a
        // test sets one.
        for (const char* var : {"VISUAL", "EDITOR"}) {
            if (const char* v = std::getenv(var)) saved.emplace_back(var, v);
            unsetenv(var);
        }
    }
    void TearDown() override {
        setenv("PATH", old_path.c_str(), 1);
        unsetenv("VISUAL");
        unsetenv("EDITOR");
        for (const auto& [var, value] : saved) setenv(var, value.c_str(), 1);
    }
    // Reads the zero-terminated command line that edit built at da::PAD.
    std::string pad_text() { return reinterpret_cast<char*>(ptr(da::PAD)); }
};

TEST_F(EditTest, RunsTheEditorOnTheHereText) {
    interpret("{ notes.txt} edit");
    EXPECT_EQ(pad_text(), "emacs notes.txt") << "the command line is built in pad";
    // An empty here text runs the editor with no argument, logged as "[0] ".
    stb(da::HERE_HERE, 0);
    interpret("edit");
    EXPECT_EQ(pad_text(), "emacs ");
    interpret("{ " + std::string(117, 'f') + "} edit");   // 123 characters in all
    // "emacs " plus 118 characters is 124, one more than the 123 allowed, so nothing is run and
    // the log gains no line.
    interpret("{ " + std::string(118, 'g') + "} edit");   // one too many: not run
    EXPECT_EQ(dir.read("log"), "[1] notes.txt\n[0] \n[1] " + std::string(117, 'f') + "\n");
}

// No shell reads the name: blanks, quotes and the shell's metacharacters
// reach the editor as one argument, as written, and run nothing.
TEST_F(EditTest, TheNameReachesTheEditorAsOneArgumentAsWritten) {
    std::string touch = "touch " + dir.at("ran");
    // Each name would create the file "ran" if a shell read it; the final check shows none did.
    const std::string names[] = {"my file.txt", "a;" + touch,   "$(" + touch + ")",
                                 "`" + touch + "`", "x|" + touch, "it's \"quoted\"", "*"};
    std::string expected;
    for (const std::string& name : names) {
        interpret("{ " + name + "} edit");
        expected += "[1] " + name + "\n";
    }
    EXPECT_EQ(dir.read("log"), expected);
    EXPECT_FALSE(dir.exists("ran"));
}

TEST_F(EditTest, TheUsersEditorFromVisualThenEditor) {
    setenv("EDITOR", "vis -e", 1);
    interpret("{ a.txt} edit");
    // VISUAL wins over EDITOR, and runs of blanks split its words, giving three arguments before
    // the name.
    setenv("VISUAL", " vis  -v -w ", 1);   // VISUAL first; blanks part the words
    interpret("{ b.txt} edit");
    EXPECT_EQ(pad_text(), "vis -v -w b.txt");
    setenv("VISUAL", "", 1);   // empty: as if unset
    interpret("{ c.txt} edit");
    EXPECT_EQ(dir.read("log"), "vis [2] -e a.txt\nvis [3] -v -w b.txt\nvis [2] -e c.txt\n");
}

// ---- sealing ----------------------------------------------------------------------

class SealTest : public MachineTest {
protected:
    TempDir dir;
    // Sealing is run as a script would run it: the name as a here text, then the seal word.
    void seal_file(const std::string& name) { interpret("{ " + dir.at(name) + "} seal"); }

    // The sealed file's lines, unscrambled, checking that no scrambled byte
    // is one a text-line read would take as a line end or the file's end.
    Lines unsealed(const std::string& name) {
        std::string raw = dir.read(name);
        Lines lines;
        std::string line;
        for (char ch : raw) {
            uint8_t c = uint8_t(ch);
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
                continue;
            }
            // 0, 13 and 26 would be taken as a line end or the file's end by a text read; a raw 10
            // has already been taken as a line end above.
            EXPECT_TRUE(c != 0 && c != 13 && c != 26) << "scrambled byte " << int(c);
            line += char(crypt_(c));
        }
        // Text left after the last 10 would be a line with no line end.
        EXPECT_EQ(line, "") << "every line ends with its line end";
        return lines;
    }
    Lines seal_text(const std::string& script) {
        dir.write("s.app", script);
        seal_file("s.app");
        EXPECT_EQ(sources().INPUT_SOURCE, 0) << "the script is closed at its end";
        return unsealed("s.bin");
    }
};

TEST_F(SealTest, MaskNeverMakesALineEndOrFileEndOfAScriptCharacter) {
    for (int c = 1; c < 256; ++c) {
        // crypt_ undoes itself for every byte from 1 to 255.
        EXPECT_EQ(crypt_(crypt_(c)), c);
        // 9 is a TAB (blanks by then), 10 the line end, 26 the file's end;
        // 16 and 23 are refused by the sealer.
        if (c == 9 || c == 10 || c == 26 || c == 16 || c == 23) continue;
        int s = crypt_(c);
        EXPECT_TRUE(s != 0 && s != 10 && s != 13 && s != 26) << c;
    }
}

TEST_F(SealTest, LaysOutItemsDropsCommentsAndKeepsTexts) {
    const std::string w70(70, 'w'), w71(71, 'v'), t75(75, 't'), t125(125, 'u');
    struct Case {
        const char* what;
        std::string script;
        Lines sealed;
    };
    const Case cases[] = {
        {"three words", "x y z\n", {"x y z "}},
        {"empty script", "", {""}},
        {"comments", "a \\ b c\n( d ) e (f g ( h\ni\n", {"a e (f g i "}},
        {"brace text keeps its leading blank", "x {  y}\n", {"x ", "{  y} "}},
        {"70-character word on an empty line", w70 + "\n", {w70 + " "}},
        {"71-character word", w71 + "\n", {"", w71 + " "}},
        {"lines of about 70", "aaaaaaaaa aaaaaaaaa aaaaaaaaa aaaaaaaaa aaaaaaaaa aaaaaaaaa aaaaaaaaa b c\n",
         {"aaaaaaaaa aaaaaaaaa aaaaaaaaa aaaaaaaaa aaaaaaaaa aaaaaaaaa aaaaaaaaa ", "b c "}},
        {"string literals", ": hi .\"  hi   there\" \" a  b\" ;\n",
         {": hi ", ".\"  hi   there\" ", "\" a  b\" ; "}},
        {"texts read by abort\" and .( stay whole",
         "a abort\" x   y\" .( p  q) b\n", {"a ", "abort\" x   y\" ", ".( p  q) b "}},
        {"a long text gets a line of its own", ".\" " + t75 + "\" x\n",
         {"", ".\" ", t75 + "\" ", "x "}},
        {"the longest text fits the line", "{ " + t125 + "}\n", {"", "{ ", t125 + "} "}},
        {"operands are sealed as they stand", "ascii \" ascii ( ascii \\ ascii { emit : ( ;\n",
         {"ascii \" ascii ( ascii \\ ascii { emit : ( ; "}},
        {"include, seal and sviewer end their line", "include lib.app 4 5 seal 6 sviewer 7\n",
         {"include lib.app ", "4 5 seal ", "6 sviewer ", "7 "}},
        {"DOS line ends and byte 26", "1 2\r\n3\r\n\x1a" "4\n", {"1 2 3 "}},
        {"trailing blanks on the last line", "x y   ", {"x y "}},
        {"text without its closing delimiter", "{ abc\nx\n", {"", "{ abc} x "}},
        {"script ending inside a text", "1 .\"", {"1 ", ".\" "}},
    };
    // Each script is sealed in turn and must produce no messages.
    for (const Case& c : cases) {
        EXPECT_EQ(seal_text(c.script), c.sealed) << c.what;
        EXPECT_EQ(take_output(), "") << c.what;
    }
}

TEST_F(SealTest, NamesAreTakenWhole) {
    dir.write("plain", "1\n");
    seal_file("plain");
    EXPECT_EQ(unsealed("plain.bin"), (Lines{"1 "})) << "no '.': the whole name and .bin";
    // Everything after the first dot is dropped however long it is, so the sealed name is the 90
    // n's with ".bin".
    std::string longer = std::string(90, 'n') + ".application";
    dir.write(longer, "2\n");
    seal_file(longer);
    EXPECT_EQ(unsealed(std::string(90, 'n') + ".bin"), (Lines{"2 "}));
}

TEST_F(SealTest, SealsInsideAnOpenSourceAfterTheAbort) {
    dir.write("outer.app", "after\n");
    dir.write("s.app", "x\n");
    // With a source already open, the sealer's own open is a second file: the abort is printed,
    // yet the sealing still runs.
    ASSERT_TRUE(open_source(dir.at("outer.app").c_str()));
    seal_file("s.app");
    EXPECT_EQ(said(), "Too many files open\nAborted");
    EXPECT_EQ(unsealed("s.bin"), (Lines{"x "}));
    EXPECT_EQ(sources().INPUT_SOURCE, 1);
    ASSERT_TRUE(vm().READ_WA());
    EXPECT_EQ(tib_line(), "after") << "the source below goes on with its next line";
}

TEST_F(SealTest, RefusalsLeaveNoSealedFileAndCloseTheScript) {
    seal_file("nosuch.app");
    EXPECT_EQ(said(), "File open error: " + dir.at("nosuch.app"));
    EXPECT_FALSE(dir.exists("nosuch.bin"));

    // Byte 16 is a control character the sealer refuses; the script is closed and no sealed file
    // is left.
    dir.write("ctl.app", "1 2\nx\x10y 3\n4\n");
    seal_file("ctl.app");
    EXPECT_EQ(said(), "Cannot seal a control character in " + dir.at("ctl.app"));
    EXPECT_FALSE(dir.exists("ctl.bin"));
    EXPECT_EQ(sources().INPUT_SOURCE, 0);

    dir.write("blocked.app", "1\n");
    // A directory with the sealed file's name makes creating it fail.
    ASSERT_EQ(mkdir(dir.at("blocked.bin").c_str(), 0755), 0);
    seal_file("blocked.app");
    EXPECT_EQ(said(), "File create error: " + dir.at("blocked.bin"));
    EXPECT_EQ(sources().INPUT_SOURCE, 0);

    // A script whose name already ends in .bin would be sealed onto itself; it is refused and its
    // contents kept.
    dir.write("self.bin", "precious\n");
    seal_file("self.bin");
    EXPECT_EQ(said(), "Cannot seal " + dir.at("self.bin") + " onto itself");
    EXPECT_EQ(dir.read("self.bin"), "precious\n");
    EXPECT_EQ(sources().INPUT_SOURCE, 0);
}

TEST_F(SealTest, SealedReaderReadsTheItemsBack) {
    // The comment is dropped and the 75 q's take a line of their own, as the layout rules above
    // show.
    seal_text("1 2 \\ c\n.\"  a  b\" " + std::string(75, 'q') + "\n");
    ASSERT_TRUE(open_source(dir.at("s.bin").c_str()));
    set_source_reader(read_binary);
    Lines lines;
    while (vm().READ_WA()) lines.push_back(tib_line());
    // read_binary gives each sealed line without its trailing blank; the text keeps its inner
    // blanks.
    EXPECT_EQ(lines, (Lines{"1 2", ".\"  a  b\"", std::string(75, 'q')}));
}

}  // namespace
