// user.h - registration of the built-in words.
//
// One table in the fixed registration order: the first row (cls) becomes the
// oldest entry, the last (fence) the newest built-in. Rows whose routine is not
// built into this program are skipped. After the rows, the entries of the
// run-time words the compiler appends are cached.
#pragma once

/** Registers every built-in word and fills the caches; prints the two lines. */
void make_prims();
/** Registers the viewer's formatting variables (part of make_prims). */
void viewer_make_prims();
/** Registers the document engine's words (part of make_prims). */
void local_make_prims();
/** Sets the input slots and every output vector to its default routine. */
void init_vects();
