// report.h - lines for standard error that the console model keeps track of.
//
// Error reports (a script's file, line and word) go to standard error, so
// that standard output stays what the program always wrote. When standard
// error is the terminal the console draws on, the line goes through the
// screen model, so the cursor the layout words read stays where the text
// really is; otherwise it is written to standard error as it stands.
#pragma once

/**
 * Writes text and a line end to standard error: through the screen model
 * (on a line of its own, in normal intensity) when standard error is the
 * console's terminal, else as it is, after the console's pending output.
 * Goes through the current host (host.h), which a harness may replace.
 */
void report_line(const char* text);
