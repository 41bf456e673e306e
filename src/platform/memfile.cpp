// memfile.cpp - memory files over memfd, and copying a stream into one.
#include "platform/memfile.h"

#include <cerrno>
#include <cstdio>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/fdio.h"
#include "platform/files.h"
#include "platform/process.h"

bool memfile_open(MemFile* m, size_t bound) {
    *m = MemFile{};
    m->bound = bound;
    m->fd = memfd_create("vweaver-document", MFD_CLOEXEC);
    return m->fd >= 0;
}

bool memfile_write(MemFile* m, const void* p, size_t n) {
    if (m->fd < 0) return false;
    if (n > m->bound - m->size) {
        m->over = true;
        return false;
    }
    if (!write_fully(m->fd, static_cast<const char*>(p), n)) return false;
    m->size += n;
    return true;
}

Stream* memfile_stream(MemFile* m) {
    FILE* f = m->fd >= 0 && lseek(m->fd, 0, SEEK_SET) == 0 ? fdopen(m->fd, "r") : nullptr;
    if (!f) {
        memfile_close(m);
        return nullptr;
    }
    m->fd = -1;
    return stream_adopt(f, true);
}

void memfile_close(MemFile* m) {
    if (m->fd >= 0) ::close(m->fd);
    m->fd = -1;
}

bool stream_seekable(Stream* s) { return lseek(fileno(s->f), 0, SEEK_CUR) >= 0; }

Stream* stream_into_memory(Stream* s, size_t bound, bool* too_big) {
    *too_big = false;
    MemFile m;
    bool ok = memfile_open(&m, bound);
    // The raw bytes (the copy is read back in text mode, as a document file
    // is), straight from the descriptor: the stream has read nothing yet.
    // A signal other than Ctrl-C (a resize, Ctrl-Z and fg) does not stop it.
    char buf[65536];
    while (ok) {
        ssize_t n = ::read(fileno(s->f), buf, sizeof buf);
        if (n < 0 && errno == EINTR && !interrupt_pending) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = memfile_write(&m, buf, size_t(n));
    }
    *too_big = m.over;
    stream_close(s);
    if (!ok) {
        memfile_close(&m);
        return nullptr;
    }
    return memfile_stream(&m);
}
