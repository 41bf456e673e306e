// slots.cpp - the slots and hook lists subsystems fill.
#include "core/slots.h"

#include <vector>

Slots slots;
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

void run_reset_hooks() { run(reset_hooks()); }
