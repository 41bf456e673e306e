// html.cpp - the HTML front end: a real page in, markup that the tokenizer
// reads faithfully out, made on demand as the viewer reads it.
//
// libxml2's HTML parser reads the page (through zlib, so a gzip-compressed
// page reads as well) and reports elements and text through SAX callbacks,
// pulling its input as it goes: no tree is built and the parser keeps only
// the open elements, so memory stays small whatever the page's size. The
// parser runs on a producer thread of its own (platform/ondemand.h) and
// its markup is read while it is made: the first screen needs only the
// first kilobytes converted. The callbacks write markup that the tokenizer
// cannot misread:
//
// - tags in lower case, every implied end tag written, </html> once, at
//   the very end; comments, the doctype and processing
//   instructions dropped; no end tag for elements that have none (<br>);
// - attribute values in double quotes, with " and & as &quot; and &amp;,
//   cut to what the tokenizer keeps; an empty value ends exactly where the
//   tokenizer's line piece ends, the one place where it reads as empty;
// - text in UTF-8 with every character reference decoded, & and < as
//   &amp; and &lt;; control characters dropped (C1 codes become the
//   characters windows-1252 gives them, as browsers show them); white
//   space runs as one blank (kept as they are inside <pre>, tabs expanded);
//   script and style contents dropped;
// - lines broken at a blank once they pass 200 bytes, and no reference or
//   attribute across the 255-byte pieces in which the tokenizer reads a
//   longer line (the tokenizer takes both from one piece);
// - a long run of text between two tags parted by an empty <wbr>, so that
//   an application's text buffer always holds what it reads.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <libxml/HTMLparser.h>
#include <memory>
#include <libxml/parserInternals.h>
#include <unistd.h>
#include <zlib.h>

#include "core/machine.h"
#include "platform/memfile.h"
#include "platform/ondemand.h"
#include "viewer/viewer.h"

