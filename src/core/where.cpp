// where.cpp - places, the noted error of a word, and its report.
#include "core/where.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/console.h"
#include "platform/report.h"

Place* reading = nullptr;
bool error_noted = false;

namespace {

// The first error of the word under way, with where it happened.
struct Noted {
    char file[PLACE_NAME_SIZE];
    int32_t line = 0;
    char word[WORD_TEXT_SIZE];
    char reason[160];
};

// The colon definition started last, while a file was read.
struct Definition {
    bool active = false;
    const Place* place = nullptr;
    int32_t line = 0;
    char name[WORD_TEXT_SIZE];
};

char word_text[WORD_TEXT_SIZE];
Noted noted;
Definition definition;
int32_t written = 0;

void copy_text(char* to, size_t cap, const char* from) {
    size_t n = strnlen(from, cap - 1);
    std::memcpy(to, from, n);
    to[n] = 0;
}

}  // namespace

void place_open(Place& p, const char* name, bool counted) {
    copy_text(p.name, sizeof p.name, name);
    p.line = 0;
    p.counted = counted;
    p.mid_line = false;
}

void place_count(Place& p, bool ends_line) {
    if (!p.mid_line) ++p.line;
    p.mid_line = !ends_line;
}

void note_word(const char* text, unsigned n) {
    if (n >= WORD_TEXT_SIZE) n = WORD_TEXT_SIZE - 1;
    std::memcpy(word_text, text, n);
    word_text[n] = 0;
}

const char* noted_word() { return word_text; }

void note_error(const char* reason) {
    if (!reading || error_noted) return;
    error_noted = true;
    copy_text(noted.file, sizeof noted.file, reading->name);
    noted.line = reading->counted ? reading->line : 0;
    copy_text(noted.word, sizeof noted.word, word_text);
    // The reason as one line: the message's own line ends go.
    size_t n = 0;
    for (const char* r = reason; *r && n < sizeof noted.reason - 1; ++r)
        noted.reason[n++] = *r == '\n' || *r == '\r' ? ' ' : *r;
    while (n > 0 && noted.reason[n - 1] == ' ') --n;
    noted.reason[n] = 0;
}

void write_noted() {
    error_noted = false;
    Place p;
    copy_text(p.name, sizeof p.name, noted.file);
    p.counted = noted.line > 0;
    report_at(p, noted.line, noted.word, noted.reason);
}

void report_at(const Place& p, int32_t line, const char* word, const char* reason) {
    char text[PLACE_NAME_SIZE + WORD_TEXT_SIZE + 200];
    int n = p.counted && line > 0 ? std::snprintf(text, sizeof text, "%s:%ld: ", p.name, long(line))
                                   : std::snprintf(text, sizeof text, "%s: ", p.name);
    if (n < 0) return;
    if (word && *word) std::snprintf(text + n, sizeof text - size_t(n), "%s: %s", word, reason);
    else std::snprintf(text + n, sizeof text - size_t(n), "%s", reason);
    ++written;
    report_line(text);
}

int32_t reports_written() { return written; }

void note_definition(const char* name) {
    definition.active = reading != nullptr;
    if (!reading) return;
    definition.place = reading;
    definition.line = reading->line;
    copy_text(definition.name, sizeof definition.name, name);
}

void report_unfinished(const Place& p, bool compiling) {
    if (!definition.active || !compiling || definition.place != &p) return;
    definition.active = false;
    report_noted();
    char reason[PLACE_NAME_SIZE + 64];
    std::snprintf(reason, sizeof reason, "definition not finished: %s ends before its ;", p.name);
    report_at(p, definition.line, definition.name, reason);
}

void out_error(const char* fmt, ...) {
    char text[1024];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    if (n < 0) return;
    out_puts(text);
    note_error(text);
}

void where_reset() {
    reading = nullptr;
    error_noted = false;
    word_text[0] = 0;
    noted = Noted();
    definition = Definition();
    written = 0;
}
