// registry.h - the built-in words, declared by the subsystems that own them.
//
// Each subsystem lists its words in one table in its own folder, in the style
// of luaL_Reg: a row per word (name, code number, routine, immediate flag),
// and rows without a name for routines that are no word (code fields, default
// routines of the output vectors). Its install function hands the table to
// add_words. A row whose routine is null reserves its code for a part not
// built yet: the code keeps bad_code and the word is not registered.
//
// The code number is also the word's place in the registration order:
// make_prims registers the rows by ascending code (rows that share a code,
// as then and endif do, in table order), so cls (6) is the oldest built-in
// entry and fence (230) the newest. A new word is one row with the next free
// number; a number once given never changes, since scripts keep them.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "core/routines.h"

struct WordRow {
    const char* name;         // nullptr: a routine that is no word
    uint32_t code;            // 1 .. CODE_SLOTS - 1
    Routine routine;          // nullptr: reserved for a part not built yet
    bool immediate = false;   // registered with build_iprim
};

/** The immediate flag of a row, spelled out. */
constexpr bool IMMEDIATE = true;

/**
 * Adds a subsystem's rows: binds their routines to their codes and files
 * them in registration order. Refuses (the program ends with status 1) a
 * code of 0 or beyond the routine table.
 */
void add_words(std::span<const WordRow> rows);

/** Calls visit for every row that has a name and a routine, in registration order. */
void for_each_word(void (*visit)(const WordRow&));

/**
 * Checks a set of rows: every code from 1 to the highest has a row (bound
 * or reserved), and rows that share a code share its routine. Returns ""
 * or a description of the first fault.
 */
std::string code_fault(std::vector<WordRow> rows);
/** code_fault over every row added so far. */
std::string check_codes();
