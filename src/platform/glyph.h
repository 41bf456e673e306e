// glyph.h - characters of text: UTF-8 decoding, display widths, and the
// one place where a character becomes the bytes a sink writes.
//
// Legacy text is bytes shown as code page 437 glyphs, one byte one column.
// UTF-8 text (an application that defines utf8_text) is code points, each
// as wide as Unicode says (utf8proc's tables, the same whatever the locale),
// invalid sequences as U+FFFD.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint32_t REPLACEMENT_CHAR = 0xFFFD;

/**
 * Decodes UTF-8 a byte at a time, keeping an unfinished sequence between
 * calls. Invalid input becomes U+FFFD, one for each maximal invalid part
 * (a stray continuation byte, a lead byte whose sequence is cut short, an
 * overlong form, a surrogate, a code point above U+10FFFF).
 */
struct Utf8Decoder {
    uint32_t cp = 0;        // the bits gathered so far
    uint8_t need = 0;       // continuation bytes still wanted
    uint8_t lo = 0x80;      // the range the next continuation byte must lie in
    uint8_t hi = 0xBF;

    /**
     * Takes byte b; puts the characters it completes into out and returns
     * how many (0, 1 or 2: a cut sequence's U+FFFD, then b itself).
     */
    int feed(uint8_t b, uint32_t out[2]);
    /** True while a sequence is unfinished. */
    bool pending() const { return need != 0; }
    /** Drops an unfinished sequence; true when there was one (it reads as U+FFFD). */
    bool cut() {
        bool was = need != 0;
        need = 0;
        return was;
    }
};

/**
 * The character at s[0..n) (n > 0), as Utf8Decoder reads it; *len gets the
 * bytes it takes (at least 1).
 */
uint32_t utf8_next(const char* s, size_t n, size_t* len);

/** Appends the UTF-8 sequence of code point cp. */
void utf8_append(std::string& out, uint32_t cp);

/**
 * Columns code point cp takes on the console: 0 (combining marks and
 * other zero-width characters), 1 or 2 (wide East Asian characters).
 * Everything below U+00A0 is one column: ASCII, the C0 controls shown as
 * glyphs, the C1 controls shown as U+FFFD.
 */
int char_columns(uint32_t cp);

/** Columns of the UTF-8 text s[0..n), as the console lays it out. */
uint32_t text_columns(const char* s, size_t n);

/** Where a sink's bytes go. */
enum class GlyphTarget : uint8_t {
    Utf8Terminal,    // a terminal whose locale speaks UTF-8
    ByteTerminal,    // any other terminal
    Stream,          // a pipe or file: the text as it is
};

/** The bytes of ch that are not printable ASCII (glyph_bytes's other cases). */
void glyph_bytes_rest(std::string& out, uint32_t ch, int width, bool utf8_text, GlyphTarget to);

/**
 * Appends the bytes that show ch, a cell `width` columns wide: a byte of
 * legacy text (utf8_text false) or a code point of UTF-8 text. Printable
 * ASCII is itself everywhere. Legacy bytes: code page 437 glyphs on a UTF-8
 * terminal, the byte itself through pipes, on another terminal the byte
 * itself from 160 on and "?" for a control byte (0-31, 127-159: C0, DEL
 * and C1, which such a terminal would obey). UTF-8 text: its sequence on a
 * UTF-8 terminal and through pipes, an ASCII transliteration exactly
 * `width` characters long on any other terminal; C0 controls as in legacy
 * text, C1 controls as U+FFFD.
 */
inline void glyph_bytes(std::string& out, uint32_t ch, int width, bool utf8_text, GlyphTarget to) {
    if (ch - 32 < 95) {
        out += char(ch);
        return;
    }
    glyph_bytes_rest(out, ch, width, utf8_text, to);
}

/** The UTF-8 text of code page 437 byte c (c >= 128, or a control glyph). */
const char* cp437_utf8(uint8_t c);

/**
 * Calls fn(first, last, width) for each range of code points from U+00A0
 * up whose width is not 1, in ascending order (the application word
 * char_widths gets them).
 */
void for_each_width_range(void (*fn)(uint32_t first, uint32_t last, int width, void* data), void* data);