namespace {

constexpr uint32_t PIECE = da::TIB_SIZE - 1;     // the tokenizer reads a line in pieces of 255
constexpr uint32_t SOFT_LINE = 200;              // a text line breaks at its next blank from here
constexpr uint32_t VALUE_MAX = HTML_VALUE_SIZE - 1;   // value bytes the tokenizer keeps
constexpr size_t NAME_MAX_LEN = ATTRIB_SIZE - 1; // a longer attribute name could never be found
// The longest attribute, with its blank, name, quotes and value, fits in one piece.
static_assert(1 + NAME_MAX_LEN + 2 + VALUE_MAX + 1 <= PIECE);
// Text between two tags is parted by an empty <wbr> once it passes
// RUN_SOFT bytes, at a line start, or anywhere once it would pass
// RUN_HARD: an application's text buffer of 32,000 bytes always holds it.
constexpr uint32_t RUN_SOFT = 16384, RUN_HARD = 24576;
constexpr uint32_t RUN_CHUNK = RUN_HARD - RUN_SOFT;   // a plain run is written in pieces of this

// The rows hold their texts, not pointers to them: a table of pointers
// would be relocated, every page of it written, at each start of the
// program; this one stays in the image until a page needs it.
struct NamedRef {
    char name[32];   // the longest name, CounterClockwiseContourIntegral, is 31
    char text[7];    // at most two characters, 6 bytes of UTF-8
    uint8_t legacy;  // 1: may be written without the semicolon
};
const NamedRef named_refs[] = {
#include "viewer/html_entities.inc"
};

// Characters windows-1252 gives the C1 codes 0x80-0x9F (0: none, dropped).
const uint16_t cp1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

struct Front {
    OnDemand* out = nullptr;
    char buf[1 << 14];         // written out in pieces of this, the reader's first wait
    bool stopped = false;      // the reader closed the stream, or the bound was passed
    size_t used = 0;
    uint32_t col = 0;          // bytes written since the last line feed
    uint32_t run = 0;          // text bytes written since the last tag
    bool ws = false;           // the last byte written was text white space
    int hide = 0;              // open <script> and <style> elements
    int pre = 0;               // open elements whose white space is kept
    uint32_t pre_col = 0;      // characters since the last line end, inside them
    bool pre_start = false;    // nothing yet inside them: a first line end is dropped
    bool opened = false;       // <html> written
    bool amp = false;          // a lone "&" came: a reference the parser did not know may follow
    bool drop_semicolon = false;
    htmlParserCtxtPtr ctxt = nullptr;
    gzFile in = nullptr;
    char head[1 << 14];        // the page's first bytes, read to sniff its charset
    size_t head_len = 0, head_at = 0;
};
// The front end being run on this thread: each page has its producer
// thread, and a page can open another (a viewer run from a tag word).
thread_local Front* F;

// ---- output ----------------------------------------------------------------------------

void flush_out() {
    if (F->used && !F->stopped && !on_demand_write(F->out, F->buf, F->used)) {
        F->stopped = true;
        xmlStopParser(F->ctxt);
    }
    F->used = 0;
}

void put(const char* p, size_t n) {
    while (n > 0) {
        if (F->used == sizeof F->buf) flush_out();
        size_t k = std::min(n, sizeof F->buf - F->used);
        std::memcpy(F->buf + F->used, p, k);
        F->used += k;
        const void* nl = memrchr(p, '\n', k);
        F->col = nl ? uint32_t(p + k - static_cast<const char*>(nl) - 1) : F->col + uint32_t(k);
        p += k, n -= k;
    }
}
inline void put(char c) {
    if (F->used == sizeof F->buf) flush_out();
    F->buf[F->used++] = c;
    F->col = c == '\n' ? 0 : F->col + 1;
}
inline void put(const char* s) { put(s, std::strlen(s)); }

// Starts a new line when an item of n bytes would cross a piece boundary.
void keep_in_piece(uint32_t n) {
    if (F->col % PIECE + n > PIECE) put('\n');
}

void put_codepoint(uint32_t cp) {
    char b[4];
    int n;
    if (cp < 0x80) {
        b[0] = char(cp), n = 1;
    } else if (cp < 0x800) {
        b[0] = char(0xC0 | cp >> 6), b[1] = char(0x80 | (cp & 63)), n = 2;
    } else {
        b[0] = char(0xE0 | cp >> 12), b[1] = char(0x80 | (cp >> 6 & 63));
        b[2] = char(0x80 | (cp & 63)), n = 3;
    }
    put(b, size_t(n));
}

// ---- text -------------------------------------------------------------------------------

// Makes room for n more bytes of text in the run since the last tag.
inline void text_room(uint32_t n) {
    if (F->run + n > RUN_SOFT && (F->col == 0 || F->run + n > RUN_HARD)) {
        put("<wbr>");
        F->run = 0;
    }
    F->run += n;
}

inline bool is_blank(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

void reference(const char* r) {
    uint32_t n = uint32_t(std::strlen(r));
    text_room(n);
    keep_in_piece(n);
    put(r);
}

// One character of text (ASCII c, or the UTF-8 sequence s of n bytes).
void text_char(const uint8_t* s, int n) {
    uint8_t c = s[0];
    if (n == 1) {
        if (c == '&') {
            reference("&amp;");
        } else if (c == '<') {
            reference("&lt;");
        } else if (c < 0x20 || c == 0x7F) {
            return;   // control characters never reach the application
        } else {
            text_room(1);
            put(char(c));
        }
    } else if (c == 0xC2 && s[1] < 0xA0) {   // U+0080-U+009F, the C1 controls
        uint16_t cp = cp1252[s[1] - 0x80];
        if (!cp) return;
        text_room(3);
        put_codepoint(cp);
    } else {
        text_room(uint32_t(n));
        put(reinterpret_cast<const char*>(s), size_t(n));
    }
    F->ws = false;
    F->pre_start = false;
    ++F->pre_col;
}

// White space outside <pre>: one blank for a run, a line feed where the
// page had one or where the line has grown long.
void text_space(bool line_end) {
    if (F->ws) return;
    text_room(1);
    put(line_end || F->col >= SOFT_LINE ? '\n' : ' ');
    F->ws = true;
}

void pre_space(uint8_t c) {
    if (F->pre_start && c == '\n') {
        F->pre_start = false;
        return;
    }
    F->pre_start = false;
    text_room(c == '\t' ? 8 : 1);
    if (c == '\n') {
        put('\n');
        F->pre_col = 0;
    } else if (c == '\t') {
        do put(' ');
        while (++F->pre_col % 8);
    } else if (c == ' ') {
        put(' ');
        ++F->pre_col;
    }
    F->ws = false;
}

inline int seq_len(uint8_t c) { return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4; }

// Printable ASCII that needs no reference: written as a run.
inline bool plain(uint8_t c) { return c > ' ' && c < 0x7F && c != '&' && c != '<'; }

void text(const uint8_t* s, size_t n) {
    for (size_t i = 0; i < n;) {
        uint8_t c = s[i];
        if (plain(c)) {
            size_t j = i + 1;
            while (j < n && plain(s[j])) ++j;
            for (size_t k = i; k < j; k += RUN_CHUNK) {
                uint32_t m = uint32_t(std::min(size_t(RUN_CHUNK), j - k));
                text_room(m);
                put(reinterpret_cast<const char*>(s + k), m);
            }
            F->ws = F->pre_start = false;
            F->pre_col += uint32_t(j - i);
            i = j;
            continue;
        }
        if (is_blank(c)) {
            if (F->pre) pre_space(c);
            else text_space(c == '\n');
            ++i;
            continue;
        }
        int len = seq_len(c);
        if (i + size_t(len) > n) break;   // the parser hands over whole characters
        text_char(s + i, len);
        i += size_t(len);
    }
}

// The parser knows the references of HTML 4; one it does not know it hands
// over as "&", the name, and later the ";" as text. Such a reference, as
// the page wrote it, is decoded from the whole HTML set.
const NamedRef* named_ref(const uint8_t* s, size_t n) {
    size_t lo = 0, hi = sizeof named_refs / sizeof named_refs[0];
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        int c = std::strncmp(named_refs[mid].name, reinterpret_cast<const char*>(s), n);
        if (c == 0 && named_refs[mid].name[n] != 0) c = 1;
        if (c == 0) return &named_refs[mid];
        if (c < 0) lo = mid + 1;
        else hi = mid;
    }
    return nullptr;
}

// The name s was written right after an "&" in the page (not decoded from
// "&amp;"); *semicolon tells whether a ";" follows it.
bool written_as_reference(const uint8_t* s, size_t n, bool* semicolon) {
    xmlParserInputPtr in = F->ctxt->input;
    if (!in || !in->cur || size_t(in->cur - in->base) < n + 1) return false;
    *semicolon = in->cur < in->end && in->cur[0] == ';';
    return in->cur[-long(n) - 1] == '&' && std::memcmp(in->cur - n, s, n) == 0;
}

void on_characters(void*, const xmlChar* s, int len) {
    if (F->hide || len <= 0) return;
    size_t n = size_t(len);
    if (F->drop_semicolon) {
        F->drop_semicolon = false;
        if (s[0] == ';') ++s, --n;
    }
    if (F->amp) {
        F->amp = false;
        bool semicolon = false;
        const NamedRef* r = written_as_reference(s, n, &semicolon) ? named_ref(s, n) : nullptr;
        if (r && (semicolon || r->legacy)) {
            text(reinterpret_cast<const uint8_t*>(r->text), std::strlen(r->text));
            F->drop_semicolon = semicolon;
            return;
        }
        text(reinterpret_cast<const uint8_t*>("&"), 1);
    }
    if (n == 1 && s[0] == '&') {
        F->amp = true;
        return;
    }
    text(s, n);
}

void end_text() {
    if (F->amp) text(reinterpret_cast<const uint8_t*>("&"), 1);
    F->amp = F->drop_semicolon = false;
}

// ---- elements ----------------------------------------------------------------------------

// What an element is to the markup: one sorted table, looked up once per tag.
enum Kind : uint8_t {
    VOID = 1,      // has no end tag (<br>): none is written
    HIDDEN = 2,    // its contents are dropped (<script>, <style>)
    KEEP = 4,      // its white space is kept (<pre>)
    BLOCK = 8,     // its end tag ends the line in the markup too
};
struct ElementKind {
    char name[11];   // a text, not a pointer: no relocation (NamedRef)
    uint8_t kind;
};
const ElementKind element_kinds[] = {
    {"address", BLOCK}, {"area", VOID}, {"article", BLOCK}, {"aside", BLOCK}, {"base", VOID},
    {"basefont", VOID}, {"blockquote", BLOCK}, {"body", BLOCK}, {"br", VOID}, {"caption", BLOCK},
    {"center", BLOCK}, {"col", VOID}, {"dd", BLOCK}, {"details", BLOCK}, {"dialog", BLOCK},
    {"dir", BLOCK}, {"div", BLOCK}, {"dl", BLOCK}, {"dt", BLOCK}, {"embed", VOID},
    {"fieldset", BLOCK}, {"figcaption", BLOCK}, {"figure", BLOCK}, {"footer", BLOCK},
    {"form", BLOCK}, {"frame", VOID}, {"h1", BLOCK}, {"h2", BLOCK}, {"h3", BLOCK}, {"h4", BLOCK},
    {"h5", BLOCK}, {"h6", BLOCK}, {"head", BLOCK}, {"header", BLOCK}, {"hgroup", BLOCK},
    {"hr", VOID}, {"img", VOID}, {"input", VOID}, {"isindex", VOID}, {"keygen", VOID},
    {"legend", BLOCK}, {"li", BLOCK}, {"link", VOID}, {"listing", KEEP | BLOCK},
    {"main", BLOCK}, {"menu", BLOCK}, {"meta", VOID}, {"nav", BLOCK}, {"ol", BLOCK},
    {"p", BLOCK}, {"param", VOID}, {"plaintext", KEEP | BLOCK}, {"pre", KEEP | BLOCK},
    {"script", HIDDEN}, {"section", BLOCK}, {"source", VOID}, {"style", HIDDEN},
    {"summary", BLOCK}, {"table", BLOCK}, {"tbody", BLOCK}, {"td", BLOCK}, {"textarea", KEEP},
    {"tfoot", BLOCK}, {"th", BLOCK}, {"thead", BLOCK}, {"title", BLOCK}, {"tr", BLOCK},
    {"track", VOID}, {"ul", BLOCK}, {"wbr", VOID}, {"xmp", KEEP | BLOCK},
};

uint8_t kind_of(const char* name) {
    size_t lo = 0, hi = sizeof element_kinds / sizeof element_kinds[0];
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        int c = std::strcmp(element_kinds[mid].name, name);
        if (c == 0) return element_kinds[mid].kind;
        if (c < 0) lo = mid + 1;
        else hi = mid;
    }
    return 0;
}

