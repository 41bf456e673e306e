// history_file.h - the line editor's history file, read and written safely.
//
// Its name comes from the environment and the folder it lies in may be
// shared, so the file is not trusted: it is opened without following a
// symbolic link and without waiting (a FIFO), used only when it is a regular
// file that is empty or begins with the history marker, and read up to
// HISTORY_FILE_MAX bytes. Each line typed is appended under an exclusive
// lock, so two programs at once keep both their lines; past HISTORY_TRIM_AT
// entries the file is rewritten, under the same lock, with its newest
// entries. The format is the line editing library's: the marker line, then
// an entry a line, encoded with strvis (VIS_WHITE), so either reads the
// other's files.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

/** The first line of a history file. */
constexpr const char* HISTORY_MARKER = "_HiStOrY_V2_";
/** Largest history file read; a larger one is left alone. */
constexpr size_t HISTORY_FILE_MAX = 1 << 20;
/** Entries a file may gather from appends before it is cut back to the newest ones. */
constexpr size_t HISTORY_TRIM_AT = 1100;
/** Bytes a file may gather from appends before it is cut back (long lines). */
constexpr size_t HISTORY_TRIM_BYTES = HISTORY_FILE_MAX / 2;

/**
 * Reads the entries of the history file at path into *entries, oldest
 * first. A file that does not exist is an empty history. Returns "" on
 * success, else why the file is left alone ("is not a history file", "is a
 * symbolic link", "is not a regular file", "is larger than 1 MiB", or the
 * system's reason), and *entries is then empty.
 */
std::string history_load(const std::string& path, std::vector<std::string>* entries);

/**
 * Appends entry to the history file at path (created readable and writable
 * by its owner alone when it does not exist), under an exclusive lock; an
 * entry equal to the file's last one is not repeated. When the file then
 * holds more than HISTORY_TRIM_AT entries or HISTORY_TRIM_BYTES bytes, it
 * is rewritten with its newest keep entries (fewer when they would not fit
 * HISTORY_TRIM_BYTES). Returns "" on success, else why nothing was written
 * (as history_load says it).
 */
std::string history_append(const std::string& path, const std::string& entry, size_t keep);
