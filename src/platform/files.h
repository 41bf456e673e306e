// files.h - buffered files with a text mode for scripts and documents.
//
// A text-mode stream reads a CR LF pair as one LF, and a byte 26 ends the
// file; text-mode writes write LF alone. Binary mode moves bytes unchanged.
// A file opened for reading that does not exist under its exact name is
// looked up once more ignoring case in its directory, so scripts written for
// a case-insensitive file system keep working.
#pragma once
#include <cstddef>
#include <cstdio>

struct Stream {
    FILE* f = nullptr;
    bool text = true;       // text mode (no "b" in the mode)
    bool ended = false;     // a byte 26 was met: the text file has ended
};

/**
 * Opens name with a C mode text ("r", "w", "a", optionally with "b" and "+").
 * Returns nullptr when the mode is not one of those, the file cannot be
 * opened, or it is a directory.
 */
Stream* stream_open(const char* name, const char* mode);
/** A stream over a FILE already open; it owns f from now on. */
Stream* stream_adopt(FILE* f, bool text);
/** Closes the stream and frees it; returns fclose's result. */
int stream_close(Stream* s);
/** Next byte (0..255) or EOF. */
int stream_getc(Stream* s);
/**
 * Reads one line as fgets does: at most n-1 bytes, up to and including a
 * newline, zero-terminated. Returns the number of bytes stored; 0 at the end,
 * when buf is left as it was.
 */
int stream_gets(Stream* s, char* buf, int n);
/**
 * Reads bytes as stream_getc gives them into buf, at most n: up to and
 * including a newline, or up to a byte `stop`, which is left unread (the
 * one byte pushed back). Returns the number stored; 0 at the end.
 */
size_t stream_read_until(Stream* s, char* buf, size_t n, int stop);
/** Writes one byte through to the file; returns it (0..255), or EOF when it did not get there. */
int stream_putc(Stream* s, int c);
/** Writes n bytes through to the file; returns the number written, 0 when they did not get there. */
size_t stream_write(Stream* s, const void* p, size_t n);
/** Reads up to n bytes (text translation applies); returns the number read. */
size_t stream_read(Stream* s, void* p, size_t n);
/** Current position in bytes from the start, or -1. */
long stream_tell(Stream* s);
/** Repositions as fseek does; returns 0 on success. */
int stream_seek(Stream* s, long offset, int whence);
/** Writes out buffered output; returns fflush's result. */
int stream_flush(Stream* s);

/**
 * Finds an existing file named name, exactly or else ignoring case within its
 * directory. Writes the path found into out (cap bytes); false when none.
 */
bool find_file(const char* name, char* out, size_t cap);
