// tokenizer.cpp - from document lines to tag tokens.
//
// The document is read line by line into tib and taken character by
// character through a four-state machine: text, tag name, attribute name,
// entity. Text goes to the field cursor, never past the end of the object
// the cursor points into (a buffer of the data area or a heap block); the
// line feed and zero byte that close a text at a tag always find room.
// Entity names and attribute values are parsed from the rest of the current
// document line only: the tokenizer never reads the interpreter's input.
#include <cstdio>
#include <cstring>

#include "core/dict.h"
#include "core/dict_index.h"
#include "core/inner.h"
#include "core/machine.h"
#include "core/routines.h"
#include "core/where.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"
#include "viewer/viewer.h"

namespace {

constexpr uint32_t LINE_MAX = da::TIB_SIZE - 1;   // 255 characters a line

// Blank, tab, line feed, vertical tab, form feed, carriage return.
inline bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads one piece of a document line into out: up to and including its line
// feed, at most LINE_MAX characters after tab expansion. A tab whose blanks
// do not fit starts the next piece. Returns the count, or -1 at the end.
int read_piece(char* out) {
    ViewerState& v = V();
    FILE* f = v.fd_in->f;
    uint32_t n = 0;
    while (n < LINE_MAX) {
        // Up to the line feed or a tab at once; a tab is read alone.
        n += uint32_t(stream_read_until(v.fd_in, out + n, LINE_MAX - n, '\t'));
        if (n >= LINE_MAX || (n > 0 && out[n - 1] == '\n')) break;
        int c = stream_getc(v.fd_in);
        if (c == EOF) return n > 0 ? int(n) : -1;
        if (c == '\t') {
            if (n + 4 > LINE_MAX) {
                std::ungetc(c, f);
                break;
            }
            std::memcpy(out + n, "    ", 4);
            n += 4;
            continue;
        }
        out[n++] = char(c);
        if (c == '\n') break;
    }
    return int(n);
}

// ---- the text field -----------------------------------------------------------------

void field_load() {
    V().field = Addr(ld(da::THIS_FIELD));
    V().field_end = writable_end(V().field);
    V().field_noted = V().field;
}

// The field is any buffer a script chose, which may hold a name the
// dictionary's index depends on: the text written since the last note is
// noted before anything is looked up (not per character).
void note_field() {
    if (V().field > V().field_noted) note_write(V().field_noted, V().field - V().field_noted);
    V().field_noted = V().field;
}

void field_save() {
    note_field();
    st(da::THIS_FIELD, int32_t(V().field));
}

// Runs word e from inside the tokenizer (an entity's or an attribute's
// word): the field cursor is stored for the script to see and read back.
void run_in_field(Addr e) {
    field_save();
    call_word(e);
    field_load();
}

// Bytes left in the field's object from the cursor on.
inline uint32_t field_room(const ViewerState& v) { return v.field < v.field_end ? v.field_end - v.field : 0; }

// A text character; two bytes stay free for the line feed and zero byte.
inline void store_char(ViewerState& v, uint8_t* mem, int c) {
    if (field_room(v) > 2) *ptr_in(mem, v.field++) = uint8_t(c);
}

// Closes the text captured so far: a line feed and a zero byte.
void end_field(ViewerState& v) {
    if (field_room(v) > 1) stb(v.field++, '\n');
    if (field_room(v) > 0) stb(v.field++, 0);
}

// ---- the character stream ----------------------------------------------------------

inline int next_char(Engine& e) {
    uint8_t* mem = e.arena;
    int32_t in = ld_in(mem, da::IN);
    if (uint32_t(in) >= uint32_t(e.vm.tib_len)) {
        X_read_next_line();
        in = 0;
    }
    st_at(ptr_in(mem, da::IN), in + 1);
    return *ptr_in(mem, da::TIB + Addr(in));
}

// The first character that is neither white space nor a zero byte; -1 when
// an interrupt came first.
int skip_leading_ws() {
    int c;
    do {
        if (vm().unwind) return -1;
        c = next_char(engine());
    } while (is_space(c) || c == 0);
    return c;
}

// Parses as "word" does with delimiter d, but on the rest of the current
// line only: delimiters are skipped, then the characters up to the next
// delimiter (consumed) or the end of the line (its line feed included) are
// the word. The word is tib[*from, *to).
void line_word(uint8_t d, uint32_t* from, uint32_t* to) {
    int32_t in = ld(da::IN);
    const int32_t len = vm().tib_len;
    const uint8_t* t = ptr(da::TIB);
    *from = *to = 0;
    if (in < 0 || in >= len) return;
    uint8_t c = t[in++];
    while (c == d) {
        c = t[in++];
        if (in > len) {
            st(da::IN, in);
            return;
        }
    }
    *from = uint32_t(in - 1);
    while (c != d) {
        c = t[in++];
        if (in > len) break;
    }
    *to = uint32_t(in - 1);
    st(da::IN, in);
}

// ---- tokens and attributes -----------------------------------------------------------

inline void put_token(ViewerState& v, int c) {
    if (v.token < TOKEN_SIZE - 2) v.token_buf[v.token++] = char(c);
}

void finish_token(ViewerState& v) {
    v.token_buf[v.token++] = '>';
    v.token_buf[v.token] = 0;
}

void collect_attrib_value() {
    uint32_t from, to;
    int32_t in = ld(da::IN);
    line_word('"', &from, &to);
    // A value that opened with a quote and ran to the end of its line: the
    // tag goes on into the next line, and may never end.
    const uint8_t* t = ptr(da::TIB);
    bool opened = from > uint32_t(in) && t[from - 1] == '"';
    bool closed = to < uint32_t(vm().tib_len) && t[to] == '"';
    if (opened && !closed) V().open_quote_line = V().place.line;
    uint32_t keep = (V().html ? HTML_VALUE_SIZE : VALUE_SIZE) - 1;
    uint32_t n = to - from < keep ? to - from : keep;
    std::memcpy(V().attrib_value, ptr(da::TIB + from), n);
    V().attrib_value[n] = 0;
}

// An attribute without an entry of its name: the application's word
// attrib_not_found, when it has one, gets the name as a counted string in
// pad; else the message.
void attrib_not_found(const char* name) {
    static const char hook[] = "attrib_not_found";
    Addr e = find_app_entry(hook, int(sizeof hook - 1));
    if (!e) {
        out_error("Attribute name not found: %s\n", name);
        return;
    }
    name_to_pad(name);
    pushsp_A(da::PAD);
    run_in_field(e);
}

// Copies value into the buffer that the entry tag.attribute names. The tag
// is the token's tag_len characters after its "<".
void close_attrib(uint32_t tag_len, const char* value) {
    note_word(V().token_buf, V().token);
    note_field();
    V().attrib_buf[V().attrib] = 0;
    char name[TOKEN_SIZE + ATTRIB_SIZE + 2];
    int n = std::snprintf(name, sizeof name, "%.*s.%s", int(tag_len), V().token_buf + 1,
                          V().attrib_buf);
    V().attrib = 0;
    Addr e = find_app_entry(name, n);
    if (!e) {
        attrib_not_found(name);
        return;
    }
    Addr buf = Addr(ld(e + PFA));
    Addr end = writable_end(buf);
    if (!end) {
        out_error("Attribute has no buffer: %s\n", name);
        return;
    }
    uint32_t len = uint32_t(std::strlen(value));
    if (len > end - buf - 1) len = end - buf - 1;
    std::memmove(ptr(buf), value, len);
    stb(buf + len, 0);
    note_write(buf, len + 1);
}

// A tag that closed while an attribute name was being collected: a name
// written without a value gets an empty one; no name, nothing.
void close_valueless() {
    if (V().attrib > 0) close_attrib(V().token - 2, "");
}

// ---- entities ----------------------------------------------------------------------------

// Copies the replacement text of the counted string at s (the text after the
// length byte, up to its zero byte) into entity_buf.
void take_replacement(Addr s) {
    uint32_t n = 0;
    for (Addr p = s + 1; n < ENTITY_SIZE - 1 && arena_valid(p, 1) && ldb(p) != 0; ++p)
        V().entity_buf[n++] = char(ldb(p));
    V().entity_buf[n] = 0;
}

// ch is the character after "&": the reference is "&", ch, the rest up to
// ";" on this line, and ";".
void expand_entity(int ch) {
    uint32_t from, to;
    line_word(';', &from, &to);
    char ref[da::TIB_SIZE + 3];
    uint32_t n = 0;
    ref[n++] = '&';
    ref[n++] = char(ch);
    std::memcpy(ref + n, ptr(da::TIB + from), to - from);
    n += to - from;
    ref[n++] = ';';
    ref[n] = 0;
    note_word(ref, n);
    note_field();
    Addr e = find_app_entry(ref, int(n));
    const char* text = ref;
    if (e) {
        int32_t depth = vm().SP;
        run_in_field(e);
        V().entity_buf[0] = 0;
        if (vm().SP > depth) take_replacement(popsp_A());
        text = V().entity_buf;
    }
    ViewerState& v = V();
    for (const char* p = text; *p; ++p) store_char(v, arena_base(), uint8_t(*p));
    v.entity_buf[0] = 0;
}

// One character through the machine; true when it completed a tag.
inline bool parse_char(ViewerState& v, uint8_t* mem, int c) {
    switch (v.state) {
    case TS_TEXT:
        if (c == '<') {
            v.tag_line = v.place.line;
            v.open_quote_line = 0;
            v.token = 0;
            put_token(v, '<');
            end_field(v);
            v.state = TS_TAG;
        } else if (c == '&') {
            v.state = TS_ENTITY;
        } else {
            if (c == '\n') st_at(ptr_in(mem, da::NEW_LINE_FLAG), 1);
            store_char(v, mem, c);
        }
        return false;
    case TS_TAG:
        if (c == '>') {
            finish_token(v);
            v.state = TS_TEXT;
            return true;
        }
        if (is_space(c))
            v.state = TS_ATTRIB;
        else
            put_token(v, c);
        return false;
    case TS_ATTRIB:
        if (c == '>') {
            finish_token(v);
            v.state = TS_TEXT;
            close_valueless();
            return true;
        }
        if (c == '=') {
            collect_attrib_value();
            v.token_buf[v.token] = 0;
            close_attrib(v.token - 1, v.attrib_value);
            v.state = TS_TAG;
        } else if (c != '"' && (v.attrib > 0 || !is_space(c))) {
            // White space before a name is not part of it.
            if (v.attrib < ATTRIB_SIZE - 1) v.attrib_buf[v.attrib++] = char(c);
        }
        return false;
    default:
        v.state = TS_TEXT;
        expand_entity(c);
        return false;
    }
}

// A document that ends inside a tag (or a quoted value in it): the tag's
// word never runs, so the report says where the tag began.
void report_unclosed_tag() {
    if (V().state != TS_TAG && V().state != TS_ATTRIB) return;
    char reason[96];
    if (V().open_quote_line > 0)
        std::snprintf(reason, sizeof reason,
                      "the document ends inside this tag: the quoted value on line %ld is not closed",
                      long(V().open_quote_line));
    else
        std::snprintf(reason, sizeof reason, "the document ends inside this tag");
    char token[TOKEN_SIZE];
    std::snprintf(token, sizeof token, "%.*s", int(V().token), V().token_buf);
    report_at(V().place, V().tag_line, token, reason);
}

}  // namespace

