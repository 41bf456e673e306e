// commands.cpp - leaving the language for a moment: command lines through
// /bin/sh, an interactive shell, the directory listing, showing a text file
// and the external editor. run_command and run_shell hand the terminal over
// and take it back.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/dict.h"
#include "core/machine.h"
#include "core/parser.h"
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

const char default_editor[] = "emacs";

// The user's editor: VISUAL, else EDITOR, else emacs. The value is split
// at blanks into the program and its own arguments ("code --wait").
std::vector<std::string> editor_words() {
    const char* chosen = default_editor;
    for (const char* var : {"VISUAL", "EDITOR"}) {
        const char* v = std::getenv(var);
        if (v && v[strspn(v, " \t")]) {
            chosen = v;
            break;
        }
    }
    std::vector<std::string> words;
    for (const char* p = chosen; *p;) {
        size_t blank = strspn(p, " \t");
        p += blank;
        size_t n = strcspn(p, " \t");
        if (n) words.emplace_back(p, n);
        p += n;
    }
    return words;
}

void run_limited(const char* cmdline) {
    if (std::strlen(cmdline) <= MAX_COMMAND) run_command(cmdline);
}

// Writes "[End]" and waits for one character of standard input, so that
// what the command wrote stays on the screen until the user has read it.
void end_shell() {
    out_puts("[End]");
    kbd_read_char();
}

}  // namespace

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
    while (!vm().QUIT && stream_gets(s, piece, int(da::HERE_SIZE)) > 0) out_puts(piece);
    stream_close(s);
}

// The editor's command line (its name, a blank, the text of the here
// buffer) is assembled in pad for scripts to see; the editor itself gets the
// file name as one argument, exactly as written, and no shell reads it, so
// blanks, quotes, ';', '|', '$(...)' and backquotes in a name stay part of
// the name. An empty here text starts the editor without a file. A name too
// long for pad together with "emacs " is not run.
void do_edit() {
    char file[da::HERE_SIZE];
    if (!here_text(file, sizeof file)) return;
    if (sizeof default_editor + std::strlen(file) > MAX_COMMAND) return;
    std::vector<std::string> words = editor_words();
    std::string cmd = words.front();
    for (size_t i = 1; i < words.size(); ++i) cmd += " " + words[i];
    cmd += std::string(" ") + file;
    arena_put_cstr(da::PAD, cmd.c_str(), da::PAD_SIZE);
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    if (file[0]) argv.push_back(file);
    argv.push_back(nullptr);
    run_program(argv.data());
}
