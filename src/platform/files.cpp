// files.cpp - text-mode streams and the case-insensitive file lookup.
#include "platform/files.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host.h"

bool find_file(const char* name, char* out, size_t cap) {
    struct stat st {};
    if (::stat(name, &st) == 0) {
        if (std::strlen(name) >= cap) return false;
        std::strcpy(out, name);
        return true;
    }
    std::string path(name);
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty()) return false;
    DIR* d = opendir(dir.c_str());
    if (!d) return false;
    bool found = false;
    while (struct dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, base.c_str()) != 0) continue;
        std::string full = slash == std::string::npos ? std::string(e->d_name)
                                                      : path.substr(0, slash + 1) + e->d_name;
        if (full.size() < cap) {
            std::strcpy(out, full.c_str());
            found = true;
        }
        break;
    }
    closedir(d);
    return found;
}

namespace {

// A FIFO that no writer holds open would make a plain open wait for one:
// opened without waiting, it reads as an empty file instead.
FILE* open_for_reading(const char* path) {
    int fd = ::open(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return nullptr;
    int flags = fcntl(fd, F_GETFL);
    FILE* f = flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0 ? nullptr : fdopen(fd, "r");
    if (!f) ::close(fd);
    return f;
}

}  // namespace

Stream* stream_open(const char* name, const char* mode) {
    if (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a') return nullptr;
    bool text = true;
    char m[4] = {mode[0], 0, 0, 0};
    int k = 1;
    for (const char* p = mode + 1; *p; ++p) {
        if (*p == 'b') {
            text = false;
        } else if (*p == '+') {
            if (k < 3) m[k++] = '+';
        } else if (*p != 't') {
            return nullptr;
        }
    }
    char path[4096];
    if (mode[0] == 'r') {
        if (!find_file(name, path, sizeof path)) return nullptr;
    } else {
        if (std::strlen(name) >= sizeof path) return nullptr;
        std::strcpy(path, name);
    }
    if (!host().may_open(path, m)) return nullptr;
    FILE* f = std::strcmp(m, "r") == 0 ? open_for_reading(path) : std::fopen(path, m);
    if (!f) return nullptr;
    struct stat st {};
    if (::fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(f);   // a directory is not a file to read or write
        return nullptr;
    }
    return stream_adopt(f, text);
}

Stream* stream_adopt(FILE* f, bool text) {
    Stream* s = new Stream;
    s->f = f;
    s->text = text;
    return s;
}

int stream_close(Stream* s) {
    if (!s) return EOF;
    int r = std::fclose(s->f);
    delete s;
    return r;
}

// The program has one thread: a byte is read without the stream's lock
// (the viewer reads every byte of a document through here).
namespace {
inline int getc_text(Stream* s) {
    if (s->ended) return EOF;
    int c = getc_unlocked(s->f);
    if (!s->text || c == EOF) return c;
    if (c == 26) {
        s->ended = true;
        return EOF;
    }
    if (c == '\r') {
        int d = getc_unlocked(s->f);
        if (d == '\n') return '\n';
        if (d != EOF) std::ungetc(d, s->f);
    }
    return c;
}
}  // namespace

int stream_getc(Stream* s) { return getc_text(s); }

namespace {

// Takes into buf, at most n bytes, the run that the C library's buffer
// already holds, as getc_text would give it byte by byte: up to and
// including a line feed, and before a byte stop (none outside 0..255). In
// text mode it also stops before a CR or a byte 26, which getc_text then
// reads itself. Returns the number taken: 0 when the buffer is empty or
// starts with such a byte. The buffer's bounds are the ones getc_unlocked
// reads through.
size_t take_buffered(Stream* s, char* buf, size_t n, int stop) {
#ifdef __GLIBC__
    FILE* f = s->f;
    if (s->ended || f->_IO_read_ptr >= f->_IO_read_end) return 0;
    const char* p = f->_IO_read_ptr;
    size_t run = size_t(f->_IO_read_end - p);
    if (run > n) run = n;
    if (const void* lf = std::memchr(p, '\n', run)) run = size_t(static_cast<const char*>(lf) - p) + 1;
    auto cut_at = [&](int c) {
        if (const void* at = std::memchr(p, c, run)) run = size_t(static_cast<const char*>(at) - p);
    };
    if (stop >= 0 && stop <= 255) cut_at(stop);
    if (s->text) {
        cut_at('\r');
        cut_at(26);
    }
    std::memcpy(buf, p, run);
    f->_IO_read_ptr += run;
    return run;
#else
    (void)s, (void)buf, (void)n, (void)stop;
    return 0;
#endif
}

}  // namespace

size_t stream_read_until(Stream* s, char* buf, size_t n, int stop) {
    size_t i = 0;
    while (i < n) {
        if (size_t run = take_buffered(s, buf + i, n - i, stop)) {
            i += run;
            if (buf[i - 1] == '\n') break;
            continue;
        }
        int c = getc_text(s);
        if (c == EOF) break;
        if (c == stop) {
            std::ungetc(c, s->f);
            break;
        }
        buf[i++] = char(c);
        if (c == '\n') break;
    }
    return i;
}

int stream_gets(Stream* s, char* buf, int n) {
    int i = 0;
    while (i < n - 1) {
        if (size_t run = take_buffered(s, buf + i, size_t(n - 1 - i), -1)) {
            i += int(run);
            if (buf[i - 1] == '\n') break;
            continue;
        }
        int c = stream_getc(s);
        if (c == EOF) {
            if (i == 0) return 0;   // as fgets: the buffer stays as it was
            break;
        }
        buf[i++] = char(c);
        if (c == '\n') break;
    }
    if (n > 0) buf[i] = 0;
    return i;
}

// Writes go out at once, so that their result tells whether the bytes
// reached the file (a full disk shows at the write, not at a later close).
int stream_putc(Stream* s, int c) {
    int r = std::fputc(c & 0xFF, s->f);
    return r == EOF || std::fflush(s->f) != 0 ? EOF : r;
}

size_t stream_write(Stream* s, const void* p, size_t n) {
    size_t w = std::fwrite(p, 1, n, s->f);
    return std::fflush(s->f) != 0 ? 0 : w;
}

size_t stream_read(Stream* s, void* p, size_t n) {
    if (!s->text) return std::fread(p, 1, n, s->f);
    auto* out = static_cast<unsigned char*>(p);
    size_t i = 0;
    while (i < n) {
        int c = stream_getc(s);
        if (c == EOF) break;
        out[i++] = static_cast<unsigned char>(c);
    }
    return i;
}

long stream_tell(Stream* s) { return std::ftell(s->f); }

int stream_seek(Stream* s, long offset, int whence) {
    int r = std::fseek(s->f, offset, whence);
    if (r == 0) s->ended = false;
    return r;
}

int stream_flush(Stream* s) { return std::fflush(s->f); }
