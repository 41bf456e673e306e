// console.cpp - glue between the screen model, its sink and stdout.
#include "platform/console.h"

#include <cerrno>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "platform/arena.h"
#include "platform/fdio.h"
#include "platform/plain_sink.h"
#include "platform/term_sink.h"

// The console of an engine: the screen model, the sink that draws it, and
// the terminal it set up.
struct Console {
    Screen screen;
    PlainSink* plain = nullptr;
    TermSink* term = nullptr;
    FlushingSink* host = nullptr;   // an embedding host's sink (console_attach)
    bool stdout_via_model = true;   // false: stdout is redirected away from the terminal
    bool started = false;
    bool shut = false;
    bool own_tty_fd = false;
    struct termios saved {};
    bool have_saved = false;
    char region[32] = "";           // the scroll-region sequence, for signal handlers
    int out_error = 0;              // errno of the first failed write to stdout
    int fixed_cols = 0;             // the window's size given with --size (0: none)
    int fixed_rows = 0;
    bool follow = false;            // the application is told the window's size
};

namespace {

Console& C() { return *current_engine->console; }

// The terminal the program's console draws on, for what gives it back from
// a thread that runs no engine (a sanitizer's report, a signal): the
// terminal is the process's.
int terminal_fd = -1;

// Rows and columns a cursor-position answer may name.
constexpr int MAX_ANSWER = 9999;

// Asks the terminal where its cursor is. Returns false when nothing answers.
bool query_cursor(int fd, int* col, int* row) {
    struct termios raw = C().saved;
    raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &raw) != 0) return false;
    bool ok = false;
    if (::write(fd, "\x1b[6n", 4) == 4) {
        char buf[32];
        size_t n = 0;
        struct pollfd p = {fd, POLLIN, 0};
        while (n < sizeof buf - 1 && poll(&p, 1, 300) > 0) {
            ssize_t r = ::read(fd, buf + n, 1);
            if (r <= 0) break;
            if (buf[n++] == 'R') break;
        }
        buf[n] = 0;
        const char* esc = std::strrchr(buf, '\x1b');
        // The answer is the terminal's, not trusted: a position no terminal
        // has (0, negative, absurdly far) counts as no answer.
        ok = esc && std::sscanf(esc, "\x1b[%d;%dR", row, col) == 2 && *row >= 1 &&
             *row <= MAX_ANSWER && *col >= 1 && *col <= MAX_ANSWER;
    }
    tcsetattr(fd, TCSANOW, &C().saved);
    return ok;
}

// Reads the terminal's size and notes the matching scroll-region sequence.
void read_size(Console& c) {
    TermSink& t = *c.term;
    struct winsize ws {};
    if (ioctl(t.fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        t.cols = ws.ws_col;
        t.rows = ws.ws_row;
    }
    std::snprintf(c.region, sizeof c.region, "\x1b[1;%dr", t.visible_rows());
}

// Puts the notice that the terminal is smaller than the console into the model.
void notice_small(Console& c, int cols, int rows) {
    char msg[160];
    std::snprintf(msg, sizeof msg, "Terminal is %dx%d, smaller than %dx%d.\n", c.term->cols,
                  c.term->rows, cols, rows);
    for (const char* p = msg; *p; ++p) c.screen.tty_put(uint8_t(*p));
}

// Puts the model's cursor where the terminal's is; a cursor below the
// model's last row is brought up to it by scrolling the terminal.
void take_cursor(Console& c, int col, int row) {
    TermSink& t = *c.term;
    Screen& s = c.screen;
    if (row > s.rows) {
        t.out += "\x1b[r";   // scroll the whole terminal, not the model's region
        t.move(1, t.rows);
        t.out.append(size_t(row - s.rows), '\n');
        row = s.rows;
    }
    s.x = col > s.cols ? s.cols : col;
    s.y = row;
}

void setup_terminal(int fd) {
    Console& c = C();
    c.term = new TermSink(&c.screen, fd);
    terminal_fd = fd;
    TermSink& t = *c.term;
    // The locale matters at a terminal only (its character set, the line
    // editor's characters); through pipes and files, reading it took a
    // sixth of the start-up's time.
    std::setlocale(LC_CTYPE, "");
    const char* cs = nl_langinfo(CODESET);
    t.utf8 = cs && std::strcmp(cs, "UTF-8") == 0;
    read_size(c);
    c.have_saved = tcgetattr(fd, &c.saved) == 0;
    int col = 1, row = 1;
    if (!c.have_saved || !query_cursor(fd, &col, &row)) {
        t.out += "\x1b[H\x1b[2J";
        col = row = 1;
    }
    take_cursor(c, col, row);
    c.screen.sink = &t;
    t.enter();
    if (t.cols < SCREEN_COLS || t.rows < SCREEN_ROWS) notice_small(c, SCREEN_COLS, SCREEN_ROWS);
}

void flush_plain() {
    if (PlainSink* p = C().plain) {
        p->write_out();
        if (p->error) console_output_error(p->error);
    }
}

}  // namespace

