// parts.h - an engine's records, one part per module that keeps one.
//
// Every record a module keeps for its engine is a part: an object the engine
// makes when it starts and drops when it ends, reached through the current
// engine (platform/arena.h) by its slot. A module registers its part's type
// once, before the first engine starts (add_part, at the module's static
// initialisation), so that the engine can make parts of modules above it
// without naming them. The machine's registers are no part: they are the
// engine's own (engine.h).
#pragma once
#include <new>

#include "platform/arena.h"

/** The slot of each part in the engine. */
enum PartSlot : unsigned {
    PART_WHERE,       // where.h: the place being read, the noted error
    PART_SEARCH,      // slots.h: the search string
    PART_INDEX,       // dict_index.h: the name index
    PART_QUICK,       // quick.h: the decoded lists
    PART_INNER,       // inner.h: the return links and jump tables
    PART_APP_WORDS,   // app_words.h: the application's words found
    PART_DICT,        // dict.h: the built-in entries
    PART_OUTER,       // outer.h: the start-up name, the command line
    PART_COMPILER,    // compiler.h: the compiler's registers, the open structures
    PART_PICTURE,     // words: the picture being formatted
    PART_SOURCES,     // io/sources.h: the source files
    PART_STREAMS,     // io: the files scripts opened
    PART_SEALER,      // io: the sealed file being written
    PART_VIEWER,      // viewer/state.h: the viewer's record
    PART_FRONT,       // viewer: the HTML front end's page
    PART_COUNT
};

static_assert(PART_COUNT <= ENGINE_PARTS, "room for every part in the engine");

/** How an engine makes and drops the part of one slot. */
struct PartType {
    void* (*make)();
    void (*drop)(void*);
};

/** Registers the part type of slot s (once per slot, before any engine starts). */
void part_type_set(PartSlot s, PartType t);
/** The part type of slot s; null functions when no module registered one. */
PartType part_type_of(PartSlot s);

/** Registers T, made value-initialised, as the part of slot s; returns true (for a static's initialiser). */
template <class T>
bool add_part(PartSlot s) {
    part_type_set(s, {[]() -> void* { return new T(); }, [](void* p) { delete static_cast<T*>(p); }});
    return true;
}

/** The current engine's part of slot s, as a T. */
template <class T>
VW_INLINE T& part(PartSlot s) {
    return *static_cast<T*>(current_engine->part[s]);
}
