// engine.h - the engine put together: core's own words, and the one reset
// that brings the whole engine back to its start state.
#pragma once

#include "core/slots.h"

/** Installs core's own words; the program calls it before the subsystems' install functions. */
void install_core();

/**
 * Brings the engine back to the state of a fresh process, so that a test or
 * a fuzz target can start it afresh in-process any number of times: the
 * arena and heap empty, the console model blank with the cursor home, the
 * keyboard buffer empty, every register of `vm` and the start-up name at
 * their start values, every subsystem's records through its on_engine_reset
 * routines (in install order; open files are closed), then machine_init.
 * The dictionary is built by the cold start that follows. Not the word
 * "cold", which keeps open sources, files and the console as they are.
 */
void engine_reset();