void console_init() {
    Console& c = C();
    if (c.started) return;
    c.started = true;
    int fd = -1;
    if (isatty(1)) {
        fd = 1;
    } else {
        fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        c.own_tty_fd = fd >= 0;
    }
    if (fd >= 0) {
        setup_terminal(fd);
        c.stdout_via_model = (fd == 1);
    } else {
        c.plain = new PlainSink(&c.screen);
        c.screen.sink = c.plain;
        c.stdout_via_model = true;
    }
}

void console_reset() {
    Console& c = C();
    ScreenSink* sink = c.screen.sink;
    int rows = c.screen.rows;
    c.screen = Screen();
    c.screen.sink = sink;
    c.follow = false;
    if (c.term && rows != c.screen.rows) c.term->enter();   // the scroll region of 25 rows again
    if (c.plain) {
        c.plain->line = 1;
        c.plain->col = 1;
    }
    if (c.term) {
        c.term->forget_cursor();
        c.term->cur_bold = !c.screen.bold;   // forces the attribute out again
    }
    if (c.host) c.host->restart();
}

void console_output_error(int err) {
    Console& c = C();
    if (c.out_error) return;
    c.out_error = err;
    char msg[160];
    int n = std::snprintf(msg, sizeof msg, "vweaver: cannot write standard output: %s\n",
                          std::strerror(err));
    if (n > 0) write_fully(2, msg, size_t(n) < sizeof msg ? size_t(n) : sizeof msg - 1);
}

bool console_output_failed() { return C().out_error != 0; }

void console_flush() {
    Console& c = C();
    if (!c.stdout_via_model && std::fflush(stdout) != 0) console_output_error(errno);
    if (c.term) c.term->sync();
    flush_plain();
    if (c.host) c.host->flush();
}

void console_shutdown() {
    Console& c = C();
    if (!c.started || c.shut) return;
    c.shut = true;
    if (!c.stdout_via_model && std::fflush(stdout) != 0) console_output_error(errno);
    if (c.term) {
        // Leave the user's shell on a fresh line below the program's output.
        if (c.screen.x != 1) {
            c.screen.x = 1;
            c.screen.line_feed();
        }
        c.term->leave();
        if (c.have_saved) tcsetattr(c.term->fd, TCSANOW, &c.saved);
    }
    if (c.plain) {
        c.plain->finish();
        flush_plain();
    }
}

void console_suspend() {
    Console& c = C();
    // A child writes where the stream stands: bring it to the cursor first.
    if (c.plain) c.plain->catch_up();
    console_flush();
    if (c.term) {
        c.term->leave();
        if (c.have_saved) tcsetattr(c.term->fd, TCSANOW, &c.saved);
    }
}

