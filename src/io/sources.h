// sources().h - source files as input for the outer interpreter.
//
// A small table of open source files (FD, two slots, in the order of
// opening); INPUT_SOURCE counts them, 0 meaning the keyboard. Each slot keeps
// its own reader, so closing a file gives the file below it back its reader.
// A third open while both slots are taken is refused.
#pragma once
#include <cstdint>

#include "core/where.h"

struct Stream;

constexpr int SOURCE_SLOTS = 2;

/** The source table and its registers. */
struct Sources {
    Stream* FD[SOURCE_SLOTS] = {};
    int (*reader[SOURCE_SLOTS])() = {};
    Place place[SOURCE_SLOTS];  // each file's name and line, for error reports
    int32_t INPUT_SOURCE = 0;   // open source files; 0: the keyboard
    int32_t this_file = 0;      // slot the file readers read
    int32_t file_eof = 0;       // a source file was closed at its end
    Sources() = default;
    Sources(const Sources&) = delete;
    Sources& operator=(const Sources&) = delete;
    ~Sources();                 // closes the files still open
};

/** The current engine's source files. */
inline Sources& sources() { return part<Sources>(PART_SOURCES); }

/**
 * Makes the named file the current source; the rest of the current line is
 * dropped. Returns true when the file was opened and is now read next (also
 * when it was the second file and "Too many files open" and the abort
 * followed); false when it could not be opened or both slots were taken.
 */
bool open_source(const char* name);
/**
 * Closes the current source file; the previous source becomes current (the
 * keyboard after the last file). False, doing nothing, when the keyboard is
 * the current source. Fills slots.close_source.
 */
bool close_include();
/**
 * Part of every cold start: every source file is closed and the table counts
 * none; the keyboard is read next.
 */
void forget_sources();
/** Gives the current source file its reader (the sealed start-up script's). */
void set_source_reader(int (*reader)());
/**
 * Opens the start-up script named in autoload as the first source (fills
 * slots.open_startup_file). When
 * NAME.app does not exist and NAME.bin does, NAME.bin is opened instead; a
 * name whose extension is "bin" in any case is read with the sealed reader.
 * A name without a folder that is found neither way in the current folder
 * is looked up in the installed examples folder; the document NAME.sgm is
 * then taken from there too, unless the command line named the document.
 * After startup_lookup(NAME, true) only the installed folder is looked in.
 */
void do_autoload();
/**
 * The program's start-up lookup, before anything starts: where the script
 * NAME.app (or NAME.bin) of the command line will come from. Remembers
 * only_installed for do_autoload: the script is then taken from the
 * installed examples folder alone, never from the current folder. On
 * standard error it warns when a script in the current folder shadows an
 * installed application of the same name, and, with only_installed,
 * refuses a NAME with a folder in it (returns 2) or one that is not
 * installed (returns 1). Returns -1 when the program goes on.
 */
int startup_lookup(const char* name, bool only_installed);
/** Reads one non-empty line of the current source file into tib; 0 at its end. */
int read_include();
/**
 * The refill used while sealing: as read_next_line, but when the script ends
 * it is closed and nothing further is read, so the sealer sees file_eof.
 */
void read_file_line();
/**
 * Reads the next non-empty line of the current source file into tib: at
 * most 255 characters, tabs expanded, without its line end. A sealed line
 * is unscrambled first and loses its closing blank. Returns 0 at the end of
 * the file. The plain reader and the sealed reader are this routine.
 */
int read_source(bool sealed);
/**
 * Splits name at the first '.' of its last path component: base gets what
 * comes before (the directory included, cut to base_cap - 1 characters),
 * ext what comes after (cut to ext_cap - 1). No '.' gives an empty ext.
 */
void base_fn(const char* name, char* base, int base_cap, char* ext, int ext_cap);
