// console.h - the program's two output channels.
//
// Direct console output (con_*) writes at the cursor of the screen model with
// the current intensity; it is what error messages, `type`, `."` and the
// layout routines use, and it stays on the terminal when standard output is
// redirected. Standard output (out_*) is the process's stdout; when stdout is
// the console's own terminal, or when there is no terminal at all, it goes
// through the model too (teletype semantics), so the cursor the layout words
// read is where the text really is.
//
// Which sink draws the model: the terminal (stdout if it is one, else
// /dev/tty), or, with no terminal, a plain teletype rendering on stdout.
//
// The model is 80 x 25 and takes bytes as code page 437 characters unless the
// application asks for UTF-8 text (console_set_utf8) or its window's size
// (console_follow_window, console_take_window).
#pragma once
#include <cstddef>
#include <string>

#include "platform/screen.h"

struct Console;
/** A console for a new engine: a blank model drawn on no sink until console_init or a capture chooses one. */
Console* console_new();
/** Ends a console made by console_new, with its sinks. Null is ignored. */
void console_delete(Console* c);

/** Chooses the sink and sets the terminal up. Call once, before any output. */
void console_init();
/**
 * Blank model, cursor home, normal intensity, nothing scrolled; the sink
 * starts afresh at the model's cursor (engine reset). Pending output stays.
 */
void console_reset();
/** Ends the console: plain sink ends its line; terminal is restored. Idempotent. */
void console_shutdown();
/** Gives the terminal back to a child process (flushes first). */
void console_suspend();
/** Takes the terminal back after a child process. */
void console_resume();
/** Writes out everything pending on both channels (before reads and commands). */
void console_flush();
/** Gives the terminal back before the process stops (Ctrl-Z); async-signal-safe. */
void console_signal_stop();
/** Takes the terminal back after the process continues; async-signal-safe. */
void console_signal_continue();
/** Adapts to a new terminal size (call outside signal handlers). */
void console_resized();
/** UTF-8 text (on) or code page 437 bytes (off) from now on; an unfinished sequence is dropped. */
void console_set_utf8(bool on);
/** True when the console takes text as UTF-8. */
bool console_utf8();
/** Fixes the window's size at cols x rows (--size); resizes of a terminal are then not followed. */
void console_fix_size(int cols, int rows);
/**
 * The window's size, within 40 x 10 and 1000 x 1000: the size fixed with
 * console_fix_size, else the terminal's, else (no terminal) 80 x 25.
 */
void console_window_size(int* cols, int* rows);
/** Whether the console is told the window's size (the application defines window_size). */
void console_follow_window(bool on);
/** True when the console follows the window and their sizes differ (a key read then returns). */
bool console_window_changed();
/**
 * The console takes the window's size (80 x 25 when it does not follow the
 * window). When that changes it, the model is cleared, the terminal's
 * scroll region set anew and, for a terminal smaller than 40 x 10, a
 * one-line notice written.
 */
void console_take_window();
/** True when the model is drawn on a terminal. */
bool console_has_terminal();
/** File descriptor of the console's terminal, or -1. */
int console_terminal_fd();
/**
 * Tells the model what the terminal showed behind its back: the echo of a
 * typed line, or what the line editor drew (line ends included), wrapped at
 * the terminal's width as the terminal wrapped it.
 */
void console_note_echo(const char* text, size_t n);
/** The screen model (for the cursor-reading words and tests). */
Screen& console_screen();

// ---- direct console output: at the cursor, with the current intensity ----

/** Writes n bytes. */
void con_write(const char* s, size_t n);
/** Writes a zero-terminated text. */
void con_puts(const char* s);
/** Writes formatted text (at most 1023 bytes of it). */
void con_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/** Moves the cursor to column x, row y (1-based); a position outside the window is ignored. */
void con_gotoxy(int x, int y);
/** The cursor's column, 1 to the console's width. */
int con_wherex();
/** The cursor's row, 1 to the console's height. */
int con_wherey();
/** Clears the window and homes the cursor. */
void con_clrscr();
/** Clears from the cursor to the end of its row. */
void con_clreol();
/** High intensity for what follows. */
void con_highvideo();
/** Normal intensity for what follows. */
void con_lowvideo();

// ---- standard output: teletype semantics ("\n" also returns, TAB expands) ----

/** Writes c. */
void out_putc(int c);
/** Writes n bytes. */
void out_write(const char* s, size_t n);
/** Writes a zero-terminated text. */
void out_puts(const char* s);
/** Writes formatted text (at most 1023 bytes of it). */
void out_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/**
 * Rings the bell: the terminal's, through the model; a redirected standard
 * output gets the byte 7. The one way to ring it: a 7 in text rings nothing.
 */
void out_bell();

/**
 * Notes that standard output cannot be written (err, an errno value): the
 * first failure is reported once on standard error, and the program's exit
 * status becomes 1.
 */
void console_output_error(int err);
/** True once a write to standard output has failed. */
bool console_output_failed();

/**
 * A sink an embedding host supplies (console_attach): told of every change
 * of the model, like the program's sinks, and of every flush.
 */
struct FlushingSink : ScreenSink {
    /** Everything written so far is to be handed over (console_flush: before reads, at the end of a call). */
    virtual void flush() = 0;
    /** The model was made blank with the cursor home (console_reset): a stream starts afresh. */
    virtual void restart() = 0;
};
/**
 * Draws the console for an embedding host from now on: a blank model, every
 * output through the model to sink, no terminal and no standard output.
 * Null detaches it: the model then draws on nothing.
 */
void console_attach(FlushingSink* sink);

/**
 * Tests: renders all console output as a plain stream, from a blank model,
 * kept in memory; with keep false it is dropped as it comes (a harness's runs).
 */
void console_capture_start(bool keep = true);
/** Returns (and clears) what was rendered since the last call. */
std::string console_capture_take();
