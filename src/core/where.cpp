// where.cpp - places, the noted error of a word, and its report.
#include "core/where.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/console.h"
#include "platform/report.h"

namespace {

const bool registered = add_part<Where>(PART_WHERE);

// At most cap - 1 bytes are copied and a terminator is always written, so cap must be at least 1.
// With cap 4, "abcdef" becomes "abc".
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

// The line count rises only when the previous piece ended a line. The pieces "ab" (not ending a
// line) and then "cd" (ending one) take line from 0 to 1 once.
void place_count(Place& p, bool ends_line) {
    if (!p.mid_line) ++p.line;
    p.mid_line = !ends_line;
}

const char* noted_word() { return where().word_text; }

void note_error(const char* reason) {
    if (!where().reading || where().error_noted) return;
    where().error_noted = true;
    copy_text(where().noted.file, sizeof where().noted.file, where().reading->name);
    where().noted.line = where().reading->counted ? where().reading->line : 0;
    copy_text(where().noted.word, sizeof where().noted.word, where().word_text);
    // The reason as one line: the message's own line ends go.
    size_t n = 0;
    // Line ends become blanks and trailing blanks are trimmed, so "bad\n\r" is stored as "bad".
    // The reason is cut to fit the buffer.
    for (const char* r = reason; *r && n < sizeof where().noted.reason - 1; ++r)
        where().noted.reason[n++] = *r == '\n' || *r == '\r' ? ' ' : *r;
    while (n > 0 && where().noted.reason[n - 1] == ' ') --n;
    where().noted.reason[n] = 0;
}

void write_noted() {
    where().error_noted = false;
    Place p;
    copy_text(p.name, sizeof p.name, where().noted.file);
    // A noted line of 0 marks an uncounted place, so report_at prints no line number for it.
    p.counted = where().noted.line > 0;
    report_at(p, where().noted.line, where().noted.word, where().noted.reason);
}

void report_at(const Place& p, int32_t line, const char* word, const char* reason) {
    char text[PLACE_NAME_SIZE + WORD_TEXT_SIZE + 200];
    // This gives "name:line: word: reason" when the place is counted and the line is positive,
    // otherwise "name: reason". The word part is left out when no word is given.
    int n = p.counted && line > 0 ? std::snprintf(text, sizeof text, "%s:%ld: ", p.name, long(line))
                                   : std::snprintf(text, sizeof text, "%s: ", p.name);
    // When formatting fails, nothing is reported and the written count stays unchanged.
    if (n < 0) return;
    if (word && *word) std::snprintf(text + n, sizeof text - size_t(n), "%s: %s", word, reason);
    else std::snprintf(text + n, sizeof text - size_t(n), "%s", reason);
    ++where().written;
    report_line(text);
}

int32_t reports_written() { return where().written; }

// This records where the definition began so that report_unfinished can name it. With no source
// being read, it only clears active.
void note_definition(const char* name) {
    where().definition.active = where().reading != nullptr;
    if (!where().reading) return;
    where().definition.place = where().reading;
    where().definition.line = where().reading->line;
    copy_text(where().definition.name, sizeof where().definition.name, name);
}

void report_unfinished(const Place& p, bool compiling) {
    // Only a definition begun in this same place and still being compiled is reported. Clearing
    // active makes the report happen once.
    if (!where().definition.active || !compiling || where().definition.place != &p) return;
    where().definition.active = false;
    report_noted();
    char reason[PLACE_NAME_SIZE + 64];
    std::snprintf(reason, sizeof reason, "definition not finished: %s ends before its ;", p.name);
    report_at(p, where().definition.line, where().definition.name, reason);
}

void out_error(const char* fmt, ...) {
    char text[1024];
    va_list ap;
    va_start(ap, fmt);
    // Texts longer than 1023 bytes are cut. The same text goes to the output and becomes the noted
    // reason.
    int n = std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    if (n < 0) return;
    out_puts(text);
    note_error(text);
}