// An attribute value as written between the quotes: & and " as references,
// white space as blanks, control characters dropped, at most VALUE_MAX
// bytes and never a reference or character cut.
size_t quote_value(const uint8_t* v, char* out) {
    size_t n = 0;
    for (size_t i = 0; v[i];) {
        uint8_t c = v[i];
        int len = seq_len(c);
        const char* item = nullptr;
        char one[5] = {};
        if (c == '&') item = "&amp;";
        else if (c == '"') item = "&quot;";
        else if (is_blank(c)) item = " ";
        else if (c < 0x20 || c == 0x7F || (c == 0xC2 && v[i + 1] < 0xA0)) item = "";
        else std::memcpy(one, v + i, size_t(len)), item = one;
        size_t k = std::strlen(item);
        if (n + k > VALUE_MAX) break;
        std::memcpy(out + n, item, k);
        n += k;
        for (int j = 0; j < len && v[i]; ++j) ++i;
    }
    out[n] = 0;
    return n;
}

void attribute(const char* name, const xmlChar* value) {
    size_t nl = std::strlen(name);
    if (nl == 0 || nl > NAME_MAX_LEN) return;
    char v[VALUE_MAX + 1];
    size_t vl = value ? quote_value(value, v) : (v[0] = 0, 0);
    uint32_t len = uint32_t(1 + nl + 2 + vl + 1);   // ' name="value"'
    if (vl == 0) {
        // The tokenizer reads "" as the quotes around the next value, except
        // at the very end of a piece: pad the tag out to that point.
        uint32_t pad = (PIECE - (F->col + len) % PIECE) % PIECE;
        while (pad--) put(' ');
        put(' ');
    } else {
        keep_in_piece(len);
        put(F->col == 0 ? "" : " ");
    }
    put(name, nl);
    put("=\"");
    put(v, vl);
    put('"');
}

