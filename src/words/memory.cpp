// memory.cpp - cells and bytes of the arena: @ ! +! c@ c! count cmove cmove> fill.
//
// Every address comes from a script, so each access is checked against the
// arena first; a failed check has already reported and aborted.
#include <cstring>

#include "core/hot.h"
#include "core/machine.h"
#include "words/words.h"

// @ ! +! c@ c! are in core/hot.h, where the inner interpreter runs them in line.
void fetch() { hot::fetch(vm_regs()); }
void store() { hot::store(vm_regs()); }
void plus_store() { hot::plus_store(vm_regs()); }
void c_fetch() { hot::c_fetch(vm_regs()); }
void c_store() { hot::c_store(vm_regs()); }

void count() {
    Addr a = popsp_A();
    if (!check_addr(a, 1)) return;
    pushsp_A(a + 1);
    pushsp(int8_t(ldb(a)));
}

namespace {
// Pops ( from to n ) with n taken as an unsigned 16-bit count and checks both
// areas; false when there is nothing to move or a check failed.
bool move_operands(Addr* from, Addr* to, uint32_t* n) {
    *n = uint32_t(popsp()) & 0xFFFF;
    *to = popsp_A();
    *from = popsp_A();
    return *n != 0 && check_addr(*from, *n) && check_addr(*to, *n);
}
}  // namespace

// One byte at a time, ascending: a destination just above the source
// repeats the source's first bytes through the area, which scripts use to
// fill an area with a pattern.
void cmove() {
    Addr from, to;
    uint32_t n;
    if (!move_operands(&from, &to, &n)) return;
    if (to <= from || to >= from + n) {
        std::memmove(ptr(to), ptr(from), n);
        return;
    }
    for (uint32_t i = 0; i < n; ++i) stb(to + i, ldb(from + i));
}

void cmove_up() {
    Addr from, to;
    uint32_t n;
    if (move_operands(&from, &to, &n)) std::memmove(ptr(to), ptr(from), n);
}

void fill_() {
    Addr a = popsp_A();
    int32_t n = int16_t(popsp());
    int32_t ch = popsp();
    if (n <= 0 || !check_addr(a, uint32_t(n))) return;
    arena_will_write(a, uint32_t(n));
    std::memset(ptr(a), ch & 0xFF, size_t(n));
}
