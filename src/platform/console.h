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
#pragma once
#include <cstddef>
#include <string>

struct Screen;

/** Chooses the sink and sets the terminal up. Call once, before any output. */
void console_init();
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

// Direct console output.
void con_putc(int c);
void con_write(const char* s, size_t n);
void con_puts(const char* s);
void con_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void con_gotoxy(int x, int y);
int con_wherex();
int con_wherey();
void con_clrscr();
void con_clreol();
void con_highvideo();
void con_lowvideo();

// Standard output.
void out_putc(int c);
void out_write(const char* s, size_t n);
void out_puts(const char* s);
void out_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Tests: render all console output as a plain stream kept in memory.
void console_capture_start();
/** Returns (and clears) what was rendered since the last call. */
std::string console_capture_take();
