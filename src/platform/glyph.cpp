// glyph.cpp - UTF-8 decoding, widths, and the bytes of a character.
#include "platform/glyph.h"

#include <utf8proc.h>

namespace {

// Arrays of characters, not pointers: the tables need no relocation when
// the program starts, so their pages are only read, and only when used.
const char cp437_low[32][4] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};
const char cp437_high[128][4] = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " "};

// Plain letters for U+00A0 to U+00FF: accents dropped, signs as the ASCII
// character that reads most like them.
const char latin1_ascii[] =
    " !cL*Y|S\"ca\"--R-o+23'uP.,1o\"423?AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
static_assert(sizeof latin1_ascii == 96 + 1, "one letter for each of U+00A0 to U+00FF");

// Punctuation that utf8proc's folding leaves as it is.
char punctuation_ascii(uint32_t cp) {
    if (cp >= 0x2018 && cp <= 0x201B) return '\'';
    if (cp >= 0x201C && cp <= 0x201F) return '"';
    if (cp == 0x2039 || cp == 0x203A || cp == 0x2032) return '\'';
    if (cp == 0x2022 || cp == 0x2023 || cp == 0x2043) return '*';
    if (cp == 0x2190) return '<';
    if (cp == 0x2192) return '>';
    return 0;
}

// Starts a sequence at lead byte b: how many continuation bytes follow and
// the range the first of them must lie in. False for a byte that starts
// nothing (a continuation byte, C0, C1, F5 to FF).
bool lead(uint8_t b, uint8_t* need, uint32_t* cp, uint8_t* lo, uint8_t* hi) {
    *lo = 0x80;
    *hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        *need = 1;
        *cp = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
        *need = 2;
        *cp = b & 0x0Fu;
        if (b == 0xE0) *lo = 0xA0;   // no overlong forms
        if (b == 0xED) *hi = 0x9F;   // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        *need = 3;
        *cp = b & 0x07u;
        if (b == 0xF0) *lo = 0x90;
        if (b == 0xF4) *hi = 0x8F;   // nothing above U+10FFFF
    } else {
        return false;
    }
    return true;
}

// ASCII letters for cp, exactly width of them (1 or 2).
void transliterate(std::string& out, uint32_t cp, int width) {
    char got[2];
    int n = 0;
    if (cp >= 0xA0 && cp <= 0xFF) {
        got[n++] = latin1_ascii[cp - 0xA0];
    } else if (char p = punctuation_ascii(cp)) {
        got[n++] = p;
    } else {
        utf8proc_int32_t parts[16];
        int boundclass = 0;
        utf8proc_ssize_t k = utf8proc_decompose_char(
            utf8proc_int32_t(cp), parts, 16,
            utf8proc_option_t(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT | UTF8PROC_STRIPMARK | UTF8PROC_LUMP),
            &boundclass);
        for (utf8proc_ssize_t i = 0; i < k && i < 16 && n < width; ++i)
            if (parts[i] >= 32 && parts[i] < 127) got[n++] = char(parts[i]);
    }
    if (n == 0) {
        out.append(size_t(width), '?');
        return;
    }
    out.append(got, size_t(n < width ? n : width));
    if (n < width) out.append(size_t(width - n), ' ');
}

}  // namespace

int Utf8Decoder::feed(uint8_t b, uint32_t out[2]) {
    int n = 0;
    if (need) {
        if (b >= lo && b <= hi) {
            cp = cp << 6 | (b & 0x3Fu);
            lo = 0x80;
            hi = 0xBF;
            if (--need) return 0;
            out[0] = cp;
            return 1;
        }
        // The sequence is cut short: it reads as U+FFFD, and b starts afresh.
        need = 0;
        out[n++] = REPLACEMENT_CHAR;
    }
    if (b < 0x80) {
        out[n++] = b;
    } else if (!lead(b, &need, &cp, &lo, &hi)) {
        out[n++] = REPLACEMENT_CHAR;
    }
    return n;
}