void console_resume() {
    Console& c = C();
    if (!c.term) return;
    read_size(c);
    int col = 1, row = 1;
    if (query_cursor(c.term->fd, &col, &row)) take_cursor(c, col, row);
    c.term->enter();
}

void console_signal_stop() {
    if (!current_engine || !current_engine->console) return;
    Console& c = C();
    if (!c.term) return;
    // Save and restore the cursor around the region reset, which homes it.
    static const char reset[] = "\x1b" "7\x1b[r\x1b" "8\x1b[0m\x1b[?25h";
    ssize_t r = ::write(c.term->fd, reset, sizeof reset - 1);
    (void)r;
    if (c.have_saved) tcsetattr(c.term->fd, TCSANOW, &c.saved);
}

void console_signal_continue() {
    if (!current_engine || !current_engine->console) return;
    Console& c = C();
    if (!c.term) return;
    ssize_t r = ::write(c.term->fd, "\x1b" "7", 2);
    r = ::write(c.term->fd, c.region, std::strlen(c.region));
    r = ::write(c.term->fd, "\x1b" "8", 2);
    (void)r;
    c.term->forget_cursor();
    c.term->cur_bold = !c.screen.bold;   // forces the attribute out again
}

void console_resized() {
    Console& c = C();
    if (!c.term) return;
    read_size(c);
    c.term->enter();
}

void console_set_utf8(bool on) {
    Screen& s = C().screen;
    if (s.utf8 == on) return;
    s.decoder.cut();
    s.utf8 = on;
}

bool console_utf8() { return C().screen.utf8; }

void console_fix_size(int cols, int rows) {
    Console& c = C();
    c.fixed_cols = cols;
    c.fixed_rows = rows;
}

void console_window_size(int* cols, int* rows) {
    Console& c = C();
    int w = SCREEN_COLS, h = SCREEN_ROWS;
    if (c.fixed_cols) {
        w = c.fixed_cols;
        h = c.fixed_rows;
    } else if (c.term) {
        w = c.term->cols;
        h = c.term->rows;
    }
    *cols = w < MIN_COLS ? MIN_COLS : w > MAX_COLS ? MAX_COLS : w;
    *rows = h < MIN_ROWS ? MIN_ROWS : h > MAX_ROWS ? MAX_ROWS : h;
}

void console_follow_window(bool on) { C().follow = on; }

bool console_window_changed() {
    Console& c = C();
    if (!c.follow) return false;
    int cols, rows;
    console_window_size(&cols, &rows);
    return cols != c.screen.cols || rows != c.screen.rows;
}

void console_take_window() {
    Console& c = C();
    int cols = SCREEN_COLS, rows = SCREEN_ROWS;
    if (c.follow) console_window_size(&cols, &rows);
    Screen& s = c.screen;
    if (cols == s.cols && rows == s.rows) return;
    s.resize(cols, rows);
    if (c.term) {
        read_size(c);   // the scroll region follows the model's rows
        c.term->enter();
    }
    s.clrscr();
    if (c.follow && c.term && !c.fixed_cols && (c.term->cols < MIN_COLS || c.term->rows < MIN_ROWS))
        notice_small(c, MIN_COLS, MIN_ROWS);
}

bool console_has_terminal() { return C().term != nullptr; }
Console* console_new() { return new Console; }

void console_delete(Console* c) {
    if (!c) return;
    delete c->plain;
    delete c->term;
    delete c;
}

int console_terminal_fd() {
    // Also from signal handlers, on any thread: no engine, no terminal.
    const Console* c = current_engine ? current_engine->console : nullptr;
    if (!c) return terminal_fd;
    return c->term ? c->term->fd : -1;
}
Screen& console_screen() { return C().screen; }

