// line_editor.cpp - prompt lines through libedit, and the model kept in step.
//
// The editor writes to the terminal behind the screen model's back, so after
// each line the model is told what was shown (console_note_echo), wrapped
// where the terminal wrapped it.
#include "platform/line_editor.h"

#if VW_HAVE_LIBEDIT

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <histedit.h>
#include <pwd.h>
#include <termios.h>
#include <unistd.h>

#include "platform/console.h"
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
};

Editor E;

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

void remember(const std::string& line) {
    if (line.find_first_not_of(" \t\n") == std::string::npos) return;
    HistEvent ev;
    std::string entry = line.substr(0, line.size() - 1);
    history(E.hist, &ev, H_ENTER, entry.c_str());
    if (!E.history_file.empty()) history(E.hist, &ev, H_SAVE, E.history_file.c_str());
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
    static const char* const binds[][2] = {
        {"^I", "vw-complete"},         {"^L", "vw-clear"},
        {"^R", "em-inc-search-prev"},  {"^W", "ed-delete-prev-word"},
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
    history(E.hist, &ev, H_SETSIZE, 1000);
    history(E.hist, &ev, H_SETUNIQUE, 1);
    el_set(el, EL_HIST, history, E.hist);
    E.history_file = choose_history_file();
    if (!E.history_file.empty()) history(E.hist, &ev, H_LOAD, E.history_file.c_str());
    kbd_on_resume(on_resume);
    return true;
}

void led_set_completer(LedCompleter completer) { E.completer = completer; }

int led_read(const char* prompt, std::string* line) {
    E.prompt = prompt;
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
