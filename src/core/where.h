// where.h - where the text being read comes from, and the error reports
// that name it.
//
// A script file or a document is a Place: its name as the user gave it and
// the line read last. The reader of the current text points `reading` at
// its place (io for script files, the viewer for documents); at the
// keyboard it is null, and nothing is reported, since the user sees the
// line. An error noted while a place is read becomes one report on
// standard error, "FILE:LINE: WORD: REASON" (FILE: WORD: REASON when lines
// are not counted, as in a sealed script), in addition to the messages the
// engine prints, which stay as they are. One report is made per word: the
// first error a word meets is reported when the word is done.
#pragma once
#include <cstdint>
#include <cstring>

#include "core/parts.h"

constexpr unsigned PLACE_NAME_SIZE = 264;
constexpr unsigned WORD_TEXT_SIZE = 128;

/** A file that text is read from, and its line. */
struct Place {
    char name[PLACE_NAME_SIZE] = {};   // as the user gave it
    int32_t line = 0;                  // the line read last, from 1; 0 before the first
    bool counted = true;               // false: no line numbers (a sealed script)
    bool mid_line = false;             // the last piece read did not end its line
};

/** The first error of the word under way, with where it happened. */
struct Noted {
    char file[PLACE_NAME_SIZE] = {};
    int32_t line = 0;
    char word[WORD_TEXT_SIZE] = {};
    char reason[160] = {};
};

/** The colon definition started last, while a file was read. */
struct Definition {
    bool active = false;
    const Place* place = nullptr;
    int32_t line = 0;
    char name[WORD_TEXT_SIZE] = {};
};

/** What an engine keeps of the places it reads and the errors it reports. */
struct Where {
    Place* reading = nullptr;          // the place the text being interpreted comes from; null at the keyboard
    bool error_noted = false;          // an error is noted and not yet reported
    char word_text[WORD_TEXT_SIZE] = {};   // the word noted last
    Noted noted;
    Definition definition;
    int32_t written = 0;               // reports written since the engine started
};

/** The current engine's record of places and reports. */
VW_INLINE Where& where() { return part<Where>(PART_WHERE); }

/** Starts a place on a newly opened file (line 0), lines counted or not. */
void place_open(Place& p, const char* name, bool counted);
/**
 * Counts a piece of a line just read into p: a piece that follows one that
 * ended its line starts the next line. Lines longer than a read arrive in
 * pieces; ends_line tells whether this piece holds the line's end.
 */
void place_count(Place& p, bool ends_line);

/** Notes the word being run (the word just parsed, a tag, an entity). */
inline void note_word(const char* text, unsigned n) {
    if (n >= WORD_TEXT_SIZE) n = WORD_TEXT_SIZE - 1;
    char* word = where().word_text;
    std::memcpy(word, text, n);
    word[n] = 0;
}
/** The word noted last, zero-terminated. */
const char* noted_word();

/**
 * Notes an error of the word being run, with the reason given. The first
 * error of a word is kept; report_noted writes it out. Nothing is noted at
 * the keyboard.
 */
void note_error(const char* reason);
/** Writes the noted error and forgets it (report_noted's slow path). */
void write_noted();
/** Writes the error noted for the word just done, if any, and forgets it. */
inline void report_noted() {
    if (where().error_noted) write_noted();
}
/** Writes one report now: "FILE:LINE: WORD: REASON" for place p at line. */
void report_at(const Place& p, int32_t line, const char* word, const char* reason);
/** Reports written since the engine started. */
int32_t reports_written();

/**
 * Notes that a colon definition named name starts here, so that a script
 * that ends inside it can say where it began.
 */
void note_definition(const char* name);
/**
 * Called when a source file ends (place p) with the machine compiling or
 * not: when it ends inside the colon definition noted last, reports where
 * that definition began.
 */
void report_unfinished(const Place& p, bool compiling);

/** Formats an error message as out_printf does, prints it on standard output and notes it. */
void out_error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