uint32_t utf8_next(const char* s, size_t n, size_t* len) {
    uint8_t b = uint8_t(s[0]);
    uint8_t need, lo, hi;
    uint32_t cp;
    *len = 1;
    if (b < 0x80) return b;
    if (!lead(b, &need, &cp, &lo, &hi)) return REPLACEMENT_CHAR;
    for (size_t i = 1; need; ++i, --need) {
        uint8_t c = i < n ? uint8_t(s[i]) : 0;
        if (i >= n || c < lo || c > hi) {
            *len = i;
            return REPLACEMENT_CHAR;
        }
        cp = cp << 6 | (c & 0x3Fu);
        lo = 0x80;
        hi = 0xBF;
        *len = i + 1;
    }
    return cp;
}

void utf8_append(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | cp >> 6);
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | cp >> 12);
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | cp >> 18);
        out += char(0x80 | (cp >> 12 & 0x3F));
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

int char_columns(uint32_t cp) {
    if (cp < 0xA0) return 1;
    int w = utf8proc_charwidth(utf8proc_int32_t(cp));
    return w < 0 ? 1 : w > 2 ? 2 : w;
}

uint32_t text_columns(const char* s, size_t n) {
    uint32_t cols = 0;
    for (size_t i = 0; i < n;) {
        if (uint8_t(s[i]) < 0x80) {
            ++cols;
            ++i;
            continue;
        }
        size_t len;
        cols += uint32_t(char_columns(utf8_next(s + i, n - i, &len)));
        i += len;
    }
    return cols;
}

const char* cp437_utf8(uint8_t c) {
    if (c < 32) return cp437_low[c];
    if (c == 127) return "⌂";
    if (c >= 128) return cp437_high[c - 128];
    return nullptr;
}

void glyph_bytes_rest(std::string& out, uint32_t ch, int width, bool utf8_text, GlyphTarget to) {
    if (!utf8_text || ch < 0x80) {
        // A legacy byte, or a control character of UTF-8 text.
        uint8_t c = uint8_t(ch);
        switch (to) {
        case GlyphTarget::Utf8Terminal: out += cp437_utf8(c); break;
        // Such a terminal takes bytes 128-159 as the C1 controls (CSI, OSC
        // ...): no byte of text reaches it as a control character.
        case GlyphTarget::ByteTerminal: out += c >= 160 ? char(c) : '?'; break;
        case GlyphTarget::Stream: out += char(c); break;
        }
        return;
    }
    if (ch < 0xA0) ch = REPLACEMENT_CHAR;   // C1 controls are no text
    if (to == GlyphTarget::ByteTerminal) {
        if (width > 0) transliterate(out, ch, width);   // a combining mark's accent is dropped
        return;
    }
    utf8_append(out, ch);
}

void walk_width_ranges(void (*fn)(uint32_t, uint32_t, int, void*), void* data) {
    uint32_t first = 0xA0, last = 0xA0;
    int width = char_columns(first);
    for (uint32_t cp = 0xA1; cp <= 0x110000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;   // surrogates are never decoded
        int w = cp <= 0x10FFFF ? char_columns(cp) : -1;
        if (w != width) {
            if (width != 1) fn(first, last, width, data);
            first = cp;
            width = w;
        }
        last = cp;
    }
}

#ifndef VW_WIDTH_WALK_ONLY
namespace {
struct WidthRange {
    uint32_t first, last;
    int width;
};
// Written when the program is built, by tools/width_ranges.cpp through
// walk_width_ranges: the walk asks the Unicode data of 1.1 million code
// points, about 45 million instructions that every start of a reader with
// char_widths would otherwise pay.
const WidthRange width_ranges[] = {
#include "platform/width_ranges.inc"
};
}  // namespace

void for_each_width_range(void (*fn)(uint32_t, uint32_t, int, void*), void* data) {
    for (const WidthRange& r : width_ranges) fn(r.first, r.last, r.width, data);
}
#endif
