// line_editor.h - line editing at the prompt, through libedit.
//
// The keyboard uses the editor for prompt lines when standard input and
// output are the console's terminal: Emacs-style keys, a history of the
// lines typed (kept in a file between runs), Ctrl-R search and TAB
// completion of the names a completer supplies. The editor reads its keys
// from the keyboard's own stream, so lines and keys keep their order, and
// tells the screen model what it has shown. Built without libedit, led_open
// fails and the plain line reader is used.
//
// The history file is ~/.vweaver_history; VWEAVER_HISTORY=off keeps none,
// VWEAVER_HISTORY=FILE names another file. It is read and written through
// history_file.h; a file that cannot be used is named once on standard
// error, and the run keeps no file.
#pragma once
#include <string>
#include <vector>

/** Adds to out the names that complete prefix (in any order, repeats allowed). */
using LedCompleter = void (*)(const std::string& prefix, std::vector<std::string>* out);

/** Starts the editor on the terminal and loads the history; false when unavailable. */
bool led_open();
/** Sets the source of TAB completions (none: TAB only beeps). */
void led_set_completer(LedCompleter completer);
/**
 * Shows prompt and edits one line. Returns 1 with the line (ending in a
 * line feed) in *line, KBD_EOF at the end of input (Ctrl-D on an empty
 * line), or KBD_INTR after Ctrl-C. A line that is not blank joins the
 * history. The screen model's cursor ends where the terminal's is.
 */
int led_read(const char* prompt, std::string* line);
