// loop.cpp - the viewer loop: each tag token runs the word of its name.
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/app_words.h"
#include "core/dict.h"
#include "core/inner.h"
#include "core/machine.h"
#include "core/routines.h"
#include "core/where.h"
#include "platform/console.h"
#include "platform/files.h"
#include "viewer/viewer.h"

namespace {

// What a viewer run started from a tag word takes over and gives back: the
// outer document, its line, its field cursor and its marks.
struct OuterRun {
    Stream* fd_in;
    bool html;
    Place place;
    uint8_t tib[da::TIB_SIZE];
    int32_t tib_len, in;
    int32_t field, curr_mark, last_mark, direction;
    int32_t file_ptrs[MARK_COUNT];
};

std::unique_ptr<OuterRun> save_outer() {
    auto o = std::make_unique<OuterRun>();
    o->fd_in = V().fd_in;
    o->html = V().html;
    o->place = V().place;
    V().outer_docs[V().depth - 1] = V().fd_in;
    std::memcpy(o->tib, ptr(da::TIB), da::TIB_SIZE);
    o->tib_len = vm().tib_len;
    o->in = ld(da::IN);
    o->field = ld(da::THIS_FIELD);
    o->curr_mark = ld(da::CURR_MARK);
    o->last_mark = V().last_mark;
    o->direction = V().direction;
    std::memcpy(o->file_ptrs, V().file_ptrs, sizeof V().file_ptrs);
    // The inner document starts on a line of its own.
    vm().tib_len = 0;
    st(da::IN, 0);
    return o;
}

void restore_outer(const OuterRun& o) {
    V().fd_in = o.fd_in;
    V().html = o.html;
    V().place = o.place;
    V().outer_docs[V().depth - 1] = nullptr;
    std::memcpy(ptr(da::TIB), o.tib, da::TIB_SIZE);
    vm().tib_len = o.tib_len;
    st(da::IN, o.in);
    st(da::THIS_FIELD, o.field);
    st(da::CURR_MARK, o.curr_mark);
    V().last_mark = o.last_mark;
    V().direction = o.direction;
    std::memcpy(V().file_ptrs, o.file_ptrs, sizeof V().file_ptrs);
}

// A page the front end reads is markup made for this run: positions
// recorded in another document mean nothing in it, so no mark of its own
// is recorded yet and paging is forward (a run started from a tag word
// gives the outer ones back). The counter stays the application's.
void fresh_marks() {
    V().last_mark = 0;
    V().direction = 1;
    std::memset(V().file_ptrs, 0, sizeof V().file_ptrs);
}

}  // namespace

void exec_cmd(const char* cmd) {
    clear_quit();
    name_to_pad(cmd);
    note_word(cmd, unsigned(std::strlen(cmd)));
    if (Addr e = find_app_entry(cmd, int(std::strlen(cmd)))) call_word(e);
    report_noted();
    vm().ABORT = 0;
}

void sviewer() {
    if (engine().checking) return;   // a script being checked shows no document
    if (V().depth >= MAX_DOCUMENTS) {
        out_error("Too many documents open\n");
        return;
    }
    char name[da::SGML_FILE_SIZE];
    arena_get_cstr(da::SGML_FILE, name, sizeof name);
    bool html = wants_html();
    if (vm().QUIT) return;
    Stream* doc = open_document(name, html);
    if (!doc) return;
    std::unique_ptr<OuterRun> outer = V().fd_in ? save_outer() : nullptr;
    if (html) fresh_marks();
    V().fd_in = doc;
    V().html = html;
    ++V().depth;
    app_words_at_viewer_start();
    // Errors while the document is shown name the document and its line.
    Place* script = where().reading;
    place_open(V().place, name, true);
    where().reading = &V().place;
    st(da::THIS_FIELD, int32_t(da::KB_BUFF));
    while (next_token()) {
        exec_cmd(V().token_buf);
        if (vm().QUIT) break;
    }
    clear_quit();
    vm().ABORT = 0;
    where().reading = script;
    stream_close(V().fd_in);
    V().fd_in = nullptr;
    V().html = false;
    --V().depth;
    // A run started from a tag word hands the outer document back. After
    // the outermost run the interpreter reads on in the stopping tag's
    // line, its line feed included.
    if (outer) restore_outer(*outer);
}

void sgml_file() { pushsp_A(da::SGML_FILE); }
