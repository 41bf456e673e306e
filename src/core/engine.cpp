// engine.cpp - making and ending an engine.
#include "core/engine.h"

#include <new>

#include "platform/console.h"
#include "platform/keyboard.h"

Engine* engine_new() {
    void* mem = engine_memory_new(sizeof(Engine));
    if (!mem) return nullptr;
    // Default-initialised: the arena and the marks keep the system's zeroes
    // untouched, so only the pages a run writes cost anything.
    Engine* e = new (mem) Engine;
    e->console = console_new();
    e->keyboard = kbd_new();
    for (unsigned s = 0; s < PART_COUNT; ++s) {
        PartType t = part_type_of(PartSlot(s));
        e->part[s] = t.make ? t.make() : nullptr;
    }
    return e;
}

void engine_delete(Engine* e) {
    if (!e) return;
    // The parts' ends may reach the engine (a file closed, a block freed):
    // it is current while they run.
    Engine* was = static_cast<Engine*>(current_engine);
    engine_enter(e);
    for (unsigned s = PART_COUNT; s-- > 0;) {
        PartType t = part_type_of(PartSlot(s));
        if (t.drop && e->part[s]) t.drop(e->part[s]);
    }
    engine_enter(was == e ? nullptr : was);
    console_delete(e->console);
    kbd_delete(e->keyboard);
    e->~Engine();
    engine_memory_delete(e, sizeof(Engine));
}
