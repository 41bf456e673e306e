// fdio.h - writing whole buffers to a file descriptor.
#pragma once
#include <cstddef>

/**
 * Writes all n bytes at p to fd, retrying after signals. Returns false at
 * the first error (errno tells which), having stopped there.
 */
bool write_fully(int fd, const char* p, size_t n);
