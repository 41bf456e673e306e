// commands.cpp - leaving the language for a moment: command lines through
// /bin/sh, an interactive shell, the directory listing, showing a text file
// and the external editor. run_command and run_shell hand the terminal over
// and take it back.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/dict.h"
#include "core/outer.h"
#include "core/state.h"
#include "core/where.h"
#include "io/io.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/process.h"

namespace {

// The longest command line the command interpreter is handed; longer ones
// do not run.
constexpr size_t MAX_COMMAND = 123;

const char editor[] = "emacs";

void run_limited(const char* cmdline) {
    if (std::strlen(cmdline) <= MAX_COMMAND) run_command(cmdline);
}

}  // namespace

void end_shell() {
    out_puts("[End]");
    kbd_read_char();
}

void do_system() {
    char cmd[da::HERE_SIZE];
    if (here_text(cmd, sizeof cmd)) run_limited(cmd);
}

void do_shell() {
    out_puts("Type EXIT to return to QUILL...\n");
    run_shell();
    end_shell();
}

void do_dir() {
    run_limited("dir");
    end_shell();
}

// The next word names a text file; its text goes to standard output as it
// stands, read through the here buffer 127 characters at a time.
void do_list() {
    if (!next_word()) return;
    char name[da::PAD_SIZE];
    counted_text(da::PAD, name);
    Stream* s = stream_open(name, "r");
    if (!s) {
        out_error("ERROR: File %s\n", name);
        return;
    }
    char* piece = reinterpret_cast<char*>(ptr(da::HERE_HERE));
    while (!vm.QUIT && stream_gets(s, piece, int(da::HERE_SIZE)) > 0) out_puts(piece);
    stream_close(s);
}

// The editor's name, a blank and the text of the here buffer, assembled in
// pad; a command line that does not fit is not run.
void do_edit() {
    char file[da::HERE_SIZE];
    if (!here_text(file, sizeof file)) return;
    if (sizeof editor + std::strlen(file) > MAX_COMMAND) return;
    std::string cmd = std::string(editor) + " " + file;
    arena_put_cstr(da::PAD, cmd.c_str(), da::PAD_SIZE);
    run_command(cmd.c_str());
}
