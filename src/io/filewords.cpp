// filewords.cpp - buffered file access for scripts.
//
// A handle is a small positive number naming a slot of the program's own
// table of open streams; 0 is none. A handle that names no open stream never
// reaches the file layer: its word pushes its failure result and writes
// nothing, as for any other file failure. Each word pops its operands, makes
// one stream call and pushes the result.
#include <cstring>

#include "core/machine.h"
#include "io/io.h"
#include "platform/files.h"

namespace {

constexpr int32_t MAX_HANDLES = 32;
// The files scripts opened, by handle; slot 0 is unused: handle 0 is none.
// The engine's end closes those still open.
struct Streams {
    Stream* open[MAX_HANDLES + 1] = {};
    Streams() = default;
    Streams(const Streams&) = delete;
    Streams& operator=(const Streams&) = delete;
    ~Streams() {
        for (Stream* s : open) stream_close(s);
    }
};
const bool registered = add_part<Streams>(PART_STREAMS);
Stream** streams() { return part<Streams>(PART_STREAMS).open; }

Stream* stream_of(int32_t fh) { return fh > 0 && fh <= MAX_HANDLES ? streams()[fh] : nullptr; }

// Pops a handle; the stream it names, or nullptr.
Stream* pop_stream() { return stream_of(popsp()); }

// Length of the zero-terminated string at s, or -1 (with the abort) when it
// does not end inside the arena.
int64_t script_strlen(Addr s) {
    uint32_t n;
    return check_cstr(s, UINT32_MAX, &n) ? int64_t(n) : -1;
}

// fputs: the string's last character (0..255), 0 when empty, -1 on error.
int32_t put_string(Addr s, Stream* f) {
    if (!f) return -1;
    int64_t n = script_strlen(s);
    if (n < 0) return -1;
    if (n == 0) return 0;
    if (stream_write(f, ptr(s), size_t(n)) != size_t(n)) return -1;
    return ldb(s + Addr(n - 1));
}

int32_t put_newline(Stream* f) { return f && stream_putc(f, '\n') != EOF ? '\n' : -1; }

// ( addr n fh -- count ) fread and fwrite: n bytes (low 16 bits) at addr.
template <typename Op>
void transfer(Op op) {
    Stream* s = pop_stream();
    uint32_t n = uint16_t(popsp());
    Addr a = popsp_A();
    pushsp(s && check_addr(a, n) ? int32_t(op(s, a, n)) : 0);
}

}  // namespace


void file_READ() { pushsp_A(da::MODE_R); }
void file_WRITE() { pushsp_A(da::MODE_W); }
void file_APPEND() { pushsp_A(da::MODE_A); }
void file_BINARY() { pushsp_A(da::MODE_B); }

// ( mode -- fh ) The file named in the here buffer.
void file_fopen() {
    Addr m = popsp_A();
    int64_t ml = script_strlen(m);
    char mode[8], name[da::HERE_SIZE];
    if (ml < 0 || ml >= int64_t(sizeof mode) || !here_text(name, sizeof name)) {
        pushsp(0);
        return;
    }
    arena_get_cstr(m, mode, sizeof mode);
    int32_t fh = 1;
    while (fh <= MAX_HANDLES && streams()[fh]) ++fh;
    Stream* s = fh <= MAX_HANDLES ? stream_open(name, mode) : nullptr;
    if (!s) {
        pushsp(0);
        return;
    }
    streams()[fh] = s;
    pushsp(fh);
}

void file_fclose() {
    int32_t fh = popsp();
    if (Stream* s = stream_of(fh)) {
        stream_close(s);
        streams()[fh] = nullptr;
    }
}

void file_fflush() {
    if (Stream* s = pop_stream()) stream_flush(s);
}

void file_fgetc() {
    Stream* s = pop_stream();
    int c = s ? stream_getc(s) : EOF;
    pushsp(c == EOF ? -1 : int8_t(c));
}

// ( addr n fh -- len ) One line of at most n - 1 characters to addr + 1, as
// a counted string that is also zero-terminated.
void file_fgets() {
    Stream* s = pop_stream();
    int32_t n = int16_t(popsp());
    Addr a = popsp_A();
    if (!s || n <= 0 || !check_addr(a, uint32_t(n) + 1)) {
        pushsp(0);
        return;
    }
    char* text = reinterpret_cast<char*>(ptr(a + 1));
    if (stream_gets(s, text, n) == 0 && n > 1) {
        pushsp(0);   // the end of the file: nothing changes
        return;
    }
    uint32_t len = uint32_t(std::strlen(text));
    stb(a, int32_t(len));
    pushsp(int32_t(len & 0xFFFF));
}

void file_fputc() {
    Stream* s = pop_stream();
    int32_t c = popsp();
    int r = s ? stream_putc(s, c & 0xFF) : EOF;
    pushsp(r == EOF ? -1 : r);
}

void file_fputs() {
    Stream* s = pop_stream();
    pushsp(put_string(popsp_A(), s));
}

void file_fcr() { pushsp(put_newline(pop_stream())); }

// ( s fh -- r1 r2 ) fputs, then fcr on the same file.
void file_fputline() {
    Stream* s = pop_stream();
    Addr text = popsp_A();
    pushsp(put_string(text, s));
    pushsp(put_newline(s));
}

void file_ftell() {
    Stream* s = pop_stream();
    pushsp(s ? int32_t(stream_tell(s)) : -1);
}

// ( whence offset fh -- r )
void file_fseek() {
    Stream* s = pop_stream();
    int32_t offset = popsp();
    int32_t whence = popsp();
    bool known = whence == SEEK_SET || whence == SEEK_CUR || whence == SEEK_END;
    pushsp(s && known ? stream_seek(s, offset, whence) : -1);
}

void file_fread() {
    transfer([](Stream* s, Addr a, uint32_t n) { return stream_read(s, ptr(a), n); });
}

void file_fwrite() {
    transfer([](Stream* s, Addr a, uint32_t n) { return stream_write(s, ptr(a), n); });
}
