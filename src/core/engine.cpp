// engine.cpp - the hooks and slots subsystems fill, and the engine reset.
#include "core/engine.h"

#include <vector>

#include "core/dict_index.h"
#include "core/outer.h"
#include "core/quick.h"
#include "core/state.h"
#include "core/where.h"
#include "platform/process.h"

Slots slots;
bool checking = false;
char search_string[SEARCH_SIZE];

namespace {

using Hooks = std::vector<void (*)()>;

// Filled at installation; an engine reset keeps them.
Hooks& reset_hooks() {
    static Hooks h;
    return h;
}
Hooks& cold_hooks() {
    static Hooks h;
    return h;
}
Hooks& registered_hooks() {
    static Hooks h;
    return h;
}

void run(const Hooks& hooks) {
    for (auto fn : hooks) fn();
}

}  // namespace

void on_engine_reset(void (*fn)()) { reset_hooks().push_back(fn); }
void on_cold(void (*fn)()) { cold_hooks().push_back(fn); }
void on_registered(void (*fn)()) { registered_hooks().push_back(fn); }

void run_cold_hooks() { run(cold_hooks()); }
void run_registered_hooks() { run(registered_hooks()); }

void engine_reset() {
    platform_reset();
    vm = Machine();
    index_reset();
    quick_reset();
    search_string[0] = 0;
    where_reset();
    run(reset_hooks());
    machine_init();
}
