// viewer.h - the document viewer: the subsystem's table of contents.
//
//   state.cpp      the viewer's state record and its reset
//   tokenizer.cpp  the document line reader, the character machine that cuts
//                  a document into tag tokens, the text field, entities and
//                  attributes, and the field words
//   loop.cpp       sviewer, exec_cmd and sgml_file
//   document.cpp   opening the document: a file, a pipe held in memory, or
//                  an HTML page through the front end
//   html.cpp       the HTML front end: a page in, markup the tokenizer reads
//                  faithfully out (html_entities.inc: the named references)
//   marks.cpp      document marks: paging back and forth by recorded positions
//   find.cpp       the forward text search
//
// Data flow: a document line is read into tib; the tokenizer stores the
// text between tags at the field cursor, runs entity words, copies attribute
// values into the entries named tag.attribute, and hands each tag token to
// exec_cmd, which runs the application's word of that name (documents reach
// no built-in word); tag words lay the text out through the output vectors
// onto the console.
#pragma once

#include "viewer/state.h"

// ---- tokenizer.cpp ---------------------------------------------------------------

/**
 * Reads the next document line into tib: at most 255 characters, tabs as
 * four blanks, the line feed kept (a longer line arrives in pieces). At the
 * end of the document prints "EOF" and ends the program with status 0.
 * Without an open document prints "No document is open" and returns false.
 */
bool X_read_next_line();
/**
 * Reads the document up to and including the next complete tag; then
 * V().token_buf holds the tag token. False when an interrupt stopped it, or
 * when no document is open.
 */
bool next_token();

void read_into();      ///< "read_into" ( addr -- ): the field cursor becomes addr.
void clear_read();     ///< "clear_read" ( -- ): the field cursor back to kb_buff.
void this_field();     ///< "this_field" ( -- addr ): the address of the field cursor cell.
void new_line_flag();  ///< "new_line_flag" ( -- addr ): the cell that is 1 once the text met a line end.
void fmt_flag();       ///< "fmt_flag" ( -- addr ): a cell free for the application.

// ---- loop.cpp ----------------------------------------------------------------------

/**
 * "sviewer" ( -- ): runs the document named in sgml_file through the tag
 * words until one runs bye (or the document ends, which ends the program).
 * Run from a tag word while a document is shown, it shows the other document
 * and then gives the outer one back as it was.
 */
void sviewer();
/** "sgml_file" ( -- addr ): the document name buffer. */
void sgml_file();
/** Runs the application's word named cmd, if there is one (a built-in is none); clears ABORT afterwards. */
void exec_cmd(const char* cmd);

// ---- document.cpp ------------------------------------------------------------------

/**
 * Runs the application's word html_document ( -- flag ), when it has one:
 * true when it leaves a non-zero flag, and the document is to be read as an
 * HTML page. False without the word.
 */
bool wants_html();
/**
 * Opens the document name for a viewer run, always seekable. html: through
 * the HTML front end; a page that cannot be read ends the program with a
 * message on standard error and status 1. Otherwise as a text file; one
 * that cannot be repositioned (a pipe) is copied into a memory file first.
 * A file not found prints its name and "Input SGML file not found!", one
 * too large for memory says so; both give nullptr, as does Ctrl-C.
 */
Stream* open_document(const char* name, bool html);

// ---- html.cpp ----------------------------------------------------------------------

/**
 * Opens the page at path (plain or gzip-compressed) for the HTML parser and
 * returns a text stream over the markup made from it, converted on demand
 * as the stream is read (and held in a memory file, so that it can be
 * repositioned). nullptr when the page cannot be opened (errno set). A read
 * that meets the end because the markup passed the memory file's bound
 * calls too_big with path, when given.
 */
Stream* html_front_end(const char* path, void (*too_big)(const char* path) = nullptr);

// ---- marks.cpp ---------------------------------------------------------------------

/** curr_mark, the count of marks met (a cell a script may set to anything). */
int32_t curr_mark();
/** Sets curr_mark. */
void set_curr_mark(int32_t n);
/** curr_mark + d, wrapping at 32 bits as all cell arithmetic does. */
int32_t curr_mark_plus(int32_t d);

/** True when a document is open; else prints "No document is open" and returns false. */
bool document_open();
/** The document's position: the byte offset in the file, as it was read in text mode. */
int32_t document_position();
/** Positions the document at mark n (a negative n is 0) when it is recorded. */
void X_seek_mark(int32_t n);
/**
 * Records a mark line met by the search scan, which counts one behind: the
 * position goes to entry curr_mark + 1. Marks beyond the table are counted
 * and not recorded.
 */
void increment_mark();
/**
 * "mark_position" ( -- ): while paging forward, records the position as mark
 * curr_mark (or only counts it when already recorded). A 1001st mark prints
 * "Too many marks!" at column 1 of row 24 and ends the program.
 */
void mark_position();
/**
 * "seek_mark" ( n -- ): repositions at mark n (a negative n is 0) and makes
 * curr_mark n + 1. An n beyond curr_mark or the table prints "Seek past EOF"
 * at column 1 of row 24 and changes nothing.
 */
void seek_mark();
/** "next_mark" ( -- ): back to paging forward after a step back. */
void next_mark();
/** "prev_mark" ( -- ): repositions at the section before the one just shown. */
void prev_mark();
/** "curr_cit" ( -- addr ): the address of curr_mark. */
void curr_cit();

// ---- find.cpp -----------------------------------------------------------------------

/**
 * "simple_find" ( x y -- ): asks for a search string at column x, row y
 * (an empty entry repeats the last search; with none, nothing happens),
 * scans forward for it, reports "  Found " or "  Could not find ", waits for
 * a key and repositions the document at the section holding the match.
 */
void simple_find();
