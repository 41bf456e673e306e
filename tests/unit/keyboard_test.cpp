// The keyboard: a Ctrl-C noted before a read waits is not slept through.
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/keyboard.h"
#include "platform/process.h"

namespace {

// Standard input is a pipe that nothing is written to, for the test's length.
class EmptyInput : public ::testing::Test {
protected:
    int saved = -1, pipe_fds[2] = {-1, -1};
    void SetUp() override {
        ASSERT_EQ(pipe(pipe_fds), 0);
        saved = dup(0);
        dup2(pipe_fds[0], 0);
        kbd_reset();
    }
    void TearDown() override {
        dup2(saved, 0);
        for (int fd : {saved, pipe_fds[0], pipe_fds[1]}) close(fd);
        interrupt_pending = 0;
        kbd_reset();
    }
};

TEST_F(EmptyInput, ACtrlCThatCameBeforeTheReadEndsItAtOnce) {
    // The line editor was drawing the last key when Ctrl-C came: the read
    // that follows must not wait for another key.
    interrupt_pending = 1;
    EXPECT_EQ(kbd_read_char(), KBD_INTR);
    char line[16];
    EXPECT_EQ(kbd_read_line(line, sizeof line), KBD_INTR);
}

}  // namespace
