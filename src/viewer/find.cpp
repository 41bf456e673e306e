// find.cpp - the forward text search.
//
// simple_find asks for a string on a prompt line, scans the rest of the
// document line by line straight from the file (not through tib), counts and
// records the marks it passes, and puts the document back at the start of
// the section that holds the first match. From then on display marks the
// string in bold.
#include <cstring>

#include "core/input.h"
#include "core/machine.h"
#include "core/routines.h"
#include "core/slots.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "viewer/viewer.h"

namespace {

constexpr int SCAN_LINE = 128;   // bytes a scanned line takes, its zero byte included

void clear_prompt(int x, int y) {
    con_gotoxy(x, y);
    con_clreol();
}

// Reads the entry into search_string: at most SEARCH_SIZE - 1 characters;
// the rest of a longer line is read and dropped. The end of input is an
// empty entry.
void read_entry() {
    bool ended = false;
    int n = kbd_read_line(search_string(), int(SEARCH_SIZE), &ended);
    if (n < 0) {
        search_string()[0] = 0;
        return;
    }
    // An entry longer than the search string: the rest of its line is dropped.
    char rest[256];
    while (!ended && kbd_read_line(rest, int(sizeof rest), &ended) >= 0) {}
}

// Scans forward from the document's position for search_string; each line
// that begins with the marker text is a mark line.
bool scan() {
    char mark[da::MARKER_SIZE + 1];
    std::memcpy(mark, ptr(da::MARKER), da::MARKER_SIZE);
    mark[da::MARKER_SIZE] = 0;
    size_t mark_len = std::strlen(mark);
    char line[SCAN_LINE];
    while (!vm().unwind && stream_gets(V().fd_in, line, SCAN_LINE) > 0) {
        if (std::strncmp(line, mark, mark_len) == 0) increment_mark();
        if (std::strstr(line, search_string())) return true;
    }
    return false;
}

}  // namespace

void simple_find() {
    int y = int16_t(popsp());
    int x = int16_t(popsp());
    if (!document_open()) return;
    clear_prompt(x, y);
    out_puts("Enter search string: ");
    read_entry();
    if (vm().unwind) return;   // Ctrl-C at the prompt: the viewer is stopping
    if (search_string()[0])
        std::strcpy(V().old_string, search_string());
    else
        std::strcpy(search_string(), V().old_string);
    if (!search_string()[0]) {   // nothing to search for: nothing happens
        clear_prompt(x, y);
        return;
    }
    V().direction = 1;
    clear_prompt(x, y);
    out_printf("Searching for: %s", search_string());

    // The scan starts where the document stands: at the start of the section
    // whose mark tag called the search. (Moving to mark `saved` first, when a
    // step back had recorded it, left that section out and counted every
    // later mark one short, recording them in the wrong entries.)
    int32_t saved = curr_mark();
    set_curr_mark(curr_mark_plus(-1));
    bool found = scan();
    if (!found) X_seek_mark(saved);

    clear_prompt(x, y);
    if (found) {
        st(vect_addr(display_vect), C_highlight_display);
        out_puts("  Found ");
    } else {
        // Back to the section shown before the search; from the first
        // section that is section 0 again, counted as after its mark.
        set_curr_mark(saved < 2 ? 0 : saved - 2);
        out_puts("  Could not find ");
    }
    con_puts(search_string());
    // Column 40, or further left in a window too narrow for the notice
    // there: written into the last column of the last row it would scroll.
    static const char press[] = "Press any key to continue";
    int width = console_screen().cols;
    con_gotoxy(width - int(sizeof press) < 40 ? width - int(sizeof press) : 40, y);
    out_puts(press);
    if (!vm().unwind) read_key();
    clear_prompt(x, y);

    if (V().last_mark < curr_mark()) V().last_mark = curr_mark() < MARK_COUNT ? curr_mark() : MARK_COUNT - 1;
    X_seek_mark(curr_mark());
    set_curr_mark(curr_mark_plus(1));
}
