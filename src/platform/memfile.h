// memfile.h - memory files: a document that cannot be repositioned, or one
// made by a converter, held as a seekable file in memory.
//
// A memory file is an anonymous file (memfd) written once, front to back,
// then read as an ordinary text-mode stream: positions are byte offsets in
// it, so the marks and the search reposition it like a file on disk. Its
// size is bounded: a write past the bound fails and the writer gives up.
#pragma once
#include <cstddef>

struct Stream;

/** The most a memory file holds unless its maker asks for less: 256 MiB. */
constexpr size_t MEMFILE_BOUND = size_t(256) << 20;

struct MemFile {
    int fd = -1;
    size_t size = 0;          // bytes written so far
    size_t bound = MEMFILE_BOUND;
    bool over = false;        // a write would have passed the bound
};

/** Creates an empty memory file of at most bound bytes; false (errno set) when none can be made. */
bool memfile_open(MemFile* m, size_t bound = MEMFILE_BOUND);
/**
 * Appends n bytes. False when they would pass the bound (m->over is then
 * set and nothing is written) or the write failed.
 */
bool memfile_write(MemFile* m, const void* p, size_t n);
/** Rewinds the file and hands it over to a text-mode stream for reading; the MemFile is empty afterwards. */
Stream* memfile_stream(MemFile* m);
/** Drops a memory file not handed over. */
void memfile_close(MemFile* m);

/** True when the stream can be repositioned (a regular file, not a pipe or a terminal). */
bool stream_seekable(Stream* s);
/**
 * Copies what is left of s into a memory file of at most bound bytes and
 * returns a stream reading that copy; s is closed either way. nullptr when
 * the copy failed, with *too_big set when it passed the bound.
 */
Stream* stream_into_memory(Stream* s, size_t bound, bool* too_big);
