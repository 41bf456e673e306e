// line_editor.cpp - prompt lines through libedit, and the model kept in step.
//
// The editor writes to the terminal behind the screen model's back, so after
// each line the model is told what was shown (console_note_echo), wrapped
// where the terminal wrapped it.
#include "platform/line_editor.h"

#if VW_HAVE_LIBEDIT

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <histedit.h>
#include <pwd.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/fdio.h"
#include "platform/history_file.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace {

struct Editor {
    EditLine* el = nullptr;
    History* hist = nullptr;
    std::string history_file;
    LedCompleter completer = nullptr;
    const char* prompt = "";
    bool reading = false;            // inside el_gets
    bool interrupted = false;
    std::string listed_at;           // the line and cursor of an ambiguous TAB
    bool have_edit_mode = false;     // edit_mode holds libedit's terminal mode
    struct termios edit_mode {};
    std::mbstate_t mb {};
    const char* line_prompt = "";    // the prompt of the line, while a search shows its own
};

// The reverse incremental search (Ctrl-R) while it runs.
struct Search {
    bool on = false;
    wchar_t key = 0;                 // the key typed, which reached the search as Ctrl-R
    std::string pattern, last;       // the text looked for; the last one looked for
    std::vector<std::string> lines;  // the history, newest first
    size_t at = 0;                   // the line shown
    bool failed = false;
    std::string before_search;           // the line as it was before the search
    std::string prompt;              // what the prompt shows meanwhile
};

Editor E;
Search S;

char* prompt_text(EditLine*) { return const_cast<char*>(E.prompt); }

// The prompt and the text after it as the editor shows them, one byte per
// screen cell: a TAB as blanks to the next multiple of 8, another control
// character as ^X, a character beyond ASCII as '?' for each cell it takes.
std::string as_shown(const char* p, const char* end) {
    std::string s = E.prompt;
    std::mbstate_t st {};
    while (p < end) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\t') {
            do s += ' ';
            while (s.size() % 8 != 0);
            ++p;
            continue;
        }
        if (c < 32 || c == 127) {
            s += '^';
            s += char(c == 127 ? '?' : c + 64);
            ++p;
            continue;
        }
        if (c < 128) {
            s += char(c);
            ++p;
            continue;
        }
        wchar_t w;
        size_t n = std::mbrtowc(&w, p, size_t(end - p), &st);
        if (n == size_t(-1) || n == size_t(-2) || n == 0) {
            st = {};
            s += '?';
            ++p;
            continue;
        }
        int width = wcwidth(w);
        s.append(size_t(width > 0 ? width : 0), '?');
        p += n;
    }
    return s;
}

// Keys come from the keyboard's stream, decoded from the locale's multibyte
// text; a byte that does not decode stands for itself.
int read_char(EditLine*, wchar_t* out) {
    if (!E.have_edit_mode) E.have_edit_mode = tcgetattr(0, &E.edit_mode) == 0;
    for (;;) {
        int b = kbd_next_byte();
        if (b == KBD_INTR) {
            E.interrupted = true;
            errno = EINTR;
            return -1;
        }
        if (b == KBD_EOF) return 0;
        char c = char(b);
        wchar_t w;
        size_t n = std::mbrtowc(&w, &c, 1, &E.mb);
        if (n == size_t(-2)) continue;
        if (n == size_t(-1)) {
            E.mb = {};
            w = wchar_t(static_cast<unsigned char>(c));
        }
        if (S.on) {
            // Every key goes to the search, as a Ctrl-R bound to it.
            S.key = w;
            w = 0x12;
        }
        *out = w;
        return 1;
    }
}

// After Ctrl-Z and fg: the editor's terminal mode again, and the line drawn
// again where the shell left the cursor.
void on_resume() {
    if (!E.reading) return;
    if (E.have_edit_mode) tcsetattr(0, TCSADRAIN, &E.edit_mode);
    el_set(E.el, EL_REFRESH);
}

