// app_words.cpp - utf8_text, window_size, char_widths and char_width_map.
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
constexpr char CHAR_WIDTH_MAP[] = "char_width_map";

struct AppWords {
    bool widths_told = true;   // char_widths has been run since its entry was made
};
const bool registered = add_part<AppWords>(PART_APP_WORDS);

bool named(const char* name, int len, const char* word) {
    return len == int(std::strlen(word)) && std::memcmp(name, word, size_t(len)) == 0;
}

Addr lookup(const char* word) { return index_find(word, int(std::strlen(word))); }

// Where the widths go: the application's byte map for the code points
// below n (none when n is 0), char_widths for the rest.
struct Telling {
    Addr widths;   // char_widths
    Addr map;
    uint32_t n;
};

// Runs char_width_map ( -- addr n ), if the application has one, for the
// map it names: n bytes at addr, one per code point from 0 on. A range
// outside the arena is refused as a store there would be, and no map used.
void take_width_map(Telling& t) {
    Addr e = lookup(CHAR_WIDTH_MAP);
    if (!e) return;
    int32_t depth = vm().SP;
    call_word(e);
    if (vm().unwind || vm().SP < depth + 2) return;   // it left no map
    auto n = uint32_t(popsp());
    Addr map = popsp_A();
    if (!arena_valid(map, n)) {
        address_fault();
        return;
    }
    t.map = map;
    t.n = n;
}

// A range that lies wholly in the map is written there, as char_widths
// would write it, without running the application's code for each of the
// hundreds of ranges; any other runs char_widths.
void tell_range(uint32_t first, uint32_t last, int width, void* telling) {
    if (vm().unwind) return;
    const Telling& t = *static_cast<const Telling*>(telling);
    if (last < t.n) {
        uint32_t n = last - first + 1;
        if (check_addr(t.map + first, n)) std::memset(ptr(t.map + first), width, n);
        return;
    }
    pushsp(int32_t(first));
    pushsp(int32_t(last));
    pushsp(width);
    call_word(t.widths);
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
            Telling t{e, 0, 0};
            take_width_map(t);
            for_each_width_range(tell_range, &t);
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
