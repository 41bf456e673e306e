// seal.cpp - sealed application scripts.
//
// "seal" reads a script as a source (nothing is looked up or run), drops its
// comments, lays its words out again in lines of about 70 characters and
// writes every line scrambled to NAME.bin. Texts that words read up to a
// delimiter ({ } ." " abort" .( ) are kept exactly, each starting a line of
// its own, so the sealed copy runs as the readable script does. When NAME.bin is the
// start-up script, read_binary reads it back.
//
// Sealed file: text lines; each line is its items, each followed by one
// blank, combined byte by byte with MASK, then an unscrambled line end.
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "core/dict.h"
#include "core/machine.h"
#include "core/parser.h"
#include "core/where.h"
#include "io/io.h"
#include "platform/console.h"
#include "platform/files.h"

namespace {

// The scramble mask. Read back with a text-line read, a scrambled byte must
// not be 0, 10 (line end), 13 (carriage return) or 26 (end of text file).
// With 26 the only script characters that would scramble to one of those are
// the control characters 16 and 23 (0, 10 and 26 cannot be in a script line;
// a TAB has become blanks); the sealer refuses them.
constexpr int MASK = 26;

// Items are gathered on a line until the next would pass this length.
constexpr int LINE_LIMIT = 70;

// Holds any line the sealer assembles: an opening word, an item of at most
// 126 characters (what pad holds, and its closing delimiter), a blank.
constexpr int LINE_CAP = 256;

struct Sealer {
    Stream* out = nullptr;
    char line[LINE_CAP] = {};
    int len = 0;   // characters in line
    int L = 0;     // characters of items appended (an opening word is not counted)
    ~Sealer() { stream_close(out); }   // a seal cut short: the engine's end closes its file
};

const bool registered = add_part<Sealer>(PART_SEALER);
Sealer& sealer() { return part<Sealer>(PART_SEALER); }

// A text read up to a delimiter that the sealer keeps exactly.
struct Literal {
    const char* word;
    char delim;
};
const Literal literals[] = {{"{", '}'}, {".\"", '"'}, {"\"", '"'}, {"abort\"", '"'}, {".(", ')'}};

// Words that take the next blank-delimited word as their operand: that word
// is sealed as it stands, even when it reads like a comment or an opener.
const char* const operand_takers[] = {"ascii", ":",      "'",      "[']",   "[compile]",
                                      "forget", "variable", "constant", "create", "string",
                                      "dword",  "vword",  "include", "list"};

// Words after which the rest of the line is not read as source: the sealed
// line ends after them (after the operand of include).
const char* const line_enders[] = {"seal", "sviewer"};

template <size_t N>
bool one_of(const char* w, const char* const (&list)[N]) {
    for (const char* x : list)
        if (std::strcmp(w, x) == 0) return true;
    return false;
}

const Literal* literal_of(const char* w) {
    for (const Literal& l : literals)
        if (std::strcmp(w, l.word) == 0) return &l;
    return nullptr;
}

bool sealable(const char* text) {
    for (const char* p = text; *p; ++p) {
        int c = crypt_(uint8_t(*p));
        if (c == 0 || c == '\n' || c == '\r' || c == 26) return false;
    }
    return true;
}

// Scrambles line in place and writes it to the sealed file with an
// unscrambled line end.
void write_crypt(char* line) {
    size_t n = std::strlen(line);
    for (size_t i = 0; i < n; ++i) line[i] = char(crypt_(uint8_t(line[i])));
    line[n] = '\n';
    stream_write(sealer().out, line, n + 1);
    line[n] = 0;
}

// Writes the line out (also when empty) and starts an empty one.
void put_line() {
    sealer().line[sealer().len] = 0;
    write_crypt(sealer().line);
    sealer().len = sealer().L = 0;
}

void append(const char* text) {
    size_t n = std::strlen(text);
    std::memcpy(sealer().line + sealer().len, text, n);
    sealer().len += int(n);
}


bool same_file(const char* a, const char* b) {
    char found[4096];
    struct stat sa {}, sb {};
    return find_file(a, found, sizeof found) && ::stat(found, &sa) == 0 &&
           ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

enum class End { Script, Interrupted, Refused };

// The sealing loop over the current source; see the file comment.
End seal_words(const char* script) {
    bool operand = false;            // the next word is an operand
    bool end_after_operand = false;  // ... of include: the line ends after it
    for (;;) {
        if (!next_word() || vm().QUIT) return End::Interrupted;
        if (sources().file_eof) return End::Script;
        char w[da::PAD_SIZE], item[da::PAD_SIZE + 1];
        counted_text(da::PAD, w);
        std::strcpy(item, w);
        int n = int(std::strlen(item));
        bool is_operand = operand;
        operand = false;
        if (!is_operand) {
            if (std::strcmp(w, "\\") == 0) {
                st(da::IN, 999);
                continue;
            }
            if (std::strcmp(w, "(") == 0) {
                if (!parse_word(')') || vm().QUIT) return End::Interrupted;
                if (sources().file_eof) return End::Script;
                continue;
            }
            if (const Literal* lit = literal_of(w)) {
                put_line();
                append(lit->word);
                append(" ");
                if (!parse_word(lit->delim) || vm().QUIT) return End::Interrupted;
                if (sources().file_eof) return End::Script;
                counted_text(da::PAD, item);
                n = int(std::strlen(item));
                item[n++] = lit->delim;
                item[n] = 0;
            }
        }
        if (!sealable(item)) {
            out_error("Cannot seal a control character in %s\n", script);
            return End::Refused;
        }
        if (sealer().L + n > LINE_LIMIT) put_line();
        append(item);
        append(" ");
        sealer().L += n + 1;
        if (is_operand && end_after_operand) {
            put_line();
            end_after_operand = false;
        } else if (!is_operand && one_of(w, line_enders)) {
            put_line();
        } else if (!is_operand && one_of(w, operand_takers)) {
            operand = true;
            end_after_operand = std::strcmp(w, "include") == 0;
        }
    }
}

}  // namespace

int crypt_(int c) { return (c ^ MASK) & 0xFF; }

void crypt_string(char* line) {
    size_t n = 0;
    for (; line[n]; ++n) line[n] = char(crypt_(uint8_t(line[n])));
    if (n > 0) line[n - 1] = 0;
}

int read_binary() { return read_source(true); }

// A refused seal drops the rest of its line, as a started one does.
static void refuse_seal(const char* format, const char* script) {
    out_error(format, script);
    vm().tib_len = 0;
    st(da::IN, 0);
}

void seal() {
    if (engine().checking) return;   // a script being checked writes no file
    char script[da::HERE_SIZE];
    if (!here_text(script, sizeof script)) {
        refuse_seal("File open error: %s\n", script);
        return;
    }
    char base[da::HERE_SIZE], ext[da::HERE_SIZE], sealed[da::HERE_SIZE + 4];
    base_fn(script, base, sizeof base, ext, sizeof ext);
    std::snprintf(sealed, sizeof sealed, "%s.bin", base);
    if (same_file(script, sealed)) {
        refuse_seal("Cannot seal %s onto itself\n", script);
        return;
    }
    if (!open_source(script)) return;
    int32_t level = sources().INPUT_SOURCE;   // the script's place in the source table
    sealer() = Sealer();
    sealer().out = stream_open(sealed, "w");
    if (!sealer().out) {
        out_error("File create error: %s\n", sealed);
        close_include();
        return;
    }
    void (*refill)() = vm().FREAD_WA;
    vm().FREAD_WA = read_file_line;
    End end = seal_words(script);
    vm().FREAD_WA = refill;
    if (end == End::Script) put_line();
    bool written = stream_close(sealer().out) == 0;
    sealer().out = nullptr;
    if (end != End::Script) {
        // Stopped early: the script is not read on as source text, and no
        // incomplete copy is left behind.
        if (sources().INPUT_SOURCE == level) close_include();
        std::remove(sealed);
    } else if (!written) {
        out_error("File write error: %s\n", sealed);
        std::remove(sealed);
    }
}
