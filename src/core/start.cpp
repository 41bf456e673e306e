// start.cpp - the engine reset.
#include "core/start.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/dict_index.h"
#include "core/engine.h"
#include "core/machine.h"
#include "core/outer.h"
#include "core/quick.h"
#include "core/where.h"
#include "platform/process.h"

void engine_reset() {
    Engine* old = current_engine ? &engine() : nullptr;
    Engine* e = engine_new();
    if (!e) {
        std::fputs("vweaver: no memory for the engine\n", stderr);
        std::exit(1);
    }
    if (old) {
        // What belongs to the process goes on in the new engine: the console
        // with its sink and the terminal it set up, the keyboard with the
        // terminal's modes, the host, whether the script is only checked.
        std::swap(e->console, old->console);
        std::swap(e->keyboard, old->keyboard);
        e->host = old->host;
        e->checking = old->checking;
    }
    engine_delete(old);
    engine_enter(e);
    if (old) platform_reset();   // the console and keyboard handed on: blank and empty again
    machine_init();
}
