// Tests of the engine as a whole: one reset brings every subsystem back to
// its start state, so that full sessions can run one after another inside
// one process (as a test or a fuzz target runs them).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/start.h"
#include "core/input.h"
#include "core/outer.h"
#include "core/parser.h"
#include "platform/console.h"
#include "subsystems.h"
#include "unit/support.h"

namespace {

class EngineReset : public ::testing::Test {
protected:
    TempDir dir;

    void SetUp() override {
        install_subsystems();
        console_capture_start();
        // A start-up script that leaves state behind in every subsystem: a
        // half-built picture, a heap of definitions, BASE at 16, a file open
        // for writing, a sealed copy, both source slots taken when bye comes.
        dir.write("app.app",
                  "\\ leaves something behind everywhere\n"
                  "0 0 # #> swap drop .\n"
                  ": sq dup * ; 12 sq . 255 hex .\n"
                  "{ " + dir.at("out.txt") + "} WRITE fopen constant fh fh .\n"
                  "{ text} here fh fputs .\n"
                  "{ " + dir.at("part.app") + "} seal\n"
                  "-42 0 <# # #\n"
                  ": sq ; include " + dir.at("lib.app") + "\n");
        dir.write("lib.app", ": from-lib 7 . .\" lib done\" ; from-lib cr\nbye\n");
        dir.write("part.app", "1 2 + .\n");
    }
    void TearDown() override { engine_reset(); }   // closes what the last session left open

    // Runs the program on app.app in-process as main does, after the engine
    // reset; the script ends with bye. Returns what it printed and, once the
    // reset has closed the files, the files it wrote.
    std::string session(std::string* written) {
        engine_reset();
        std::snprintf(autoload(), AUTOLOAD_SIZE, "%s", dir.at("app.app").c_str());
        take_output();
        oi_init();
        std::string out = take_output();
        engine_reset();
        *written = dir.read("out.txt") + "|" + dir.read("part.bin");
        std::remove(dir.at("out.txt").c_str());
        std::remove(dir.at("part.bin").c_str());
        return out;
    }
};

TEST_F(EngineReset, TwoFullSessionsInOneProcessGiveTheSameResults) {
    std::string files1, files2;
    std::string first = session(&files1);
    EXPECT_NE(first.find("\nBuild primitives...\n...Done\n\nV-Weaver> Core: "), std::string::npos)
        << first;
    EXPECT_NE(first.find("80 144 ff 1 74 Too many files open\nAborted"), std::string::npos) << first;
    EXPECT_NE(first.find("sq: Word redefined...\nToo many files open\nAborted\n\n7 lib done"),
              std::string::npos)
        << first;
    EXPECT_EQ(files1.substr(0, 5), "text|");
    EXPECT_GT(files1.size(), 5u) << "a sealed copy was written";

    std::string second = session(&files2);
    EXPECT_EQ(second, first);
    EXPECT_EQ(files2, files1);
}

}  // namespace
