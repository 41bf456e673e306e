// sources.cpp - the source table, the file reader and the start-up script.
#include "io/sources.h"

#include <cctype>
#include <cstring>

#include "core/outer.h"
#include "core/state.h"
#include "platform/console.h"
#include "platform/files.h"

namespace {

constexpr int SOURCE_SLOTS = 2;

struct Sources {
    Stream* FD[SOURCE_SLOTS] = {};
    int (*reader[SOURCE_SLOTS])() = {};
};

Sources src;

}  // namespace

int read_include() {
    vm.file_eof = 0;
    vm.tib_len = 0;
    Stream* s = src.FD[vm.this_file];
    char* line = reinterpret_cast<char*>(ptr(da::TIB));
    while (vm.tib_len == 0) {
        st(da::IN, 0);
        line[0] = 0;
        if (!s || stream_gets(s, line, int(da::TIB_SIZE)) == 0) return 0;
        tabs_to_blanks(da::TIB, da::TIB_SIZE);
        int32_t n = int32_t(std::strlen(line));
        if (n > 0 && line[n - 1] == '\n') line[--n] = 0;
        vm.tib_len = n;
    }
    return 1;
}

void open_source(const char* name) {
    if (vm.INPUT_SOURCE >= SOURCE_SLOTS) {
        // Both slots are taken: refuse rather than lose a source.
        out_puts("Too many files open\n");
        abort_F();
        return;
    }
    vm.this_file = vm.INPUT_SOURCE;
    Stream* s = stream_open(name, "r");
    src.FD[vm.INPUT_SOURCE] = s;
    ++vm.INPUT_SOURCE;
    if (s) {
        vm.READ_WA = read_include;
        src.reader[vm.this_file] = read_include;
    } else {
        out_printf("File open error: %s\n", name);
        --vm.INPUT_SOURCE;
        if (vm.INPUT_SOURCE > 0) vm.this_file = vm.INPUT_SOURCE - 1;
    }
    if (vm.INPUT_SOURCE > 1) {
        out_puts("Too many files open\n");
        abort_F();
    }
    vm.tib_len = 0;
    st(da::IN, 0);
}

void close_include() {
    if (vm.INPUT_SOURCE <= 0) return;
    --vm.INPUT_SOURCE;
    stream_close(src.FD[vm.INPUT_SOURCE]);
    src.FD[vm.INPUT_SOURCE] = nullptr;
    if (vm.INPUT_SOURCE > 0) {
        vm.this_file = vm.INPUT_SOURCE - 1;
        vm.READ_WA = src.reader[vm.this_file];
    } else {
        vm.READ_WA = read_stdin;
    }
    st(da::IN, 1);
    vm.tib_len = 0;
    vm.file_eof = 1;
}

void base_fn(const char* name, char* base, int base_cap, char* ext, int ext_cap) {
    const char* dot = std::strchr(name, '.');
    size_t nb = dot ? size_t(dot - name) : std::strlen(name);
    if (nb > size_t(base_cap - 1)) nb = size_t(base_cap - 1);
    std::memcpy(base, name, nb);
    base[nb] = 0;
    ext[0] = 0;
    if (dot) {
        size_t ne = std::strlen(dot + 1);
        if (ne > size_t(ext_cap - 1)) ne = size_t(ext_cap - 1);
        std::memcpy(ext, dot + 1, ne);
        ext[ne] = 0;
    }
}

void do_autoload() {
    open_source(autoload);
}
