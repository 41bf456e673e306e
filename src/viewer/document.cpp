// document.cpp - opening the document a viewer run shows.
//
// Whatever it comes from, the viewer reads a seekable stream, so that marks
// and the search can reposition it: a file as it is; a pipe or a terminal
// copied into a memory file first; and, for an application that declares
// its documents HTML, the front end's markup made from the page.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "core/dict.h"
#include "core/inner.h"
#include "core/where.h"
#include "core/machine.h"
#include "platform/console.h"
#include "platform/fdio.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/memfile.h"
#include "platform/process.h"
#include "viewer/viewer.h"

namespace {

// A page that cannot be shown ends the program with status 1: for an
// application reading HTML, a missing page is an error, not an empty run.
[[noreturn]] void page_error(const char* name, const char* reason) {
    console_flush();
    char msg[1024];
    int n = std::snprintf(msg, sizeof msg, "vweaver: cannot open %s: %s\n", name, reason);
    if (n > 0) write_fully(2, msg, size_t(n) < sizeof msg ? size_t(n) : sizeof msg - 1);
    vw_exit(1);
}

// Met while the page is read, once its markup has filled the memory file.
[[noreturn]] void page_too_big(const char* path) { page_error(path, "the page makes more than 256 MiB of markup"); }

Stream* open_page(const char* name) {
    char path[4096];
    if (!find_file(name, path, sizeof path)) page_error(name, std::strerror(ENOENT));
    if (!host().may_open(path, "r"))
        page_error(name, std::strerror(EACCES));
    struct stat st {};
    if (::stat(path, &st) == 0 && S_ISDIR(st.st_mode)) page_error(name, std::strerror(EISDIR));
    errno = 0;
    Stream* s = html_front_end(path, page_too_big);
    if (s) return s;
    page_error(name, std::strerror(errno ? errno : EIO));
}

Stream* open_plain(const char* name) {
    Stream* s = stream_open(name, "r");
    if (!s) {
        char reason[da::SGML_FILE_SIZE + 40];
        std::snprintf(reason, sizeof reason, "Input SGML file not found: %s", name);
        note_error(reason);
        out_printf("%s\n", name);
        out_puts("Input SGML file not found!\n");
        return nullptr;
    }
    if (stream_seekable(s)) return s;
    bool too_big = false;
    s = stream_into_memory(s, MEMFILE_BOUND, &too_big);
    if (!s && !vm().unwind)
        out_error(too_big ? "Document too large to hold in memory (more than 256 MiB): %s\n"
                          : "Document could not be read: %s\n",
                  name);
    return s;
}

}  // namespace

bool wants_html() {
    static const char hook[] = "html_document";
    int16_t flag;
    Addr e = find_entry(hook, int(sizeof hook - 1), &flag);
    if (!e) return false;
    int32_t depth = vm().SP;
    call_word(e);
    vm().ABORT = 0;
    return vm().SP > depth && popsp() != 0;
}

Stream* open_document(const char* name, bool html) {
    return html ? open_page(name) : open_plain(name);
}
