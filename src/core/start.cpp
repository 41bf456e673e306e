// start.cpp - the engine reset.
#include "core/start.h"

#include <cstdio>
#include <cstdlib>

#include "core/dict_index.h"
#include "core/engine.h"
#include "core/machine.h"
#include "core/outer.h"
#include "core/quick.h"
#include "core/where.h"
#include "platform/process.h"

void engine_reset() {
    platform_reset();
    Engine* old = current_engine ? &engine() : nullptr;
    bool checking = old && old->checking;
    engine_delete(old);
    Engine* e = engine_new();
    if (!e) {
        std::fputs("vweaver: no memory for the engine\n", stderr);
        std::exit(1);
    }
    e->checking = checking;
    engine_enter(e);
    index_reset();
    machine_init();
}
