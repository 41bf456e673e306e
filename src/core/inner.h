// inner.h - the inner interpreter: running colon definitions.
//
// A colon definition's PFA holds its threaded list: entry addresses closed by
// a null cell, with operand cells after a few run-time words. do_colon runs
// it from its decoded form (quick.h): per word one jump to the next
// instruction's code, with operands already in place; or plainly, per
// element one fetch, one advance, one jump on the entry's code number, one
// test of QUIT. The hottest words (hot.h) run in line either way.
#pragma once
#include <cstdint>

#include "core/engine.h"
#include "platform/arena.h"

/** Code field of colon definitions: runs the list of the entry in WA. */
void do_colon();
/**
 * The word "execute" ( entry -- ): runs an entry; anything else is refused
 * ("execute: not a word", the abort). On an empty stack it reports the
 * underflow and runs nothing.
 */
void execute();
/**
 * Runs code number c as one more level of native nesting: the way every
 * routine that runs a word or a vector without a list around it (execute,
 * the vector words, the viewer) calls it. Refused, running nothing, past
 * the nesting bound or while an unwind (Ctrl-C) is under way.
 */
void run_nested(uint32_t c);
/** Runs entry e as one more level of native nesting, with WA set to it (see run_nested). */
void run_word(Addr e);
/**
 * Runs entry e as a word called from outside any list (a tag, an entity,
 * an application's hook): run_word with IP cleared, given back after, so
 * that the word's own list is walked and nothing after it.
 */
void call_word(Addr e);
/** The word "exit" ( -- ): does nothing (a definition does not end early). */
void f_exit();

/** How do_colon runs lists: the default, and the two ways tests compare it with. */
enum class InnerMode {
    decoded,    // from their decoded forms where they have one (quick.h), else plainly
    in_line,    // plainly, the words of hot.h in line
    routines,   // plainly, every word through the routine table
};
/** Sets how do_colon runs lists from now on. */
void inner_set_mode(InnerMode mode);

/** Called when an interrupt raises QUIT: the running loop stops after its current element. */
void inner_interrupt();
/** inner_interrupt for engine e, which may run on another thread (its loop sees it at its next test). */
void inner_interrupt_of(Engine& e);
