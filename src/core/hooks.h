// hooks.h - what the display and the document viewer share through the core.
//
// The layout routines copy document lines (verbatim) and mark the search
// string (highlighting); the viewer owns the document and the search. Neither
// includes the other: the viewer fills these slots, the display reads them.
#pragma once
#include <cstdint>

/**
 * Reads the next document line into tib (the viewer's line reader). Returns
 * false, after a message, when no document is open; ends the program with
 * "EOF" at the end of the document. Null until the viewer is bound.
 */
extern bool (*doc_read_line)();

/** Size of the search string buffer, terminator included. */
constexpr uint32_t SEARCH_SIZE = 80;
/** The text the highlighting writer marks: the current search string. */
extern char search_string[SEARCH_SIZE];
