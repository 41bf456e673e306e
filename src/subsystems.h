// subsystems.h - the engine put together: every subsystem installed into core.
#pragma once

/**
 * Installs core's own words, then the compiler, the primitive words, io,
 * the display and the viewer, in that order (the order of their reset
 * routines). Once per process; later calls do nothing.
 */
void install_subsystems();