void on_start(void*, const xmlChar* xname, const xmlChar** attrs) {
    const char* name = reinterpret_cast<const char*>(xname);
    if (F->opened && std::strcmp(name, "html") == 0) return;   // again, for what follows </html>
    end_text();
    F->pre_start = false;
    F->run = 0;
    put('<');
    put(name);
    for (int i = 0; attrs && attrs[i]; i += 2)
        attribute(reinterpret_cast<const char*>(attrs[i]), attrs[i + 1]);
    put('>');
    F->ws = false;
    if (std::strcmp(name, "html") == 0) F->opened = true;
    uint8_t kind = kind_of(name);
    if (kind & HIDDEN) ++F->hide;
    if (kind & KEEP) {
        if (!F->pre++) F->pre_col = 0;
        F->pre_start = true;
    }
}

void on_end(void*, const xmlChar* xname) {
    const char* name = reinterpret_cast<const char*>(xname);
    end_text();
    F->pre_start = false;
    uint8_t kind = kind_of(name);
    if ((kind & HIDDEN) && F->hide) --F->hide;
    if ((kind & KEEP) && F->pre) --F->pre;
    if (kind & VOID) return;
    // </html> comes at the end: what a page has after it (the parser puts
    // it into the body) is shown too.
    if (std::strcmp(name, "html") == 0) return;
    F->run = 0;
    put("</");
    put(name);
    put('>');
    F->ws = false;
    if (!F->pre && (kind & BLOCK)) {
        put('\n');
        F->ws = true;
    }
}

