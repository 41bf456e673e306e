// slots.cpp - the slots subsystems fill, and the search string.
#include "core/slots.h"

Slots slots;

namespace {
const bool registered = add_part<Search>(PART_SEARCH);
}  // namespace
