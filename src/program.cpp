// program.cpp - the program's entry and its command line.
#include "program.h"

#include <cstdio>
#include <cstring>

#include "core/dict.h"
#include "core/machine.h"
#include "core/outer.h"
#include "platform/console.h"
#include "platform/line_editor.h"
#include "platform/process.h"

int vw_main(int argc, char** argv) {
    platform_init(on_interrupt);
    led_set_completer(complete_word);
    take_command_line(argc, argv);
    oi_init();
    vw_exit(0);
}

void take_command_line(int argc, char** argv) {
    store_command_line(argc, argv);
    if (argc == 2 || argc == 3) {
        // NAME, or NAME DOCUMENT: the script is NAME.app, the document
        // NAME.sgm unless DOCUMENT names it.
        const char* doc = argc == 3 ? argv[2] : argv[1];
        size_t room = da::SGML_FILE_SIZE - (argc == 3 ? 1 : 5);
        for (const char* s : {const_cast<const char*>(argv[1]), doc}) {
            if (std::strlen(s) > room) {
                out_printf("Name too long (at most %u characters): %s\n", unsigned(room), s);
                vw_exit(1);
            }
        }
        char name[da::SGML_FILE_SIZE];
        std::snprintf(name, sizeof name, argc == 3 ? "%s" : "%s.sgm", doc);
        arena_put_cstr(da::SGML_FILE, name, da::SGML_FILE_SIZE);
        std::snprintf(autoload(), AUTOLOAD_SIZE, "%s.app", argv[1]);
        command_line().document_named = argc == 3;
    } else {
        out_puts("No document specified...\n");
    }
}

void store_command_line(int argc, char** argv) {
    // Laid out at the top of the arena, below which the heap ends: the
    // array of the string addresses and a closing 0, then the strings.
    uint32_t text_bytes = 0;
    int stored = 0;
    for (; stored < argc; ++stored) {
        size_t n = std::strlen(argv[stored]) + 1;
        if (4 * size_t(stored + 2) + text_bytes + n > COMMAND_LINE_MAX) break;
        text_bytes += uint32_t(n);
    }
    uint32_t size = (4 * uint32_t(stored + 1) + text_bytes + 3) & ~3u;
    Addr top = ARENA_SIZE - size;
    heap_init(da::HEAP_START, top);
    Addr text = top + 4 * uint32_t(stored + 1);
    for (int i = 0; i < stored; ++i) {
        uint32_t n = uint32_t(std::strlen(argv[i])) + 1;
        st(top + 4 * uint32_t(i), int32_t(text));
        std::memcpy(ptr(text), argv[i], n);
        text += n;
    }
    st(top + 4 * uint32_t(stored), 0);
    command_line().fargc = stored;
    command_line().fargv = int32_t(top);
}
