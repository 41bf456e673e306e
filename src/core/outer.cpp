// outer.cpp - start-up, the outer interpreter, word and number.
#include "core/outer.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/app_words.h"
#include "core/dict.h"
#include "core/dict_index.h"
#include "core/engine.h"
#include "core/inner.h"
#include "core/registry.h"
#include "core/routines.h"
#include "core/state.h"
#include "core/user.h"
#include "core/where.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/line_editor.h"
#include "platform/process.h"

char autoload[AUTOLOAD_SIZE];
CommandLine command_line;

namespace {

const char PROMPT_STR[20] = "V-Weaver> ";
const char DEFAULT_AUTOLOAD[] = "calc.app";

// Runs inside the SIGINT handler: only flags.
void on_interrupt() {
    if (!vm.unwind) vm.unwind = UNWIND_INTERRUPT;
    vm.QUIT = 1;
    inner_interrupt();
}

// The outermost interpreter turns a pending unwind into a message and an abort.
bool take_unwind() {
    if (!vm.unwind || vm.outer_level != 1) return false;
    int reason = vm.unwind;
    vm.unwind = UNWIND_NONE;
    vm.QUIT = 0;
    interrupt_pending = 0;
    error_msg(reason == UNWIND_DEPTH ? "Nesting too deep" : "Interrupted");
    abort_F();
    return true;
}

bool line_used_up() {
    int32_t in = ld(da::IN);
    return in < 0 || in >= vm.tib_len;
}

// Takes the character at IN and advances IN.
uint8_t next_char() {
    int32_t in = ld(da::IN);
    st(da::IN, in + 1);
    return ldb(da::TIB + Addr(in));
}

bool base_number(Addr a, int32_t* value) {
    int n = int8_t(ldb(a));
    uint32_t v = 0;
    bool negative = false;
    int32_t base = ld(da::BASE);
    int range = int16_t(base) - 1;
    for (int i = 0; i < n; ++i) {
        int c = std::toupper(int8_t(ldb(a + 1 + Addr(i))));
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
        v = v * uint32_t(base) + uint32_t(d);
    }
    *value = int32_t(negative ? 0u - v : v);
    return true;
}

}  // namespace

void interpret_word() {
    if (Addr e = find_parsed()) {
        vm.WA = e;
        run_code(uint32_t(ld(e + CFA)));
    } else {
        int32_t v;
        if (convert_number(da::PAD, &v)) pushsp(v);
    }
}

// ---- start-up ------------------------------------------------------------------

void machine_init() {
    std::string fault = check_codes();
    if (!fault.empty()) {
        std::fprintf(stderr, "vweaver: %s\n", fault.c_str());
        vw_exit(1);
    }
    std::strcpy(autoload, DEFAULT_AUTOLOAD);
    platform_set_interrupt(on_interrupt);
    command_line = CommandLine();
    heap_init(da::HEAP_START, ARENA_SIZE);
    arena_put_cstr(da::MODE_R, "r", 2);
    arena_put_cstr(da::MODE_W, "w", 2);
    arena_put_cstr(da::MODE_A, "a", 2);
    arena_put_cstr(da::MODE_B, "b", 2);
}

int vw_main(int argc, char** argv) {
    platform_init(on_interrupt);
    led_set_completer(complete_word);
    machine_init();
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
        std::snprintf(autoload, sizeof autoload, "%s.app", argv[1]);
        command_line.document_named = argc == 3;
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
    command_line.fargc = stored;
    command_line.fargv = int32_t(top);
}

void oi_init() {
    if (!vm.started) {
        vm.started = 1;
        startup();
        show_core();
    }
    outer();
}

void startup() {
    cold();
    if (autoload[0] && slots.open_startup_file) slots.open_startup_file();
}

void show_core() { out_printf("Core: %lu\n", (unsigned long)heap_free_bytes()); }

void cold() {
    st(da::LEFT_MARGIN, 1);
    st(da::RIGHT_MARGIN, 80);
    vm.ABORT_FLAG = 0;
    clear_quit();
    Addr root = heap_alloc_or_exit(ENTRY_SIZE, BlockKind::Entry, "cold");
    vm.Name0 = CreateNFA("Name0");
    st(root + NFA, int32_t(vm.Name0));
    st(root + CFA, C_do_colon);
    st(root + PFA, 0);
    st(root + LFA, 0);
    vm.DP0 = vm.DP = root;
    index_reset();
    builtins_reset();
    vm.tib_len = 0;
    st(da::IN, 0);
    vm.SP = vm.RS = 0;
    vm.STATE = 0;
    run_cold_hooks();
    st(da::BASE, 10);
    init_vects();
    make_prims();
    prompt();
}

void warm() {
    vm.tib_len = 0;
    st(da::IN, 0);
    vm.SP = vm.RS = 0;
    vm.STATE = 0;
    clear_quit();
}

void prompt() { out_printf("\n%s", PROMPT_STR); }

// ---- the outer interpreter ------------------------------------------------------

void outer() {
    if (!vm.started) {
        vm.started = 1;
        startup();
    }
    if (!nest_enter()) return;
    ++vm.outer_level;
    // Words run from here have no list around them.
    Addr saved_ip = vm.IP;
    vm.IP = 0;
    clear_quit();
    while (!vm.QUIT) {
        warm();
        do {
            bool parsed = parse_word(' ') != 0;
            if (parsed) interpret_word();
            report_noted();
            if (take_unwind() || !parsed) break;
            // A QUIT left by a nested interpreter ends this one too, before
            // it would read (and lose) another line.
        } while (!vm.ABORT && !vm.QUIT);
        vm.ABORT = 0;
    }
    vm.IP = saved_ip;
    --vm.outer_level;
    nest_leave();
}