void console_note_echo(const char* text, size_t n) {
    Console& c = C();
    if (!c.term) return;
    // The terminal has already shown these characters, wrapping them at its
    // own width; move the model along without drawing them again. Columns
    // past the model's (a wider terminal) are not kept.
    Screen& s = c.screen;
    ScreenSink* sink = s.sink;
    s.sink = nullptr;
    int width = c.term->cols;
    int col = s.x;
    for (size_t i = 0; i < n;) {
        uint32_t ch = uint8_t(text[i]);
        size_t len = 1;
        if (ch == '\n' || ch == '\r') {
            col = 1;
            if (ch == '\n') s.line_feed();
            ++i;
            continue;
        }
        int cells = 1;
        if (s.utf8 && ch >= 0x80) {
            ch = utf8_next(text + i, n - i, &len);
            cells = char_columns(ch);
        }
        i += len;
        if (cells == 0) continue;
        if (cells == 2 && col == width) {   // a wide character that does not fit goes on below
            col = 1;
            s.line_feed();
        }
        if (col + cells - 1 <= s.cols) {
            s.cell(col, s.y) = Cell{ch, s.bold, cells == 2, false};
            if (cells == 2) s.cell(col + 1, s.y) = Cell{' ', s.bold, false, true};
        }
        col += cells;
        if (col > width) {
            col = 1;
            s.line_feed();
        }
    }
    s.x = col < s.cols ? col : s.cols;
    s.joined_x = 0;
    s.sink = sink;
    c.term->forget_cursor();
}

// ---- direct console output --------------------------------------------------

void con_write(const char* s, size_t n) { C().screen.write(s, n); }

void con_puts(const char* s) { con_write(s, std::strlen(s)); }

namespace {
// Formats into a line buffer and hands the text to a channel's writer.
void vformat_to(void (*write)(const char*, size_t), const char* fmt, va_list ap) {
    char buf[1024];
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    if (n < 0) return;
    write(buf, size_t(n) < sizeof buf ? size_t(n) : sizeof buf - 1);
}
}  // namespace

void con_printf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vformat_to(con_write, fmt, ap);
    va_end(ap);
}

void con_gotoxy(int x, int y) { C().screen.gotoxy(x, y); }
int con_wherex() { return C().screen.x; }
int con_wherey() { return C().screen.y; }
void con_clrscr() { C().screen.clrscr(); }
void con_clreol() { C().screen.clreol(); }
void con_highvideo() { C().screen.bold = true; }
void con_lowvideo() { C().screen.bold = false; }

// ---- standard output ---------------------------------------------------------

void out_write(const char* s, size_t n) {
    Console& c = C();
    if (!c.stdout_via_model) {
        if (std::fwrite(s, 1, n, stdout) != n) console_output_error(errno);
        return;
    }
    Screen& screen = c.screen;
    for (size_t i = 0; i < n; ++i) screen.tty_put(uint8_t(s[i]));
}

void out_putc(int ch) {
    char b = char(ch);
    out_write(&b, 1);
}

void out_puts(const char* s) { out_write(s, std::strlen(s)); }

void out_bell() {
    Console& c = C();
    if (!c.stdout_via_model) {
        out_putc('\a');
        return;
    }
    c.screen.bell();
}

void out_printf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vformat_to(out_write, fmt, ap);
    va_end(ap);
}

void console_attach(FlushingSink* sink) {
    Console& c = C();
    c.started = true;
    c.stdout_via_model = true;
    c.screen = Screen();
    delete c.plain;
    c.plain = nullptr;
    c.host = sink;
    c.screen.sink = sink;
}

void console_capture_start(bool keep) {
    Console& c = C();
    c.host = nullptr;
    c.started = true;
    c.stdout_via_model = true;
    c.screen = Screen();
    delete c.plain;
    c.plain = new PlainSink(&c.screen);
    c.plain->fd = -1;
    c.plain->discard = !keep;
    c.screen.sink = c.plain;
}

std::string console_capture_take() {
    Console& c = C();
    if (!c.plain) return {};
    std::string s;
    s.swap(c.plain->out);
    return s;
}
