// user.h - registration of the built-in words at every cold start.
//
// The words come from the subsystems' tables (registry.h), registered in
// code order: the first row (cls) becomes the oldest entry, the last (fence)
// the newest built-in. Reserved rows are skipped. After the rows, the
// routines added with on_registered run (the compiler caches the entries of
// the run-time words it appends).
#pragma once

/**
 * Registers every built-in word and runs the on_registered routines, between
 * "\nBuild primitives...\n" and "...Done\n" on standard output.
 */
void make_prims();
/** Sets the input slots READ_WA and FREAD_WA and every output vector to its default routine. */
void init_vects();
