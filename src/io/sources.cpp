// sources.cpp - the source table, the file readers and the start-up script.
#include "io/sources.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

#include "core/input.h"
#include "core/machine.h"
#include "core/outer.h"
#include "core/where.h"
#include "io/io.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"

namespace {
const bool registered = add_part<Sources>(PART_SOURCES);
}  // namespace

namespace {

char* tib_text() { return reinterpret_cast<char*>(ptr(da::TIB)); }

// Only the installed examples folder is looked in (vweaver --installed).
bool installed_only = false;

// Makes name (NAME.app, AUTOLOAD_SIZE bytes) its sealed copy NAME.bin when
// only that exists. False when neither exists; else the file found (in its
// case on disk) goes to found, when given.
bool pick_script(char* name, char* found = nullptr) {
    char here[AUTOLOAD_SIZE];
    if (!found) found = here;
    if (find_file(name, found, AUTOLOAD_SIZE)) return true;
    char base[AUTOLOAD_SIZE], ext[AUTOLOAD_SIZE];
    base_fn(name, base, sizeof base, ext, sizeof ext);
    if (strcasecmp(ext, "app") != 0) return false;
    char sealed[AUTOLOAD_SIZE + 4];
    std::snprintf(sealed, sizeof sealed, "%s.bin", base);
    if (std::strlen(sealed) >= AUTOLOAD_SIZE || !find_file(sealed, found, AUTOLOAD_SIZE))
        return false;
    std::strcpy(name, sealed);
    return true;
}

// Makes script the installed examples folder's copy of the start-up script
// name (NAME.app, or NAME.bin); dir gets the folder. False when there is
// none (script then still names the folder's path, never the current
// folder's file).
bool pick_installed(const char* name, char* script, char* dir, char* found = nullptr) {
    bool there = installed_examples_dir(dir, AUTOLOAD_SIZE);
    int n = std::snprintf(script, AUTOLOAD_SIZE, "%s/%s", dir[0] ? dir : "/nonexistent", name);
    return there && n > 0 && size_t(n) < AUTOLOAD_SIZE && pick_script(script, found);
}

// The start-up script is looked up in the current folder, then (a plain
// name only) in the installed examples folder, where the document named
// after it is then taken from too unless the command line named one. With
// installed_only, the current folder is never looked in.
void choose_startup_script() {
    if (!installed_only && (pick_script(autoload()) || std::strchr(autoload(), '/'))) return;
    char dir[AUTOLOAD_SIZE], script[AUTOLOAD_SIZE];
    bool found = pick_installed(autoload(), script, dir);
    if (!found && !installed_only) return;
    std::strcpy(autoload(), script);
    if (!found || command_line().document_named) return;
    char doc[da::SGML_FILE_SIZE], path[da::SGML_FILE_SIZE];
    arena_get_cstr(da::SGML_FILE, doc, sizeof doc);
    int n = std::snprintf(path, sizeof path, "%s/%s", dir, doc);
    if (doc[0] && n > 0 && size_t(n) < sizeof path)
        arena_put_cstr(da::SGML_FILE, path, da::SGML_FILE_SIZE);
}

bool same_file(const char* a, const char* b) {
    struct stat sa {}, sb {};
    return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

int read_source(bool sealed) {
    sources().file_eof = 0;
    vm().tib_len = 0;
    Stream* s = sources().FD[sources().this_file];
    char* line = tib_text();
    while (vm().tib_len == 0) {
        st(da::IN, 0);
        line[0] = 0;
        // Ctrl-C ends the source as its end would (a file of empty lines,
        // such as /dev/zero, never gives a line back).
        if (vm().unwind || !s || stream_gets(s, line, int(da::TIB_SIZE)) == 0) return 0;
        size_t got = std::strlen(line);
        place_count(sources().place[sources().this_file], got > 0 && line[got - 1] == '\n');
        if (sealed) {
            crypt_string(line);
        } else if (got > 0 && line[got - 1] == '\n') {
            // The line end goes before the tabs are expanded, so that a line
            // cut by the expansion loses only its own characters.
            line[got - 1] = 0;
        }
        int32_t n = int32_t(tabs_to_blanks(da::TIB, da::TIB_SIZE));
        // A sealed line ends with the blank that followed its last item.
        if (sealed && n > 0) line[--n] = 0;
        vm().tib_len = n;
    }
    return 1;
}

int read_include() { return read_source(false); }

void read_file_line() {
    if (vm().READ_WA()) return;
    if (sources().INPUT_SOURCE == 0) end_of_input();
    close_include();
    // tib now holds a one-character line of a zero byte with IN at its start:
    // the parser takes it as a word and stops there, instead of skipping on
    // into the source below and reading a line the sealer would lose.
    char* line = tib_text();
    line[0] = line[1] = 0;
    vm().tib_len = 1;
    st(da::IN, 0);
}

bool open_source(const char* name) {
    if (sources().INPUT_SOURCE >= SOURCE_SLOTS) {
        // Both slots are taken: refuse rather than lose a source.
        out_error("Too many files open\n");
        abort_F();
        return false;
    }
    sources().this_file = sources().INPUT_SOURCE;
    Stream* s = stream_open(name, "r");
    sources().FD[sources().INPUT_SOURCE] = s;
    ++sources().INPUT_SOURCE;
    if (s) {
        vm().READ_WA = read_include;
        sources().reader[sources().this_file] = read_include;
    } else {
        out_error("File open error: %s\n", name);
        --sources().INPUT_SOURCE;
        if (sources().INPUT_SOURCE > 0) sources().this_file = sources().INPUT_SOURCE - 1;
    }
    if (sources().INPUT_SOURCE > 1) {
        out_error("Too many files open\n");
        abort_F();
    }
    if (s) {
        // Reported as the including file's error; the new file is read from here on.
        report_noted();
        place_open(sources().place[sources().this_file], name, true);
        where().reading = &sources().place[sources().this_file];
    }
    vm().tib_len = 0;
    st(da::IN, 0);
    return s != nullptr;
}

void set_source_reader(int (*reader)()) {
    if (sources().INPUT_SOURCE <= 0) return;
    vm().READ_WA = reader;
    sources().reader[sources().this_file] = reader;
    // A sealed script keeps no line numbers of the script it was sealed from.
    sources().place[sources().this_file].counted = reader == read_include;
}

bool close_include() {
    if (sources().INPUT_SOURCE <= 0) return false;
    --sources().INPUT_SOURCE;
    stream_close(sources().FD[sources().INPUT_SOURCE]);
    sources().FD[sources().INPUT_SOURCE] = nullptr;
    if (sources().INPUT_SOURCE > 0) {
        sources().this_file = sources().INPUT_SOURCE - 1;
        vm().READ_WA = sources().reader[sources().this_file];
        where().reading = &sources().place[sources().this_file];
    } else {
        vm().READ_WA = keyboard_reader();
        where().reading = nullptr;
    }
    st(da::IN, 1);
    vm().tib_len = 0;
    sources().file_eof = 1;
    return true;
}

void forget_sources() {
    for (Stream*& s : sources().FD) {
        stream_close(s);
        s = nullptr;
    }
    sources().INPUT_SOURCE = 0;
    where().reading = nullptr;
}

Sources::~Sources() {
    for (Stream* s : FD) stream_close(s);
}

void base_fn(const char* name, char* base, int base_cap, char* ext, int ext_cap) {
    const char* slash = std::strrchr(name, '/');
    const char* dot = std::strchr(slash ? slash + 1 : name, '.');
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

int startup_lookup(const char* name, bool only_installed) {
    installed_only = only_installed;
    char script[AUTOLOAD_SIZE];
    int n = std::snprintf(script, sizeof script, "%s.app", name);
    if (n < 0 || size_t(n) >= sizeof script) return -1;   // refused later as too long
    char dir[AUTOLOAD_SIZE], installed[AUTOLOAD_SIZE], found[AUTOLOAD_SIZE];
    if (only_installed) {
        if (std::strchr(name, '/')) {
            std::fprintf(stderr, "vweaver: --installed takes the name of an installed "
                                 "application, not a path: %s\n", name);
            return 2;
        }
        if (!pick_installed(script, installed, dir)) {
            std::fprintf(stderr, "vweaver: no installed application %s in %s\n", name,
                         dir[0] ? dir : "(no installed examples folder)");
            return 1;
        }
        return -1;
    }
    char here[AUTOLOAD_SIZE], there[AUTOLOAD_SIZE];
    std::strcpy(here, script);
    if (std::strchr(name, '/') || !pick_script(here, found) ||
        !pick_installed(script, installed, dir, there) || same_file(found, there))
        return -1;
    std::fprintf(stderr,
                 "vweaver: warning: %s in the current folder is run, not the installed "
                 "application %s;\n"
                 "vweaver: 'vweaver --installed %s' runs the installed one\n",
                 found, name, name);
    return -1;
}

void do_autoload() {
    choose_startup_script();
    char base[AUTOLOAD_SIZE], ext[AUTOLOAD_SIZE];
    base_fn(autoload(), base, sizeof base, ext, sizeof ext);
    if (!open_source(autoload())) return;
    // The name on disk keeps its case; only this test ignores it.
    if (strcasecmp(ext, "BIN") == 0) set_source_reader(read_binary);
}