bool X_read_next_line() {
    if (!V().fd_in) {
        out_error("No document is open\n");
        return false;
    }
    char* line = reinterpret_cast<char*>(ptr(da::TIB));
    vm().tib_len = 0;
    while (vm().tib_len == 0) {
        st(da::IN, 0);
        if (vm().unwind) {
            // Ctrl-C: a document of empty lines (/dev/zero) never gives a line back.
            line[0] = 0;
            return false;
        }
        int n = read_piece(line);
        if (n < 0) {
            report_noted();
            report_unclosed_tag();
            out_puts("EOF\n");
            vw_exit(0);
        }
        place_count(V().place, n > 0 && line[n - 1] == '\n');
        line[n] = 0;
        // A zero byte ends the line early; a line that starts with one is skipped.
        vm().tib_len = int32_t(std::strlen(line));
        st(da::NEW_LINE_FLAG, 0);
    }
    return true;
}

// The rest of a run of text in tib: the characters up to the next '<', '&'
// or line feed, stored as parse_char stores them one by one (none changes
// the state), without a call for each.
void text_run(Engine& e, ViewerState& v) {
    uint8_t* mem = e.arena;
    int32_t in = ld_in(mem, da::IN);
    const int32_t len = e.vm.tib_len;
    if (in < 0) return;
    const uint8_t* t = ptr_in(mem, da::TIB);
    for (; in < len; ++in) {
        uint8_t c = t[in];
        if (c == '<' || c == '&' || c == '\n') break;
        store_char(v, mem, c);
    }
    st_at(ptr_in(mem, da::IN), in);
}

bool next_token() {
    // The engine and the viewer's record stay where they are for the whole
    // token: held here, not looked up again for every character.
    Engine& e = engine();
    ViewerState& v = V();
    if (!v.fd_in) return false;
    v.token = 0;
    v.token_buf[0] = 0;
    v.attrib = 0;
    v.attrib_buf[0] = 0;
    v.entity_buf[0] = 0;
    field_load();
    bool complete = false;
    for (int c = skip_leading_ws(); c >= 0 && !e.vm.unwind; c = next_char(e)) {
        if ((complete = parse_char(v, e.arena, c))) break;
        if (v.state == TS_TEXT && c != '\n') text_run(e, v);
    }
    field_save();
    return complete;
}

void read_into() { st(da::THIS_FIELD, popsp()); }
void clear_read() { st(da::THIS_FIELD, int32_t(da::KB_BUFF)); }
void this_field() { pushsp_A(da::THIS_FIELD); }
void new_line_flag() { pushsp_A(da::NEW_LINE_FLAG); }
void fmt_flag() { pushsp_A(da::FMT_FLAG); }