// Script and style contents, and CDATA sections.
void on_cdata(void*, const xmlChar*, int) {}

void on_error(void*, const char*, ...) {}

int read_page(void* ctx, char* buf, int len) {
    Front* f = static_cast<Front*>(ctx);
    if (f->stopped || on_demand_closed(f->out)) return -1;   // nobody reads on: the parser stops
    if (f->head_at < f->head_len) {
        size_t n = std::min(size_t(len), f->head_len - f->head_at);
        std::memcpy(buf, f->head + f->head_at, n);
        f->head_at += n;
        return int(n);
    }
    return gzread(f->in, buf, unsigned(len));
}

// True when s holds only whole UTF-8 sequences (one cut at the end aside,
// when cut is true: s is a prefix of the page).
bool valid_utf8(const uint8_t* s, size_t n, bool cut) {
    for (size_t i = 0; i < n;) {
        uint8_t c = s[i];
        size_t len = c < 0x80 ? 1 : c >= 0xC2 && c < 0xE0 ? 2 : c >= 0xE0 && c < 0xF0 ? 3
                   : c >= 0xF0 && c < 0xF5 ? 4 : 0;
        if (len == 0) return false;
        for (size_t k = 1; k < len; ++k)
            if (i + k < n ? (s[i + k] & 0xC0) != 0x80 : !cut) return false;
        i += len;
    }
    return true;
}

// The charset to read a page in when it declares none (no byte order mark,
// no "charset=" in its first bytes: the parser follows a declaration
// itself): UTF-8 when the first bytes are UTF-8, else windows-1252 (read
// as Latin-1, whose C1 codes the text writer turns into windows-1252's
// characters), what undeclared pages of western languages are written in.
const char* undeclared_charset() {
    const uint8_t* h = reinterpret_cast<const uint8_t*>(F->head);
    size_t n = F->head_len;
    if (n >= 2 && ((h[0] == 0xFE && h[1] == 0xFF) || (h[0] == 0xFF && h[1] == 0xFE))) return nullptr;
    if (n >= 3 && h[0] == 0xEF && h[1] == 0xBB && h[2] == 0xBF) return nullptr;
    static const char key[] = "charset";
    for (size_t i = 0; i + sizeof key - 1 <= n; ++i)
        if (strncasecmp(F->head + i, key, sizeof key - 1) == 0) return nullptr;
    return valid_utf8(h, n, n == sizeof F->head) ? "UTF-8" : "ISO-8859-1";   // its C1 codes become windows-1252's
}

// The producer: the parse, and the last line every page ends with.
void convert(void* job, OnDemand* out) {
    F = static_cast<Front*>(job);
    F->out = out;
    xmlSetGenericErrorFunc(nullptr, on_error);   // libxml2 keeps it per thread
    htmlCtxtReadIO(F->ctxt, read_page, nullptr, F, nullptr, undeclared_charset(),
                   HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    htmlFreeParserCtxt(F->ctxt);
    gzclose(F->in);
    // Every page ends with </html>, whatever it held.
    end_text();
    if (F->col) put('\n');
    put(F->opened ? "</html>\n" : "<html></html>\n");
    flush_out();
    delete F;
    F = nullptr;
}

}  // namespace

Stream* html_front_end(const char* path, void (*too_big)(const char* path)) {
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // Default-initialised: its two buffers are read only as far as they were
    // written, and left as they come they touch no page before they are used.
    std::unique_ptr<Front> front(new Front);
    Front* f = front.get();
    f->in = gzdopen(fd, "rb");
    if (!f->in) {
        ::close(fd);
        return nullptr;
    }
    int got = gzread(f->in, f->head, sizeof f->head);
    f->head_len = got > 0 ? size_t(got) : 0;
    xmlInitParser();
    f->ctxt = htmlNewParserCtxt();
    if (!f->ctxt) {
        gzclose(f->in);
        errno = ENOMEM;
        return nullptr;
    }
    htmlSAXHandler* sax = f->ctxt->sax;
    std::memset(sax, 0, sizeof *sax);
    sax->startElement = on_start;
    sax->endElement = on_end;
    sax->characters = on_characters;
    sax->ignorableWhitespace = on_characters;
    sax->cdataBlock = on_cdata;
    sax->initialized = 1;
    Stream* s = on_demand_stream(ProducerJob{convert, f, too_big, path}, MEMFILE_BOUND);
    if (!s) {
        htmlFreeParserCtxt(f->ctxt);
        gzclose(f->in);
        return nullptr;
    }
    front.release();   // the producer frees it
    return s;
}
