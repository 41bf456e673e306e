// chars.cpp - keys and characters: key ?terminal emit type cr space spaces.
//
// emit, cr, space, spaces and the routine `type` write to standard output;
// c_type, the default behind the word "type", writes to the direct console.
#include <array>
#include <cstring>

#include "core/input.h"
#include "core/machine.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "words/words.h"

void key() { pushsp(read_key()); }

void query_terminal() { pushsp(kbd_key_waiting() ? -1 : 0); }

void emit() {
    int c = popsp() & 0xFF;
    // The bell rings only here; a 7 in text (type, display ...) rings nothing.
    if (c == '\a')
        out_bell();
    else
        out_putc(c);
}

namespace {
// Pops ( addr n ) with n as a signed 16-bit count; true when there are
// characters to write and they all lie in the arena.
bool text_operands(Addr* a, uint32_t* n) {
    int32_t count = int16_t(popsp());
    *a = popsp_A();
    *n = count > 0 ? uint32_t(count) : 0;
    return count > 0 && check_addr(*a, *n);
}
}  // namespace

void c_type() {
    Addr a;
    uint32_t n;
    if (text_operands(&a, &n)) con_write(reinterpret_cast<const char*>(ptr(a)), n);
}

void type() {
    Addr a;
    uint32_t n;
    if (text_operands(&a, &n)) out_write(reinterpret_cast<const char*>(ptr(a)), n);
}

void cr() { out_putc('\n'); }

void space() { out_putc(' '); }

// The blanks were counted with a 16-bit counter; larger counts are held to
// what it could count, so a stray huge count cannot flood the output.
void spaces() {
    constexpr int32_t MAX_BLANKS = 32767;
    int32_t n = popsp();
    if (n > MAX_BLANKS) n = MAX_BLANKS;
    static constexpr std::array<char, 256> blanks = [] {
        std::array<char, 256> b{};
        b.fill(' ');
        return b;
    }();
    while (n > 0) {
        int32_t k = n < int32_t(sizeof blanks) ? n : int32_t(sizeof blanks);
        out_write(blanks.data(), size_t(k));
        n -= k;
    }
}
