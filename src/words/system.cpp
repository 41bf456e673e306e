// system.cpp - words that report on the system: dump, time, argc, argv,
// forth-83, and the words that do nothing (forth, printf).
#include <ctime>

#include "core/outer.h"
#include "core/machine.h"
#include "platform/console.h"
#include "words/words.h"

namespace {

char printable(uint8_t c) { return c < 32 || c > 126 ? '.' : char(c); }

void dump_row(Addr r) {
    out_printf("%08lx>", (unsigned long)r);
    for (Addr i = 0; i < 16; ++i) {
        if (i == 8) out_putc(' ');
        out_printf(" %02x", unsigned(ldb(r + i)));
    }
    char text[20];
    int k = 0;
    for (Addr i = 0; i < 16; ++i) {
        if (i % 8 == 0) {
            text[k++] = ' ';
            text[k++] = ' ';
        }
        text[k++] = printable(ldb(r + i));
    }
    out_write(text, size_t(k));
    out_putc('\n');
}
}  // namespace

// The address column is the row's arena offset. Rows are always whole, so
// the check covers every row that will be shown, not only the n bytes asked.
void dump() {
    uint32_t n = uint32_t(popsp()) & 0xFFFF;
    Addr a = popsp_A();
    uint32_t rows = (n + 15) / 16;
    if (rows > 0 && !check_addr(a, rows * 16)) return;
    out_puts("\nAddress   00 01 02 03 04 05 06 07");
    out_puts("  08 09 0a 0b 0c 0d 0e 0f  ********  ********\n");
    for (uint32_t i = 0; i < rows; ++i) dump_row(a + 16 * i);
}

void time_() {
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    out_printf("%s %s %02d %02d:%02d:%02d %4d\n", days[t.tm_wday % 7], months[t.tm_mon % 12],
               t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
}

void argc() { pushsp(command_line().fargc); }
void argv() { pushsp(command_line().fargv); }

void forth_83() { error_msg("Quill is not Forth-83 Compatable.\n"); }
void forth() {}
void prim_printf() {}
