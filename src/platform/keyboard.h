// keyboard.h - keys and lines from standard input.
//
// Key reads and line reads share one buffered stream, so input keeps its
// order. Standard output is flushed before every read. When standard input is
// a terminal, single-key reads use non-canonical mode without echo (the
// terminal is put back at once) and a special key arrives as two reads: a 0,
// then the key's scan code, the form scripts test for arrows and page keys. Line reads use the
// terminal's canonical mode, except at the prompt (kbd_read_prompted), where
// the line editor reads the line when standard input and output are the
// console's terminal.
#pragma once

constexpr int KBD_EOF = -1;    // end of input, or a read error
constexpr int KBD_INTR = -2;   // the read was interrupted by Ctrl-C
constexpr int KBD_RESIZE = -3; // a key read: the window's size differs from the console's

// Scan codes of the special keys.
constexpr int SCAN_HOME = 71, SCAN_UP = 72, SCAN_PGUP = 73, SCAN_LEFT = 75, SCAN_RIGHT = 77,
              SCAN_END = 79, SCAN_DOWN = 80, SCAN_PGDN = 81, SCAN_INS = 82, SCAN_DEL = 83,
              SCAN_F1 = 59,   // F1..F10 are 59..68
              SCAN_BACKTAB = 15;   // Shift-Tab
// After a 0, the "key" of a resize: the console has taken a new size (an
// application that defines window_size).
constexpr int SCAN_RESIZE = 127;

/** Notes whether standard input is a terminal. */
void kbd_init();
struct Keyboard;
/** A keyboard for a new engine: an empty buffer, the terminal's modes untouched. */
Keyboard* kbd_new();
/** Ends a keyboard made by kbd_new. Null is ignored. */
void kbd_delete(Keyboard* k);
/** Empties the buffer and forgets a pending scan code and the end of input (engine reset). */
void kbd_reset();
/**
 * Forgets that input ended, keeping the bytes read ahead: an embedding host
 * that has been given more keys since reads them next.
 */
void kbd_input_resumed();
/** True when standard input is a terminal. */
bool kbd_is_terminal();
/**
 * Reads one line into buf (at most cap-1 characters, zero-terminated, without
 * its line end, LF or CR LF; from a terminal a lone CR, typed ahead during a
 * key read, ends the line too). A longer line is returned in pieces; ended,
 * when given, tells whether this piece ended its line (or the input). Returns
 * the length, KBD_EOF (nothing read before the end) or KBD_INTR.
 */
int kbd_read_line(char* buf, int cap, bool* ended = nullptr);
/**
 * Shows prompt and reads one line as kbd_read_line does. When standard
 * input and output are the console's terminal and the line editor is built
 * in, the editor shows the prompt and the line is edited (history, search,
 * completion); the screen model is told what the editor showed.
 */
int kbd_read_prompted(const char* prompt, char* buf, int cap);
/** For the line editor: the next byte of the stream, waiting; KBD_EOF or KBD_INTR. */
int kbd_next_byte();
/** For the line editor: called after the process continues from Ctrl-Z during a read. */
void kbd_on_resume(void (*hook)());
/**
 * Reads one key without echo: 0..255, or KBD_EOF / KBD_INTR. When the
 * console follows the window (console_follow_window) and their sizes
 * differ, before or while waiting: KBD_RESIZE, and nothing is read.
 */
int kbd_read_key();
/** The next key read returns scan without reading (after a 0 handed out for it). */
void kbd_push_scan(int scan);
/** True when a key is waiting; only a terminal is polled, and nothing is read. */
bool kbd_key_waiting();
/** Reads one byte in line mode (the terminal echoes): 0..255, KBD_EOF or KBD_INTR. */
int kbd_read_char();
/** Before a child process: a file on standard input gets its read-ahead back. */
void kbd_before_child();
/** Puts the terminal back into the mode it had at start (async-signal-safe). */
void kbd_restore_mode();
