// engine.cpp - the engine reset.
#include "core/engine.h"

#include "core/dict_index.h"
#include "core/machine.h"
#include "core/outer.h"
#include "core/quick.h"
#include "core/where.h"
#include "platform/process.h"

void engine_reset() {
    platform_reset();
    vm = Machine();
    index_reset();
    quick_reset();
    search_string[0] = 0;
    where_reset();
    run_reset_hooks();
    machine_init();
}
