// user.cpp - registration of the built-in words, and the default vectors.
#include "core/user.h"

#include "core/dict.h"
#include "core/input.h"
#include "core/machine.h"
#include "core/registry.h"
#include "core/slots.h"
#include "platform/console.h"

void make_prims() {
    out_puts("\nBuild primitives...\n");
    // for_each_word skips nameless and reserved rows and visits the rest in code order, so each
    // row's position fixes its entry's age in the dictionary.
    for_each_word([](const WordRow& r) {
        if (r.immediate)
            build_iprim(r.name, r.code);
        else
            build_primitive(r.name, r.code);
    });
    // This runs only after every word exists, so the routine can look their entries up. Nothing
    // runs when no subsystem filled the slot.
    if (slots.registered) slots.registered();
    out_puts("...Done\n");
}

void init_vects() {
    vm().READ_WA = keyboard_reader();
    vm().FREAD_WA = read_next_line;
    static const Code defaults[VECTOR_COUNT] = {
        C_next_line, C_key, C_clrscr, C_bold_off, C_bold_on, C_VW_wherey, C_VW_wherex,
        C_prim_gotoxy, C_VW_prints, C_dot, C_c_type, C_dot_quote, C_SV_center,
        C_simple_display, C_verbatim_display};
    // The defaults are listed in Vector order, so defaults[k] lands in cell k at VECTORS + 4k.
    for (uint32_t v = 0; v < VECTOR_COUNT; ++v) st(vect_addr(Vector(v)), defaults[v]);
}
