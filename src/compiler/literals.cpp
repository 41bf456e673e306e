// literals.cpp - words that take their text straight from the input.
#include <cstring>

#include "compiler/compiler.h"
#include "core/outer.h"
#include "core/state.h"

void do_cstring() {
    if (!parse_word('}')) return;
    uint32_t n = ldb(da::PAD);
    if (n > da::HERE_SIZE - 1) n = da::HERE_SIZE - 1;
    std::memmove(ptr(da::HERE_HERE), ptr(da::PAD + 1), n);
    stb(da::HERE_HERE + n, 0);
}
