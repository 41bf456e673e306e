/*
** vweaver.h - the vweaver engine inside another program.
**
** An engine is the whole of vweaver: the language (dictionary, two stacks,
** outer interpreter, compiler) and the document viewer. A host program
** creates one with vw_create, hands it text to interpret (vw_run_line), a
** script to load (vw_run_file) or a document to show with an application
** (vw_show_document), feeds it keys, reads what it wrote, and destroys it.
**
** The host is a set of callbacks (vw_Host): the engine's output, keyboard
** input, the file-opening policy, child processes, error reports and the end
** of the engine's program. Every callback may be left NULL, which gives a
** quiet default: output collected for the caller (vw_output), no keys but
** those fed (vw_feed_keys), every file opened, no child process.
**
** Every call that runs the engine returns a vw_Result: nothing ends the host
** process. A script's `bye` (and the end of a document, or an allocation
** failure) ends the engine's program: the call returns VW_ENDED with the
** exit status the program would have had, and the engine can then only be
** destroyed.
**
** Threads: an engine runs on the thread that calls it, one call at a time.
** vw_interrupt alone may be called from any thread (or a signal handler)
** while a call runs. Callbacks run on the engine's thread and must return
** normally (no exception, no longjmp); they may call the vw_screen_* and
** vw_set_window functions, but nothing that runs the engine.
**
** Link with `pkg-config --cflags --libs vweaver`. The header is C and C++.
*/
#ifndef VWEAVER_H
#define VWEAVER_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define VW_API extern __attribute__((visibility("default")))
#else
#define VW_API extern
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* An engine; opaque. */
typedef struct vw_Engine vw_Engine;

/* ---- results ------------------------------------------------------------- */

#define VW_OK          0   /* the call ran to its end without an error */
#define VW_ERROR       1   /* an error: message says which and where */
#define VW_INTERRUPTED 2   /* vw_interrupt stopped it */
#define VW_ENDED       3   /* the engine's program ended: exit_status */

typedef struct vw_Result {
    int status;            /* VW_OK, VW_ERROR, VW_INTERRUPTED or VW_ENDED */
    int exit_status;       /* with VW_ENDED: the program's exit status, else 0 */
    const char* message;   /* the call's first error as "FILE:LINE: WORD:
                              REASON" (FILE is "text" for vw_run_line), ""
                              when there was none; valid until the next
                              call on the same engine */
} vw_Result;

/* ---- the host ------------------------------------------------------------ */

typedef struct vw_Host {
    /* Passed to every callback as it is. */
    void* ud;
    /*
    ** The engine's output, as a pipe would receive it from the program:
    ** the console rendered as a plain stream of text (line ends and blanks
    ** where the cursor moved, no escape codes). Called when the output is
    ** flushed. NULL: collected for vw_output.
    */
    void (*write)(void* ud, const char* text, size_t n);
    /*
    ** The screen is up to date: called before every key the engine waits
    ** for and at the end of every call. A host that draws the screen reads
    ** it now with vw_screen_size, vw_screen_cell or vw_screen_text. NULL:
    ** nothing is called.
    */
    void (*refresh)(void* ud, vw_Engine* engine);
    /*
    ** Keyboard input once the fed keys (vw_feed_keys) are used up: up to n
    ** bytes into buf. A key read (`key`) gets each byte as it is, as
    ** through a pipe: Enter is 13 or 10 as the host sends it, Backspace 8
    ** or 127; no escape sequence is decoded, so the special keys (arrows,
    ** PgDn ...) cannot be sent. Returns the count; 0 ends the input (a key
    ** read then gives -1, "EOF on STDIN", until keys are fed again);
    ** negative: no key yet, the engine flushes, notes a new window size
    ** and asks again (return so when vw_interrupt is called while waiting).
    ** NULL: the input ends with the fed keys.
    */
    long (*read_keys)(void* ud, char* buf, size_t n);
    /*
    ** Asked before every file the engine opens (scripts, documents, the
    ** file words) with the path and the mode ("r", "w", "a", "rb" ...):
    ** nonzero allows it. NULL: every open is allowed.
    */
    int (*may_open)(void* ud, const char* path, const char* mode);
    /*
    ** Runs a child process (the words system, shell, dir, edit): argv[0]
    ** and its arguments, NULL-terminated. Returns its exit status, -1 when
    ** nothing ran. NULL: nothing runs, the words see -1.
    */
    int (*run_child)(void* ud, const char* const argv[]);
    /*
    ** An error report, one line without its line end, as the program
    ** writes them to standard error ("FILE:LINE: WORD: REASON"). The first
    ** of a call is also its result's message. NULL: not passed on.
    */
    void (*report)(void* ud, const char* line);
    /*
    ** The engine's program ended with the exit status given (bye, the end
    ** of a document, an allocation failure); the call under way returns
    ** VW_ENDED. NULL: nothing is called.
    */
    void (*end)(void* ud, int status);
} vw_Host;

