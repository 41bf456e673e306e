// parts.cpp - the registered part types.
#include "core/parts.h"

namespace {
// Filled by the modules' static initialisers, before main; read-only after.
PartType types[PART_COUNT];
}  // namespace

void part_type_set(PartSlot s, PartType t) { types[s] = t; }

PartType part_type_of(PartSlot s) { return types[s]; }
