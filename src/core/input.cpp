// input.cpp - the refill, the keyboard's lines and keys, the prompt.
#include "core/input.h"

#include <cstring>

#include "core/app_words.h"
#include "core/machine.h"
#include "core/slots.h"
#include "core/where.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/process.h"

namespace {

const char PROMPT_STR[20] = "V-Weaver> ";

}  // namespace

void prompt() { out_printf("\n%s", PROMPT_STR); }

// ---- refills ----------------------------------------------------------------------

void read_next_line() {
    for (;;) {
        if (vm().READ_WA()) return;
        // A file that ends inside a definition says where the definition began.
        if (where().reading) {
            report_noted();
            report_unfinished(*where().reading, vm().STATE == 1);
        }
        // At the end of a file the source below goes on; at the end of the keyboard, the program.
        if (!slots.close_source || !slots.close_source()) end_of_input();
        // A source ended by Ctrl-C: the interpreter reports it before the
        // source below is read.
        if (vm().unwind) return;
    }
}

void end_of_input() {
    report_noted();
    out_puts("End of File on STDIN\n");
    vw_exit(0);
}

int read_stdin() {
    vm().tib_len = 0;
    while (vm().tib_len == 0) {
        // The prompt as prompt() prints it; on a terminal the line editor
        // shows its text.
        out_puts("\n");
        char* line = reinterpret_cast<char*>(ptr(da::TIB));
        int n = kbd_read_prompted(PROMPT_STR, line, int(da::TIB_SIZE));
        if (n == KBD_INTR) {
            interrupt_pending = 0;
            // At the prompt Ctrl-C only drops the typed line; with words
            // running it unwinds them (the outer interpreter reports it).
            if (vm().unwind == UNWIND_INTERRUPT && vm().nest == 1 && vm().STATE == 0) {
                vm().unwind = UNWIND_NONE;
                vm().QUIT = 0;
                continue;
            }
            st(da::IN, 0);
            return 1;
        }
        if (n == KBD_EOF) {
            out_puts("Read Error\n");
            return 0;
        }
        st(da::IN, 0);
        vm().tib_len = int32_t(tabs_to_blanks(da::TIB, da::TIB_SIZE));
    }
    return 1;
}

int32_t read_key() {
    int c = kbd_read_key();
    if (c == KBD_RESIZE) {
        // The window's size changed: the application is told, and its key
        // read gets the resize key, 0 and then SCAN_RESIZE.
        app_window_resized();
        kbd_push_scan(SCAN_RESIZE);
        return 0;
    }
    // Ctrl-C: the interpreter is already unwinding; the key is no key.
    if (c == KBD_INTR) return 0;
    if (c == KBD_EOF || c == 255) {
        out_puts("EOF on STDIN");
        return -1;
    }
    return int8_t(c);
}

uint32_t tabs_to_blanks(Addr line, uint32_t cap) {
    // Most lines hold no tab: a line that ends within cap without one stays as it is.
    if (cap > 0 && line + cap <= ARENA_SIZE) {
        const char* text = reinterpret_cast<const char*>(ptr(line));
        const void* end = std::memchr(text, 0, cap);
        uint32_t n = end ? uint32_t(static_cast<const char*>(end) - text) : 0;
        if (end && !std::memchr(text, '\t', n)) return n;
    }
    char out[1024];
    uint32_t o = 0, limit = cap - 1;
    for (Addr p = line; ldb(p) != 0 && p < line + cap; ++p) {
        uint8_t c = ldb(p);
        int width = c == '\t' ? 4 : 1;
        bool lost = false;
        for (int k = 0; k < width; ++k) {
            if (o < limit)
                out[o++] = c == '\t' ? ' ' : char(c);
            else
                lost = true;
        }
        if (lost) out_error("Too many TABS in input line \n");
    }
    out[o] = 0;
    std::memcpy(ptr(line), out, o + 1);
    return o;
}