/* ---- engines ------------------------------------------------------------- */

/*
** Creates an engine with the host's callbacks (copied; NULL: all defaults):
** a fresh dictionary of the built-in words, a blank 80 x 25 screen, no
** output yet. Returns NULL when it cannot be created, with the reason in
** *result when result is not NULL. Any number of engines may live in a
** process, each with its own dictionary, files, screen and keyboard; calls
** to different engines may be interleaved, or made from threads of their
** own (one call at a time on each engine).
*/
VW_API vw_Engine* vw_create(const vw_Host* host, vw_Result* result);

/*
** Destroys the engine: every file its scripts opened is closed, its memory
** given back. The engine may have ended or not; it must not be running.
*/
VW_API void vw_destroy(vw_Engine* engine);

/*
** Interprets text as though it were typed at the prompt, line by line
** (lines end with "\n"; a line longer than 255 bytes is read in pieces):
** definitions stay in the dictionary, values on the stack, for the next
** call. Errors are reported with the place "text" and the line's number
** within this text; the first one is the result's message.
*/
VW_API vw_Result vw_run_line(vw_Engine* engine, const char* text);

/*
** Loads the script file at path, as the word `include` would: its errors
** come back as "PATH:LINE: WORD: REASON". A script that cannot be opened
** is VW_ERROR ("File open error: PATH").
*/
VW_API vw_Result vw_run_file(vw_Engine* engine, const char* path);

/*
** Shows a document with an application: the document's name becomes the
** one the application's `sviewer` opens (`sgml_file`), then the
** application's script runs as vw_run_file runs it. Applications that ask
** for the window's size (`window_size`) get the size vw_set_window gave;
** the others lay out for 80 x 25. Keys come from vw_feed_keys and the
** host's read_keys; the host draws the screen at every refresh. An
** application that ends with `bye` returns VW_ENDED.
*/
VW_API vw_Result vw_show_document(vw_Engine* engine, const char* app, const char* document);

/*
** Gives applications that ask for the window's size (`window_size`) cols x
** rows, from 40 x 10 to 1000 x 1000, as `vweaver --size` does; 80 x 25
** until it is called. Returns VW_OK, or VW_ERROR for a size out of range.
** Called while an application waits for a key (from read_keys), the
** application lays its page out again at the new size.
*/
VW_API int vw_set_window(vw_Engine* engine, int cols, int rows);

/*
** Adds n bytes to the keys the engine reads next (key, expect, the
** viewer's keys), before the host's read_keys is asked for more.
*/
VW_API void vw_feed_keys(vw_Engine* engine, const char* keys, size_t n);

/*
** Interrupts the call under way as Ctrl-C does at a terminal: running
** words stop, "Interrupted" is reported and the call returns
** VW_INTERRUPTED (the rest of its text is not read). Does nothing when no
** call is under way. Safe from any thread and from a signal handler.
*/
VW_API void vw_interrupt(vw_Engine* engine);

/* ---- output -------------------------------------------------------------- */

/*
** The output collected since the last vw_output (only when the host has no
** write callback), as a pipe would have received it; *n gets its length
** when n is not NULL. Zero-terminated; valid until the next call on the
** same engine.
*/
VW_API const char* vw_output(vw_Engine* engine, size_t* n);

/* One character cell of the screen. */
typedef struct vw_Cell {
    uint32_t ch;   /* the character shown, a Unicode code point; a blank in
                      the second column of a wide character */
    int width;     /* 1; 2 for a wide character; 0 for its second column */
    int bold;      /* nonzero: high intensity */
} vw_Cell;

/* The screen's size in columns and rows (80 x 25 unless an application took the window's). */
VW_API void vw_screen_size(vw_Engine* engine, int* cols, int* rows);

/* The cursor's column and row, from 1. */
VW_API void vw_screen_cursor(vw_Engine* engine, int* col, int* row);

/* The cell at column col, row row (from 1); a blank cell outside the screen. */
VW_API vw_Cell vw_screen_cell(vw_Engine* engine, int col, int row);

/*
** Row row's text as UTF-8, every column of it (trailing blanks included),
** zero-terminated in buf (at most cap bytes). Returns the text's length
** in bytes, which may exceed cap - 1 when buf is too small (as snprintf).
*/
VW_API size_t vw_screen_text(vw_Engine* engine, int row, char* buf, size_t cap);

/* The library's version, "MAJOR.MINOR.PATCH". */
VW_API const char* vw_version(void);

#ifdef __cplusplus
}
#endif

#endif