// Row of the cursor within the shown prompt and line (0: the prompt's row),
// at the width the editor wraps at.
int cursor_row(const LineInfo* li) {
    int cols = 0;
    if (el_get(E.el, EL_GETTC, "co", &cols) != 0 || cols <= 0) return 0;
    size_t cells = as_shown(li->buffer, li->cursor).size();
    return int(cells / size_t(cols));
}

// Lists the candidates below the line, through the model. libedit then draws
// the prompt and line again from where it believes its cursor row is, moving
// up that many rows first: blank rows below the list take that move.
void show_candidates(const std::vector<std::string>& names, const LineInfo* li) {
    int up = cursor_row(li);
    std::string shown = as_shown(li->buffer, li->lastchar);
    console_note_echo(shown.data(), shown.size());
    size_t widest = 0;
    for (const auto& n : names) widest = std::max(widest, n.size());
    size_t col_width = widest + 2;
    size_t per_row = std::max<size_t>(1, size_t(console_screen().cols - 1) / col_width);
    out_puts("\n");
    for (size_t i = 0; i < names.size(); ++i) {
        out_puts(names[i].c_str());
        bool row_end = (i + 1) % per_row == 0 || i + 1 == names.size();
        if (row_end)
            out_puts("\n");
        else
            for (size_t k = names[i].size(); k < col_width; ++k) out_putc(' ');
    }
    for (int i = 0; i < up; ++i) out_puts("\n");
    console_flush();
    con_gotoxy(1, con_wherey() - up);
}

unsigned char complete(EditLine* el, int) {
    const LineInfo* li = el_line(el);
    const char* start = li->cursor;
    while (start > li->buffer && start[-1] != ' ') --start;
    std::string prefix(start, li->cursor);
    std::vector<std::string> names;
    if (E.completer) E.completer(prefix, &names);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    if (names.empty()) return CC_REFRESH_BEEP;
    std::string common = names.front();
    for (const auto& n : names) {
        size_t k = 0;
        while (k < common.size() && k < n.size() && common[k] == n[k]) ++k;
        common.resize(k);
    }
    bool at_end = li->cursor == li->lastchar;
    if (names.size() == 1 || common.size() > prefix.size()) {
        std::string add = common.substr(prefix.size());
        if (names.size() == 1 && at_end) add += ' ';
        if (!add.empty() && el_insertstr(el, add.c_str()) != 0) return CC_REFRESH_BEEP;
        return CC_REFRESH;
    }
    // Several names and nothing to add: the first TAB beeps, a second one
    // on the same line lists them.
    std::string here = std::string(li->buffer, li->lastchar) + '\0' +
                       std::to_string(li->cursor - li->buffer);
    if (here != E.listed_at) {
        E.listed_at = here;
        return CC_REFRESH_BEEP;
    }
    E.listed_at.clear();
    show_candidates(names, li);
    return CC_REDISPLAY;
}

// ---- Ctrl-R: the reverse incremental search -------------------------------
// The history is searched for the plain text typed, newest line first.
// (libedit's own search compiled every history line as a regular
// expression at every key, a tenth of a second a key with a full history.)
// While it runs, read_char hands every key to it as a Ctrl-R, the real key
// put aside; each answer redraws the prompt, which shows the text looked
// for, and the line found. Enter runs that line; any other key that is not
// text ends the search with the line kept for editing, and then acts on it;
// Ctrl-G gives the line back as it was.

void set_line(EditLine* el, const std::string& text) {
    const LineInfo* li = el_line(el);
    el_cursor(el, int(li->lastchar - li->cursor));
    el_deletestr(el, int(li->lastchar - li->buffer));
    if (!text.empty()) el_insertstr(el, text.c_str());
}

void show_search() {
    S.prompt = std::string(S.failed ? "(failed reverse-i-search)`" : "(reverse-i-search)`") +
               S.pattern + "': ";
    E.prompt = S.prompt.c_str();
}

