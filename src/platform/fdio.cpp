// fdio.cpp - writing whole buffers to a file descriptor.
#include "platform/fdio.h"

#include <cerrno>
#include <unistd.h>

bool write_fully(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}
