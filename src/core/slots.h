// slots.h - what a subsystem plugs into core besides its words: the slots
// core calls, the routines run at fixed points, the search string.
//
// The layers point one way: platform <- core <- (compiler, words, io,
// display, viewer) <- the program. Core calls no subsystem by name. The
// program calls each subsystem's install function once, in that order; an
// install function hands core its word table (registry.h), adds the routines
// core runs at fixed points (below) and fills the slots core offers.
//
// Slots whose value changes while the engine runs are registers of `vm`:
// the reader of the current source READ_WA and the refill FREAD_WA. The
// slots below are set once, at installation.
#pragma once

#include "core/parts.h"

/** The routines core calls and a subsystem provides. */
struct Slots {
    /** Opens the start-up script (autoload) as the first source, after the cold start. */
    void (*open_startup_file)() = nullptr;
    /**
     * Closes the current source file at its end, the source below becoming
     * current; false when the keyboard is the current source.
     */
    bool (*close_source)() = nullptr;
    /**
     * Reads the next document line into tib (the viewer's line reader, which
     * the display's verbatim writer calls). Returns false, after a message,
     * when no document is open; ends the program with "EOF" at the end of
     * the document.
     */
    bool (*read_doc_line)() = nullptr;
    /** Part of every cold start, after the registers: closes the source files (the keyboard is read next). */
    void (*forget_sources)() = nullptr;
    /** After make_prims has registered the built-in words: caches entries of them (the compiler's run-time entries). */
    void (*registered)() = nullptr;
};

/** The slots, filled by the install functions; an engine reset keeps them. */
extern Slots slots;

/** Size of the search string buffer, terminator included. */
constexpr unsigned SEARCH_SIZE = 80;
/**
 * The current search string: written by the viewer's search, marked in bold
 * by the display's highlighting writer. Empty at the start and after an
 * engine reset.
 */
struct Search {
    char text[SEARCH_SIZE] = {};
};
/** The current engine's search string (SEARCH_SIZE bytes). */
inline char* search_string() { return part<Search>(PART_SEARCH).text; }