// The first line from index from on that holds the pattern becomes the line.
void find_from(EditLine* el, size_t from) {
    for (size_t i = from; i < S.lines.size(); ++i) {
        if (S.lines[i].find(S.pattern) != std::string::npos) {
            S.at = i;
            S.failed = false;
            set_line(el, S.lines[i]);
            return;
        }
    }
    S.failed = true;
}

void end_search(EditLine* el, const std::string& line) {
    S.on = false;
    if (!S.pattern.empty()) S.last = S.pattern;
    E.prompt = E.line_prompt;
    set_line(el, line);
}

unsigned char search(EditLine* el, int) {
    if (!S.on) {
        S = Search{true, 0, "", S.last, {}, 0, false, {}, {}};
        const LineInfo* li = el_line(el);
        S.before_search.assign(li->buffer, li->lastchar);
        HistEvent ev;
        for (int r = history(E.hist, &ev, H_FIRST); r != -1; r = history(E.hist, &ev, H_NEXT))
            S.lines.push_back(ev.str);
        show_search();
        return CC_REDISPLAY;
    }
    wchar_t k = S.key;
    if (k == 0x12) {   // Ctrl-R again: an older line; on an empty text, the last one
        if (S.pattern.empty()) {
            S.pattern = S.last;
            find_from(el, 0);
        } else if (!S.failed) {
            find_from(el, S.at + 1);
        }
    } else if (k == 127 || k == 8) {   // Backspace: a character less, searched afresh
        while (!S.pattern.empty() && (S.pattern.back() & 0xC0) == 0x80) S.pattern.pop_back();
        if (!S.pattern.empty()) S.pattern.pop_back();
        S.failed = false;
        if (S.pattern.empty())
            set_line(el, S.before_search);
        else
            find_from(el, 0);
    } else if (k == 7) {   // Ctrl-G: back to the line as it was
        end_search(el, S.before_search);
        return CC_REDISPLAY;
    } else if (k >= 32) {
        char mb[MB_LEN_MAX];
        std::mbstate_t st {};
        size_t n = std::wcrtomb(mb, k, &st);
        S.pattern.append(mb, n == size_t(-1) ? 0 : n);
        if (!S.failed) find_from(el, S.at);
    } else {
        // Enter, Escape, TAB, a control key: the line found stays, and the
        // key acts on it.
        const LineInfo* li = el_line(el);
        end_search(el, std::string(li->buffer, li->lastchar));
        const wchar_t again[] = {k, 0};
        el_wpush(el, again);
        return CC_REDISPLAY;
    }
    show_search();
    return CC_REDISPLAY;
}

// Ctrl-L: clears the screen through the model; the line is drawn again at
// the top.
unsigned char clear_screen(EditLine*, int) {
    con_clrscr();
    console_flush();
    return CC_REDISPLAY;
}

std::string choose_history_file() {
    const char* setting = std::getenv("VWEAVER_HISTORY");
    if (setting && *setting) return std::string(setting) == "off" ? "" : setting;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const struct passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    return home && *home ? std::string(home) + "/.vweaver_history" : "";
}

constexpr int HISTORY_SIZE = 1000;

// Says on standard error, once, why the history file is not used, and keeps
// no file from then on. When standard error is the console's terminal the
// model is told of the line, so the cursor stays true.
void give_up_history(const std::string& why) {
    std::string text = "vweaver: history file " + E.history_file + " " + why +
                       "; no history is kept\n";
    E.history_file.clear();
    console_flush();
    write_fully(2, text.data(), text.size());
    struct stat err {}, term {};
    int tfd = console_terminal_fd();
    if (tfd >= 0 && isatty(2) && fstat(2, &err) == 0 && fstat(tfd, &term) == 0 &&
        err.st_rdev == term.st_rdev)
        console_note_echo(text.data(), text.size());
}

void load_history() {
    E.history_file = choose_history_file();
    if (E.history_file.empty()) return;
    std::vector<std::string> entries;
    std::string why = history_load(E.history_file, &entries);
    if (!why.empty()) {
        give_up_history(why);
        return;
    }
    HistEvent ev;
    for (const std::string& e : entries) history(E.hist, &ev, H_ENTER, e.c_str());
}

