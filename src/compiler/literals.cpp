// literals.cpp - words that take their text straight from the input:
// string literals, ascii, comments, .( and {.
#include <cstring>

#include "compiler/compiler.h"
#include "core/machine.h"
#include "core/parser.h"
#include "platform/console.h"

namespace {

// Parses a text up to a double quote and compiles runtime with a string
// block holding it (count, characters, zero byte, one spare byte). The
// failure report names who and the text under label.
void compile_string_literal(Addr runtime, const char* who, const char* label) {
    if (!parse_word('"')) return;
    if (!compile_cell(int32_t(runtime))) return;
    uint32_t n = ldb(da::PAD);
    const char* text = reinterpret_cast<const char*>(ptr(da::PAD + 1));   // parse_word ends it with a zero
    Addr block = heap_alloc_or_exit(n + 4, BlockKind::String, who, label, text);
    std::memcpy(ptr(block), ptr(da::PAD), n + 2);
    compile_cell(int32_t(block));
}

}  // namespace

void Compile_quote() { compile_string_literal(compiler().QUOTE_WA, "Compile_quote 1", "Constant"); }
void Compile_dot_quote() { compile_string_literal(compiler().DOT_QUOTE_WA, "Compile_dot_quote", "Constant"); }
void Compile_abort_quote() { compile_string_literal(compiler().ABORT_QUOTE_WA, "Compile_abort_quote", "Word"); }

void ascii() {
    if (!next_word()) return;
    int32_t code = int8_t(ldb(da::PAD + 1));
    if (vm().STATE == 0) {
        pushsp(code);
    } else if (compile_cell(int32_t(compiler().LIT_WA))) {
        compile_cell(code);
    }
}

void parens() { parse_word(')'); }

void dot_paren() {
    if (!parse_word(')')) return;
    out_write(reinterpret_cast<const char*>(ptr(da::PAD + 1)), ldb(da::PAD));
}

void backslash() { st(da::IN, vm().tib_len + 1); }

void do_cstring() {
    if (!parse_word('}')) return;
    uint32_t n = ldb(da::PAD);
    if (n > da::HERE_SIZE - 1) n = da::HERE_SIZE - 1;
    std::memmove(ptr(da::HERE_HERE), ptr(da::PAD + 1), n);
    stb(da::HERE_HERE + n, 0);
}
