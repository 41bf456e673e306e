// strings.cpp - the host's zero-terminated string operations, conversions
// between zero-terminated and counted strings, and -trailing.
//
// Every scan of a zero-terminated string is bounded to the arena
// (check_cstr): a string that would run past the arena's end, or an address
// outside it, is reported and aborts. Copies use memmove, so overlapping
// source and destination give a defined result. Lengths pushed are the low
// 16 bits; counts taken are the low 16 bits of their cell, unsigned.
#include <algorithm>
#include <cstring>

#include "core/machine.h"
#include "words/words.h"

namespace {

constexpr uint32_t NO_LIMIT = 0xFFFFFFFFu;

uint32_t count16(int32_t cell) { return uint32_t(cell) & 0xFFFF; }

// Compares at most n bytes, unsigned, stopping after a terminator; the
// ranges have been checked.
int32_t compare(Addr s1, Addr s2, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        int c1 = ldb(s1 + i), c2 = ldb(s2 + i);
        if (c1 != c2) return c1 - c2;
        if (c1 == 0) break;
    }
    return 0;
}

}  // namespace

bool counted_to_null(Addr cs, Addr buf) {
    if (!check_addr(cs, 1)) return false;
    int32_t n = int8_t(ldb(cs));
    if (n < 0) n = 0;
    if (!check_addr(cs, uint32_t(n) + 1) || !check_addr(buf, uint32_t(n) + 1)) return false;
    std::memmove(ptr(buf), ptr(cs + 1), size_t(n));
    stb(buf + Addr(n), 0);
    return true;
}

bool null_to_counted(Addr s, Addr buf) {
    uint32_t len;
    if (!check_cstr(s, NO_LIMIT, &len) || !check_addr(buf, len + 2)) return false;
    std::memmove(ptr(buf + 1), ptr(s), len + 1);
    stb(buf, int32_t(len));
    return true;
}

// ---- comparisons --------------------------------------------------------------------

void C_strcmp() {
    Addr s2 = popsp_A();
    Addr s1 = popsp_A();
    uint32_t l1, l2;
    if (!check_cstr(s1, NO_LIMIT, &l1) || !check_cstr(s2, NO_LIMIT, &l2)) return;
    pushsp(compare(s1, s2, std::min(l1, l2) + 1));
}

void C_strncmp() {
    uint32_t n = count16(popsp());
    Addr s2 = popsp_A();
    Addr s1 = popsp_A();
    uint32_t l1, l2;
    if (n == 0) {
        pushsp(0);
        return;
    }
    if (!check_cstr(s1, n, &l1) || !check_cstr(s2, n, &l2)) return;
    pushsp(compare(s1, s2, std::min(n, std::min(l1, l2) + 1)));
}

// ---- copies ------------------------------------------------------------------------

void C_strcpy() {
    Addr src = popsp_A();
    Addr dest = popsp_A();
    uint32_t len;
    if (!check_cstr(src, NO_LIMIT, &len) || !check_addr(dest, len + 1)) return;
    std::memmove(ptr(dest), ptr(src), len + 1);
    pushsp_A(dest);
}

void C_strncpy() {
    uint32_t n = count16(popsp());
    Addr src = popsp_A();
    Addr dest = popsp_A();
    if (n > 0) {
        uint32_t len;
        if (!check_cstr(src, n, &len) || !check_addr(dest, n)) return;
        uint32_t k = std::min(len, n);
        std::memmove(ptr(dest), ptr(src), k);
        std::memset(ptr(dest + k), 0, n - k);
    }
    pushsp_A(dest);
}

namespace {
// Appends at most limit characters of src and a terminator to dest.
void append(Addr dest, Addr src, uint32_t limit) {
    uint32_t dlen, slen = 0;
    if (!check_cstr(dest, NO_LIMIT, &dlen)) return;
    if (limit > 0 && !check_cstr(src, limit, &slen)) return;
    uint32_t k = limit > 0 ? std::min(slen, limit) : 0;
    Addr end = dest + dlen;
    if (!check_addr(end, k + 1)) return;
    std::memmove(ptr(end), ptr(src), k);
    stb(end + k, 0);
    pushsp_A(dest);
}
}  // namespace

void C_strcat() {
    Addr src = popsp_A();
    Addr dest = popsp_A();
    append(dest, src, NO_LIMIT);
}

void C_strncat() {
    uint32_t n = count16(popsp());
    Addr src = popsp_A();
    Addr dest = popsp_A();
    append(dest, src, n);
}

// ---- lengths, numbers and case -------------------------------------------------------

void C_strlen() {
    Addr s = popsp_A();
    uint32_t len;
    if (check_cstr(s, NO_LIMIT, &len)) pushsp(int32_t(len & 0xFFFF));
}

void C_atol() {
    Addr s = popsp_A();
    uint32_t len;
    if (!check_cstr(s, NO_LIMIT, &len)) return;
    Addr p = s, end = s + len;
    while (p < end && (ldb(p) == ' ' || (ldb(p) >= '\t' && ldb(p) <= '\r'))) ++p;
    bool negative = p < end && ldb(p) == '-';
    if (p < end && (ldb(p) == '+' || ldb(p) == '-')) ++p;
    uint32_t v = 0;
    for (; p < end && ldb(p) >= '0' && ldb(p) <= '9'; ++p) v = v * 10 + uint32_t(ldb(p) - '0');
    pushsp(int32_t(negative ? 0u - v : v));
}

namespace {
// The character code is the low 8 bits; a cell whose low 16 bits are all
// ones is the end-of-file value and stays -1.
int32_t change_case(int32_t ch, int from, int to) {
    if (int16_t(ch) == -1) return -1;
    int c = ch & 0xFF;
    return c >= from && c < from + 26 ? c - from + to : c;
}
}  // namespace

void C_toupper() { pushsp(change_case(popsp(), 'a', 'A')); }
void C_tolower() { pushsp(change_case(popsp(), 'A', 'a')); }

// ---- conversions and trimming ---------------------------------------------------------

void to_counted() {
    Addr s = popsp_A();
    uint32_t len;
    if (!check_cstr(s, NO_LIMIT, &len)) return;
    pushsp_A(s);
    pushsp(int32_t(len & 0xFFFF));
}

void to_null() {
    Addr dest = popsp_A();
    Addr cs = popsp_A();
    counted_to_null(cs, dest);
}

void null_to_counted() {
    Addr dest = popsp_A();
    Addr s = popsp_A();
    null_to_counted(s, dest);
}

void dash_trailing() {
    int32_t n = int16_t(popsp());
    Addr a = popsp_A();
    if (n > 0 && !check_addr(a, uint32_t(n))) return;
    while (n > 0 && ldb(a + Addr(n) - 1) == ' ') --n;
    pushsp_A(a);
    pushsp(n > 0 ? n : 0);
}