void remember(const std::string& line) {
    if (line.find_first_not_of(" \t\n") == std::string::npos) return;
    HistEvent ev;
    std::string entry = line.substr(0, line.size() - 1);
    history(E.hist, &ev, H_ENTER, entry.c_str());
    if (E.history_file.empty()) return;
    std::string why = history_append(E.history_file, entry, HISTORY_SIZE);
    if (!why.empty()) give_up_history(why);
}

}  // namespace

bool led_open() {
    if (E.el) return true;
    E.el = el_init_fd("vweaver", stdin, stdout, stderr, 0, 1, 2);
    if (!E.el) return false;
    EditLine* el = E.el;
    el_set(el, EL_EDITOR, "emacs");
    el_set(el, EL_PROMPT, prompt_text);
    el_set(el, EL_GETCFN, read_char);
    el_set(el, EL_ADDFN, "vw-complete", "complete the word before the cursor", complete);
    el_set(el, EL_ADDFN, "vw-clear", "clear the screen", clear_screen);
    el_set(el, EL_ADDFN, "vw-search", "search the earlier lines as you type", search);
    static const char* const binds[][2] = {
        {"^I", "vw-complete"},         {"^L", "vw-clear"},
        {"^R", "vw-search"},           {"^W", "ed-delete-prev-word"},
        {"^U", "em-kill-line"},
        {"\\e[1~", "ed-move-to-beg"},  {"\\e[7~", "ed-move-to-beg"},
        {"\\e[4~", "ed-move-to-end"},  {"\\e[8~", "ed-move-to-end"},
        {"\\e[H", "ed-move-to-beg"},   {"\\e[F", "ed-move-to-end"},
        {"\\eOH", "ed-move-to-beg"},   {"\\eOF", "ed-move-to-end"},
        {"\\e[3~", "ed-delete-next-char"},
        {"\\e[1;5D", "ed-prev-word"},  {"\\e[1;5C", "em-next-word"},
    };
    for (const auto& b : binds) el_set(el, EL_BIND, b[0], b[1], nullptr);
    E.hist = history_init();
    HistEvent ev;
    history(E.hist, &ev, H_SETSIZE, HISTORY_SIZE);
    history(E.hist, &ev, H_SETUNIQUE, 1);
    el_set(el, EL_HIST, history, E.hist);
    load_history();
    kbd_on_resume(on_resume);
    return true;
}

void led_set_completer(LedCompleter completer) { E.completer = completer; }

int led_read(const char* prompt, std::string* line) {
    E.prompt = E.line_prompt = prompt;
    S.on = false;
    E.interrupted = false;
    E.have_edit_mode = false;
    E.listed_at.clear();
    E.mb = {};
    int count = 0;
    E.reading = true;
    const char* text = el_gets(E.el, &count);
    E.reading = false;
    if (!text || count <= 0) {
        // Ctrl-C leaves the line as it stands on the screen, marked "^C" as
        // the terminal marks it; Ctrl-D on an empty line leaves the prompt.
        const LineInfo* li = el_line(E.el);
        std::string shown = E.interrupted && li ? as_shown(li->buffer, li->lastchar) : prompt;
        console_note_echo(shown.data(), shown.size());
        if (E.interrupted) out_puts("^C");
        return E.interrupted ? KBD_INTR : KBD_EOF;
    }
    line->assign(text, size_t(count));
    if (line->empty() || line->back() != '\n') *line += '\n';
    std::string shown = as_shown(line->data(), line->data() + line->size() - 1) + '\n';
    console_note_echo(shown.data(), shown.size());
    remember(*line);
    return 1;
}

#else  // built without libedit: the plain line reader is used

bool led_open() { return false; }
void led_set_completer(LedCompleter) {}
int led_read(const char*, std::string*) { return -1; }

#endif