void abort_F() {
    vm.ABORT_FLAG = 1;
    vm.ABORT = 1;
    error_msg("Aborted\n");
}

void bye() {
    if (checking) return;   // a script being checked is read to its end
    vm.QUIT = 1;
    vm.ABORT_FLAG = 1;
    vm.ABORT = 1;
}

// ---- the parser ---------------------------------------------------------------------

Addr parse_word(int delim) {
    const uint8_t d = uint8_t(delim);
    if (line_used_up()) {
        vm.FREAD_WA();
        if (vm.QUIT) return 0;
    }
    uint8_t c = next_char();
    while (c == d) {
        c = next_char();
        if (ld(da::IN) > vm.tib_len) {
            c = d;
            vm.FREAD_WA();
            if (vm.QUIT) return 0;
        }
    }
    constexpr int MAX_CHARS = int(da::PAD_SIZE) - 3;
    int i = 1;
    while (c != d) {
        if (i <= MAX_CHARS) stb(da::PAD + Addr(i), c);
        ++i;
        c = next_char();
        if (ld(da::IN) > vm.tib_len) break;
    }
    int n = i - 1 < MAX_CHARS ? i - 1 : MAX_CHARS;
    stb(da::PAD + Addr(n) + 1, 0);
    stb(da::PAD + Addr(n) + 2, d);
    stb(da::PAD, n);
    if (reading) note_word(reinterpret_cast<const char*>(ptr(da::PAD + 1)), unsigned(n));
    return da::PAD;
}

void word() {
    if (line_used_up()) {
        vm.FREAD_WA();
        if (vm.QUIT) return;
    }
    int32_t d = popsp();
    if (parse_word(d & 0xFF))
        pushsp_A(da::PAD);
    else
        pushsp(d);
}

bool next_word() { return parse_word(' ') != 0; }

bool convert_number(Addr a, int32_t* value) {
    if (ld(da::BASE) != 10) return base_number(a, value);
    char text[32];
    int n = int8_t(ldb(a));
    if (n < 0) n = 0;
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
    if (v == 0) {
        note_error("undefined word");
        out_puts("? \n");
        abort_F();
        return false;
    }
    *value = int32_t(v);
    return true;
}

// ---- refills ----------------------------------------------------------------------

void read_next_line() {
    for (;;) {
        if (vm.READ_WA()) return;
        // A file that ends inside a definition says where the definition began.
        if (reading) {
            report_noted();
            report_unfinished(*reading);
        }
        // At the end of a file the source below goes on; at the end of the keyboard, the program.
        if (!slots.close_source || !slots.close_source()) end_of_input();
        // A source ended by Ctrl-C: the interpreter reports it before the
        // source below is read.
        if (vm.unwind) return;
    }
}

void end_of_input() {
    report_noted();
    out_puts("End of File on STDIN\n");
    vw_exit(0);
}

int read_stdin() {
    vm.tib_len = 0;
    while (vm.tib_len == 0) {
        // The prompt as prompt() prints it; on a terminal the line editor
        // shows its text.
        out_puts("\n");
        char* line = reinterpret_cast<char*>(ptr(da::TIB));
        int n = kbd_read_prompted(PROMPT_STR, line, int(da::TIB_SIZE));
        if (n == KBD_INTR) {
            interrupt_pending = 0;
            // At the prompt Ctrl-C only drops the typed line; with words
            // running it unwinds them (the outer interpreter reports it).
            if (vm.unwind == UNWIND_INTERRUPT && vm.nest == 1 && vm.STATE == 0) {
                vm.unwind = UNWIND_NONE;
                vm.QUIT = 0;
                continue;
            }
            st(da::IN, 0);
            return 1;
        }
        if (n == KBD_EOF) {
            out_puts("Read Error\n");
            return 0;
        }
        st(da::IN, 0);
        tabs_to_blanks(da::TIB, da::TIB_SIZE);
        vm.tib_len = int32_t(arena_strlen(da::TIB));
    }
    return 1;
}

int32_t read_key() {
    int c = kbd_read_key();
    if (c == KBD_RESIZE) {
        // The window's size changed: the application is told, and its key
        // read gets the resize key, 0 and then SCAN_RESIZE.
        app_window_resized();
        kbd_push_scan(SCAN_RESIZE);
        return 0;
    }
    // Ctrl-C: the interpreter is already unwinding; the key is no key.
    if (c == KBD_INTR) return 0;
    if (c == KBD_EOF || c == 255) {
        out_puts("EOF on STDIN");
        return -1;
    }
    return int8_t(c);
}

void tabs_to_blanks(Addr line, uint32_t cap) {
    char out[1024];
    uint32_t o = 0, limit = cap - 1;
    for (Addr p = line; ldb(p) != 0 && p < line + cap; ++p) {
        uint8_t c = ldb(p);
        int width = c == '\t' ? 4 : 1;
        bool lost = false;
        for (int k = 0; k < width; ++k) {
            if (o < limit)
                out[o++] = c == '\t' ? ' ' : char(c);
            else
                lost = true;
        }
        if (lost) out_error("Too many TABS in input line \n");
    }
    out[o] = 0;
    std::memcpy(ptr(line), out, o + 1);
}

// ---- words ---------------------------------------------------------------------------

void pad() { pushsp_A(da::PAD); }
void to_in() { pushsp_A(da::IN); }
void tib() { pushsp_A(da::TIB); }
void num_tib() { pushsp(vm.tib_len); }
