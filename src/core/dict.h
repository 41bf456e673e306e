// dict.h - the dictionary: a chain of entries, newest first, from DP to the
// root entry DP0.
//
// Entries (DictHeader: CFA, PFA, NFA, LFA) and name records (NameField: len,
// immediate, smudge, name) are heap blocks; the byte layouts are in machine.h.
// Lookups compare names exactly and skip entries whose smudge is 1; the root
// entry is never examined. Names are kept whole (up to the 125 characters
// that pad holds).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/codes.h"
#include "core/machine.h"
#include "platform/arena.h"

/**
 * Copies the counted string at a (count read signed; a negative count is 0)
 * into buf as zero-terminated text; buf holds 128 bytes. Returns the length.
 */
int counted_text(Addr a, char* buf);
/**
 * Puts name into pad as the parser leaves a word: count, characters (at most
 * the 125 that pad holds), zero byte.
 */
void name_to_pad(const char* name);
/** Allocates a name record for name (smudge -1, immediate 0). */
Addr CreateNFA(const char* name);
/** Makes a new entry named by the counted string in pad; it becomes DP. */
void Create();
/** Registers a built-in word. */
void build_primitive(const char* name, uint32_t code);
/** Registers an immediate built-in word. */
void build_iprim(const char* name, uint32_t code);
/** Looks up the counted string in pad; sets WA; returns 0, 1 or the immediate value. */
int16_t prim_find();
/**
 * Looks up name[0..len) from DP. Returns the entry or 0; *flag gets 0, 1 or
 * the entry's immediate value. Does not touch WA.
 */
Addr find_entry(const char* name, int len, int16_t* flag);
/**
 * Looks up name[0..len) for a document's tag, entity or attribute: the
 * newest entry of that name when it was defined after the built-ins, else 0.
 * A document reaches only the words its application defined.
 */
Addr find_app_entry(const char* name, int len);
/** Forgets which entries are the built-ins: cold start, before it registers them again. */
void builtins_reset();
/** Looks up the word in pad as -find does (WA untouched); *flag as find_entry, if given. */
Addr find_parsed(int16_t* flag = nullptr);
/** Looks up name; prints "%s: Word Not Found.\n" and returns 0 when absent. */
Addr set_WA(const char* name);
/** Removes the newest entry (a data or colon entry); otherwise refuses and aborts. */
void forget_word(Addr entry);
/** Copies an entry's name into buf (cap bytes); returns buf. */
const char* entry_name(Addr entry, char* buf, uint32_t cap);
/**
 * Adds to out the name of every entry a lookup can find (the root excepted)
 * that begins with prefix: the line editor's TAB completion.
 */
void complete_word(const std::string& prefix, std::vector<std::string>* out);

/**
 * Stores v into a field (CFA, PFA) of entry e through the write barrier:
 * decoded code depends on code fields and bodies (quick.h), and an entry may
 * be running when a defining word changes it.
 */
void entry_store(Addr e, Addr field, int32_t v);


// ---- words ---------------------------------------------------------------------

/**
 * "-find" ( addr -- entry flag | addr 0 ): looks up the counted string at
 * addr; flag is 1, or -1 for an immediate word. A string outside the arena
 * is refused ("Address out of range", the abort) and not found.
 */
void minus_find();
/** "'" ( -- entry ): the next word's entry; an unknown word leaves pad's address and aborts. */
void tick();
/** "immediate" ( -- ): makes the newest entry immediate. */
void immediate();
/** "smudge" ( entry -- ): toggles the entry's visibility; an entry outside the arena is refused. */
void do_smudge();
/**
 * "forget" ( -- ): removes the next word's entry and every newer one, newest
 * first. An unknown word ("NAME: Word Not Found.") aborts; removal stops at
 * an entry that is no data or colon entry ("Cannot forget NAME!!", the abort),
 * which fence always is.
 */
void forget();
/** "words" ( -- ): lists the visible entries, newest first, four a line; Escape at a terminal stops it. */
void words();
/** "dword" ( -- ): the header, the next word's name, entry address and immediate flag; an unknown word leaves pad's address. */
void dword();
/** "vword" ( -- ): the next word's entry, name record and fields, a line each; an unknown word leaves pad's address. */
void vword();
/** "fence" ( -- ): does nothing; the newest built-in entry, where forget stops. */
void fence();
