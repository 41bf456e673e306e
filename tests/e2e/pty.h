// pty.h - vweaver on the child side of a pseudo-terminal (80 x 25 unless
// another size is given): keys typed at it, what it draws read back
// (cursor-position queries answered), the window resized, and the
// terminal's mode read from the master side.
#pragma once
#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>
#include <vector>

/** The prompt, as the terminal shows it. */
constexpr const char* PROMPT = "V-Weaver> ";

/** How often what occurs in text. */
int count_of(const std::string& text, const std::string& what);

class Terminal {
public:
    std::string seen;            // everything the program wrote
    struct termios initial {};   // the mode the terminal starts in
    std::string cursor_answer = "\x1b[1;1R";   // what a cursor-position query gets

    Terminal() = default;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    ~Terminal();

    /** Starts vweaver with args in dir, with the extra environment env ("NAME=value"). */
    bool start(const std::string& dir, const std::vector<std::string>& env,
               const std::vector<std::string>& args = {}, int cols = 80, int rows = 25);
    /** Gives the window a new size; the program gets SIGWINCH. */
    void resize(int cols, int rows);
    /** Types keys. */
    void type(const std::string& keys);
    /** Reads until what has been seen `times` times (15 s at most); false when it was not. */
    bool wait_for(const std::string& what, int times = 1);
    /** Reads until done(seen) holds (15 s at most); false when it did not. */
    bool wait_until(const std::function<bool(const std::string&)>& done);
    /** Waits for the program to end; its exit status, or -1 (killed by a signal, or still running). */
    int finish();
    /** Waits until the line editor has the terminal (canonical mode off). */
    bool editing();
    /** The terminal's mode now. */
    struct termios mode() const;
    /** Sends sig to the program. */
    void send(int sig) const;
    /** The program's process id. */
    pid_t pid() const { return pid_; }

private:
    int fd_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    size_t answered_ = 0;    // cursor queries answered

    bool read_some(int ms);
};
