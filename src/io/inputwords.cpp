// inputwords.cpp - include, load, expect and span, and the here-buffer text
// that file names and command lines come in.
#include <cstring>

#include "core/dict.h"
#include "core/machine.h"
#include "core/parser.h"
#include "io/io.h"
#include "platform/keyboard.h"

bool here_text(char* out, size_t cap) {
    uint32_t n = 0;
    while (n < da::HERE_SIZE && ldb(da::HERE_HERE + n) != 0) ++n;
    bool whole = n < da::HERE_SIZE;
    if (n > cap - 1) {
        n = uint32_t(cap - 1);
        whole = false;
    }
    std::memcpy(out, ptr(da::HERE_HERE), n);
    out[n] = 0;
    return whole;
}

void include() {
    if (!next_word()) return;
    char name[da::PAD_SIZE];
    counted_text(da::PAD, name);
    open_source(name);
}

void load() {}

void span() { pushsp_A(da::SPAN); }

// ( addr n -- ) Reads up to n characters of one line of standard input to
// addr and a zero byte after them; the rest of a longer line is discarded.
// The end of input or Ctrl-C ends the line early. From a terminal a CR
// (Enter typed ahead during a key read) ends the line too.
namespace {
bool line_end(int c) { return c == '\n' || (c == '\r' && kbd_is_terminal()); }
}  // namespace

void expect() {
    int32_t n = popsp();
    Addr a = popsp_A();
    if (n < 0) n = 0;
    if (!check_addr(a, uint32_t(n) + 1)) return;
    int32_t i = 0;
    int c = 0;
    while (i < n) {
        c = kbd_read_char();
        if (c < 0 || line_end(c)) break;
        stb(a + Addr(i++), c);
    }
    stb(a + Addr(i), 0);
    st(da::SPAN, i);
    if (i == n) {
        do c = kbd_read_char();
        while (c >= 0 && !line_end(c));
    }
}
