// app_words.cpp - utf8_text, window_size and char_widths.
#include "core/app_words.h"

#include <cstring>

#include "core/dict_index.h"
#include "core/inner.h"
#include "core/machine.h"
#include "platform/console.h"
#include "platform/glyph.h"
#include "platform/screen.h"

namespace {

constexpr char UTF8_TEXT[] = "utf8_text";
constexpr char WINDOW_SIZE[] = "window_size";
constexpr char CHAR_WIDTHS[] = "char_widths";

struct AppWords {
    bool widths_told = true;   // char_widths has been run since its entry was made
};
const bool registered = add_part<AppWords>(PART_APP_WORDS);

bool named(const char* name, int len, const char* word) {
    return len == int(std::strlen(word)) && std::memcmp(name, word, size_t(len)) == 0;
}

Addr lookup(const char* word) { return index_find(word, int(std::strlen(word))); }

void tell_range(uint32_t first, uint32_t last, int width, void* entry) {
    if (vm().unwind) return;
    pushsp(int32_t(first));
    pushsp(int32_t(last));
    pushsp(width);
    call_word(*static_cast<Addr*>(entry));
}

}  // namespace

void app_word_made(const char* name, int len) {
    if (len != 9 && len != 11) return;   // the lengths of the three names
    if (named(name, len, UTF8_TEXT)) console_set_utf8(true);
    if (named(name, len, WINDOW_SIZE)) console_follow_window(true);
    if (named(name, len, CHAR_WIDTHS)) part<AppWords>(PART_APP_WORDS).widths_told = false;
}

void app_words_recheck() {
    console_set_utf8(lookup(UTF8_TEXT) != 0);
    bool follow = lookup(WINDOW_SIZE) != 0;
    console_follow_window(follow);
    if (!follow) console_take_window();   // 80 x 25 again
    if (!lookup(CHAR_WIDTHS)) part<AppWords>(PART_APP_WORDS).widths_told = true;
}

void app_words_at_viewer_start() {
    if (!part<AppWords>(PART_APP_WORDS).widths_told) {
        if (Addr e = lookup(CHAR_WIDTHS)) {
            part<AppWords>(PART_APP_WORDS).widths_told = true;
            for_each_width_range(tell_range, &e);
        }
    }
    if (lookup(WINDOW_SIZE)) app_window_resized();
}

void app_window_resized() {
    console_take_window();
    Addr e = lookup(WINDOW_SIZE);
    if (!e) return;
    const Screen& s = console_screen();
    st(da::LEFT_MARGIN, 1);
    st(da::RIGHT_MARGIN, s.cols);
    pushsp(s.cols);
    pushsp(s.rows);
    call_word(e);
}
