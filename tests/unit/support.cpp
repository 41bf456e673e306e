// support.cpp - booting a machine inside the test process.
#include "unit/support.h"

#include <cstring>

#include "core/engine.h"
#include "core/outer.h"
#include "core/state.h"
#include "platform/console.h"
#include "subsystems.h"

namespace {
// No further lines: the refill ends parsing by raising QUIT.
void no_more_input() { vm.QUIT = 1; }
}  // namespace

void boot_machine() {
    install_subsystems();
    console_capture_start();
    engine_reset();
    cold();
    vm.FREAD_WA = no_more_input;
    take_output();
}

std::string take_output() { return console_capture_take(); }

void set_line(const std::string& line) {
    arena_put_cstr(da::TIB, line.c_str(), da::TIB_SIZE);
    vm.tib_len = int32_t(line.size());
    st(da::IN, 0);
    vm.QUIT = 0;
}

void interpret(const std::string& text) {
    set_line(text);
    vm.outer_level = 1;
    while (!vm.ABORT) {
        if (!parse_word(' ')) break;
        interpret_word();
    }
    vm.outer_level = 0;
    vm.QUIT = 0;
}
