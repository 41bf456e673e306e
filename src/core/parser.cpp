// parser.cpp - words of the input line, and number conversion.
#include "core/parser.h"

#include <cctype>
#include <cstring>

#include "core/machine.h"
#include "core/where.h"
#include "platform/console.h"

namespace {

bool line_used_up() {
    int32_t in = ld(da::IN);
    // Any IN outside 0..tib_len - 1 means the line is used up; with tib_len 5, IN 5 and IN -1 both
    // trigger a refill.
    return in < 0 || in >= vm().tib_len;
}

bool base_number(Addr a, int32_t* value) {
    // The count byte is read as signed, so a count above 127 becomes negative and the loop
    // converts nothing, giving 0.
    int n = int8_t(ldb(a));
    uint32_t v = 0;
    bool negative = false;
    int32_t base = ld(da::BASE);
    int range = int16_t(base) - 1;
    for (int i = 0; i < n; ++i) {
        int c = std::toupper(int8_t(ldb(a + 1 + Addr(i))));
        // Letters are moved down next to the digits: 'A' (65) becomes 58, which is digit 10. A '-'
        // anywhere in the text makes the result negative.
        if (c > '9') c -= 7;
        if (c == '-') {
            negative = true;
            continue;
        }
        int d = c - '0';
        if (d < 0 || d > range) {
            out_error("Digit out of range.\n");
            abort_F();
            return false;
        }
        // The sum is unsigned and wraps modulo 2^32; in base 16, "FF" gives 15 * 16 + 15 = 255.
        v = v * uint32_t(base) + uint32_t(d);
    }
    *value = int32_t(negative ? 0u - v : v);
    return true;
}

}  // namespace

// ---- the parser ---------------------------------------------------------------------

Addr parse_word(int delim) {
    const uint8_t d = uint8_t(delim);
    if (line_used_up()) {
        vm().FREAD_WA();
        if (vm().QUIT) return 0;
    }
    // IN is kept in a local while the line is scanned and stored back before
    // a refill and at the end: nothing else reads it in between.
    int32_t in = ld(da::IN);
    int32_t len = vm().tib_len;
    // The character at IN is read and IN moves past it, so IN always points one beyond the
    // character in c.
    uint8_t c = ldb(da::TIB + Addr(in++));
    while (c == d) {
        c = ldb(da::TIB + Addr(in++));
        if (in > len) {
            // At the end of the line c is set back to the delimiter so that the skip goes on with
            // the first character of the refilled line.
            c = d;
            st(da::IN, in);
            vm().FREAD_WA();
            if (vm().QUIT) return 0;
            in = ld(da::IN);
            len = vm().tib_len;
        }
    }
    // 125 characters leave room in pad's 128 bytes for the count (byte 0), the zero (byte 126) and
    // the delimiter (byte 127).
    constexpr int MAX_CHARS = int(da::PAD_SIZE) - 3;
    int i = 1;
    while (c != d) {
        // Characters beyond MAX_CHARS are still consumed from tib but are not stored, which cuts
        // the word short.
        if (i <= MAX_CHARS) stb(da::PAD + Addr(i), c);
        ++i;
        c = ldb(da::TIB + Addr(in++));
        // Reaching the end of the line ends the word. For "ab" with tib_len 2, the scan stops with
        // IN at 3, past the end, so the next parse refills.
        if (in > len) break;
    }
    st(da::IN, in);
    int n = i - 1 < MAX_CHARS ? i - 1 : MAX_CHARS;
    stb(da::PAD + Addr(n) + 1, 0);
    stb(da::PAD + Addr(n) + 2, d);
    stb(da::PAD, n);
    if (where().reading) note_word(reinterpret_cast<const char*>(ptr(da::PAD + 1)), unsigned(n));
    return da::PAD;
}

// The refill is done before the delimiter is popped; when QUIT stops it, the delimiter stays on
// the stack. If the parse fails, the popped delimiter is pushed back.
void word() {
    if (line_used_up()) {
        vm().FREAD_WA();
        if (vm().QUIT) return;
    }
    int32_t d = popsp();
    // Only the low byte of the popped cell is used as the delimiter.
    if (parse_word(d & 0xFF))
        pushsp_A(da::PAD);
    else
        pushsp(d);
}

bool next_word() { return parse_word(' ') != 0; }

bool convert_number(Addr a, int32_t* value) {
    // Bases other than 10 go to base_number; base 10 has its own conversion below.
    if (ld(da::BASE) != 10) return base_number(a, value);
    char text[32];
    int n = int8_t(ldb(a));
    if (n < 0) n = 0;
    // At most 31 characters are copied, so that the local buffer has room for the terminator.
    if (n > 31) n = 31;
    std::memcpy(text, ptr(a + 1), size_t(n));
    text[n] = 0;
    const char* p = text;
    while (std::isspace(uint8_t(*p))) ++p;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    uint32_t v = 0;
    while (*p >= '0' && *p <= '9') v = v * 10 + uint32_t(*p++ - '0');
    if (negative) v = 0u - v;
    // A result of zero is treated as an undefined word: text with no leading digits gives 0 and is
    // reported here.
    if (v == 0) {
        note_error("undefined word");
        out_puts("? \n");
        abort_F();
        return false;
    }
    *value = int32_t(v);
    return true;
}

// ---- words ---------------------------------------------------------------------------

void pad() { pushsp_A(da::PAD); }
void to_in() { pushsp_A(da::IN); }
void tib() { pushsp_A(da::TIB); }
void num_tib() { pushsp(vm().tib_len); }
