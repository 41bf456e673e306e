// format.cpp - pictured numbers (<# # #s hold sign #>) and the number
// printers (. u. ?).
//
// A picture is built in pad from byte 80 downward; hld is the index of the
// next free byte. Bytes 1 to 80 hold it, so pad's start (the parsed word's
// count byte) and anything before pad are never written: once 80 characters
// are in place further characters are dropped.
#include "core/machine.h"
#include "platform/console.h"
#include "words/words.h"

namespace {

constexpr int32_t PICTURE_END = 80;   // byte of pad that takes the first character

// The registers of the picture being built.
struct Picture {
    int32_t hld = 0;             // index in pad of the next free byte
    int32_t signed_number = 0;   // the number given to <#
};

const bool registered = add_part<Picture>(PART_PICTURE);
Picture& pic() { return part<Picture>(PART_PICTURE); }

void hold_char(int32_t ch) {
    if (pic().hld < 1 || pic().hld > PICTURE_END) return;
    stb(da::PAD + Addr(pic().hld), ch);
    --pic().hld;
}

}  // namespace

void less_sharp() {
    drop();
    int32_t n = popsp();
    pic().signed_number = n;
    pushsp(n < 0 ? int32_t(0u - uint32_t(n)) : n);
    pushsp(0);
    pic().hld = PICTURE_END;
}

// BASE is read unsigned; 0 and 1 would divide by zero or never shrink the
// quotient, so they convert in base 10.
void sharp() {
    drop();
    uint32_t u = uint32_t(popsp());
    uint32_t b = uint32_t(ld(da::BASE));
    if (b < 2) b = 10;
    uint32_t r = u % b;
    pushsp(int32_t(u / b));
    pushsp(0);
    hold_char(int32_t(r <= 9 ? r + 48 : r + 55));
}

void sharp_s() {
    do {
        sharp();
    } while (ps_peek(1) != 0);
}

void hold() { hold_char(popsp()); }

void sign() {
    drop();
    if (pic().signed_number < 0) hold_char('-');
}

void sharp_greater() {
    drop();
    drop();
    int32_t h = pic().hld < 0 ? 0 : pic().hld > PICTURE_END ? PICTURE_END : pic().hld;
    pushsp_A(da::PAD + Addr(h) + 1);
    pushsp(PICTURE_END - h);
}

void dot() { print_cell(popsp()); }

void u_dot() { out_printf("%ld", (long)popsp()); }

void query() {
    Addr a = popsp_A();
    if (check_addr(a, 4)) out_printf("%ld ", (long)ld(a));
}
