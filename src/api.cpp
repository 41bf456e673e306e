// api.cpp - the library API (include/vweaver.h): the engine run inside a
// host program, the outside world through the host's callbacks.
//
// Each handle owns an engine of its own (core/engine.h): its arena,
// dictionary, files, console and keyboard. Every call enters the handle's
// engine on the calling thread for its duration (Entered), so that engines
// can be interleaved, or run on threads of their own. A call runs the outer
// interpreter until the call's own source is used up: the text of
// vw_run_line, or nothing below a script file, read through the engine's
// keyboard reader (vm().KEYBOARD_WA). The end of the engine's program (the
// host's end: the end of a document, an allocation failure) is thrown back
// to the call, as the test sandbox does; the engine throws and catches
// nothing itself, and only destroying the engine comes after that.
#include "vweaver.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "core/engine.h"
#include "core/input.h"
#include "core/machine.h"
#include "core/outer.h"
#include "core/slots.h"
#include "core/where.h"
#include "io/sources.h"
#include "platform/console.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/plain_sink.h"
#include "platform/process.h"
#include "subsystems.h"

namespace {

// The end of the engine's program, thrown from the host's end to the call.
struct EngineEnd {
    int status;
};

// The engine's output for the host: the model rendered as a pipe receives
// it, handed over at every flush, and the model itself for the host to draw.
struct HostSink : FlushingSink {
    vw_Engine* engine;
    PlainSink stream{nullptr};   // drawn from the engine's screen, set when the engine is made

    explicit HostSink(vw_Engine* e) : engine(e) { stream.fd = -1; }
    void on_char(int x, int y, uint32_t ch, bool bold) override { stream.on_char(x, y, ch, bold); }
    void on_glyph(int x, int y, uint32_t ch, int width, bool bold) override {
        stream.on_glyph(x, y, ch, width, bold);
    }
    void on_scroll() override {}
    void on_clear() override {}
    void on_clear_eol(int, int) override {}
    void on_bell() override {}
    void flush() override;
    void restart() override {
        stream.line = 1;
        stream.col = 1;
    }
};

// The outside world of an engine: the host's callbacks, or the quiet
// defaults where it gave none.
struct HostWorld : Host {
    vw_Engine* engine;

    explicit HostWorld(vw_Engine* e) : engine(e) {}
    [[noreturn]] void end(int status) override { throw EngineEnd{status}; }
    ssize_t read_input(void* buf, size_t n) override;
    bool input_is_stdin() const override { return false; }
    int run_child(const char* const argv[]) override;
    bool may_open(const char* path, const char* mode) override;
    void report(const char* line) override;
};

}  // namespace

struct vw_Engine {
    Engine* engine = nullptr;          // the engine this handle owns
    vw_Host host{};
    HostWorld world{this};
    HostSink sink{this};
    std::string keys;                  // fed keys not yet read
    std::string text;                  // vw_run_line's text, read from text_at
    size_t text_at = 0;
    Place place;                       // its name ("text") and line, for reports
    bool finished = false;             // the call's source is used up
    std::atomic<int> interrupted{0};   // vw_interrupt came during the call
    std::atomic<bool> in_call{false};  // a call is under way: vw_interrupt may reach the engine
    std::string output;                // collected for vw_output
    std::string taken;                 // what vw_output handed out last
    std::string message;               // the call's first report
    int reports = 0;                   // reports during the call
    bool running = false;
    bool ended = false;
    int exit_status = 0;
};

namespace {

static_assert(std::atomic<int>::is_always_lock_free, "vw_interrupt stores it from a signal handler");

// Makes e's engine the calling thread's for as long as it lives, and gives
// back the engine that was current before (a host may call one engine from
// inside another's callback).
struct Entered {
    EngineBase* was;
    explicit Entered(vw_Engine* e) : was(current_engine) { engine_enter(e->engine); }
    ~Entered() { current_engine = was; }
    Entered(const Entered&) = delete;
    Entered& operator=(const Entered&) = delete;
};

// The handle whose engine runs on this thread: its host is the handle's world.
vw_Engine& current_handle() { return *static_cast<HostWorld&>(host()).engine; }

void HostSink::flush() {
    if (!stream.out.empty()) {
        if (engine->host.write) engine->host.write(engine->host.ud, stream.out.data(), stream.out.size());
        else engine->output += stream.out;
        stream.out.clear();
    }
    if (engine->host.refresh) engine->host.refresh(engine->host.ud, engine);
}

ssize_t HostWorld::read_input(void* buf, size_t n) {
    vw_Engine& e = *engine;
    if (e.interrupted) {
        errno = EINTR;
        return -1;
    }
    if (e.keys.empty()) {
        if (!e.host.read_keys) return 0;
        long got = e.host.read_keys(e.host.ud, static_cast<char*>(buf), n);
        if (got < 0) {
            errno = EINTR;   // the keyboard flushes, looks at the window and asks again
            return -1;
        }
        return ssize_t(size_t(got) < n ? size_t(got) : n);
    }
    if (n > e.keys.size()) n = e.keys.size();
    std::memcpy(buf, e.keys.data(), n);
    e.keys.erase(0, n);
    return ssize_t(n);
}

int HostWorld::run_child(const char* const argv[]) {
    return engine->host.run_child ? engine->host.run_child(engine->host.ud, argv) : -1;
}

bool HostWorld::may_open(const char* path, const char* mode) {
    return !engine->host.may_open || engine->host.may_open(engine->host.ud, path, mode) != 0;
}

void HostWorld::report(const char* line) {
    if (engine->reports++ == 0) engine->message = line;
    if (engine->host.report) engine->host.report(engine->host.ud, line);
}

// The reader of the source below every file: the lines of vw_run_line's
// text; when they are used up (or the call is interrupted), QUIT stops the
// outer interpreter.
int read_text() {
    vw_Engine& e = current_handle();
    where().reading = &e.place;
    char* line = reinterpret_cast<char*>(ptr(da::TIB));
    vm().tib_len = 0;
    while (vm().tib_len == 0) {
        st(da::IN, 0);
        line[0] = 0;
        if (e.finished || e.interrupted || e.text_at >= e.text.size()) {
            e.finished = true;
            vm().QUIT = 1;
            return 1;
        }
        size_t end = e.text.find('\n', e.text_at);
        if (end == std::string::npos) end = e.text.size();
        size_t n = end - e.text_at;
        if (n > da::TIB_SIZE - 1) n = da::TIB_SIZE - 1;
        std::memcpy(line, e.text.data() + e.text_at, n);
        line[n] = 0;
        e.text_at += n;
        bool ends_line = e.text_at == end;
        if (ends_line && end < e.text.size()) ++e.text_at;
        place_count(e.place, ends_line);
        if (ends_line && n > 0 && line[n - 1] == '\r') line[n - 1] = 0;
        vm().tib_len = int32_t(tabs_to_blanks(da::TIB, da::TIB_SIZE));
    }
    return 1;
}

// Notes that the engine's program ended with status.
void engine_ended(vw_Engine& e, int status) {
    e.ended = true;
    e.exit_status = status;
    if (e.host.end) e.host.end(e.host.ud, status);
}

// Runs the outer interpreter over the call's source, set up by start, with
// the registers of an interpreter at the prompt; returns the call's result.
template <typename Start>
vw_Result run(vw_Engine* e, const char* text, Start start) {
    if (!e || !e->engine) return {VW_ERROR, 0, "not a live engine"};
    if (e->running) return {VW_ERROR, 0, "the engine is running a call already"};
    if (e->ended) return {VW_ENDED, e->exit_status, "the engine's program has ended"};
    e->message.clear();
    e->reports = 0;
    e->text = text;
    e->text_at = 0;
    place_open(e->place, "text", true);
    e->finished = false;
    e->running = true;
    Entered in(e);
    // An interrupt that came after the last call is no longer wanted.
    outer_restart(read_text);
    interrupt_pending = 0;
    kbd_input_resumed();
    e->interrupted = 0;
    e->in_call = true;
    try {
        if (start()) {
            outer();
            if (!e->finished) engine_ended(*e, 0);   // bye
            report_noted();
            if (e->finished && vm().STATE == 1) report_unfinished(e->place, true);
        }
    } catch (const EngineEnd& end) {
        engine_ended(*e, end.status);
    }
    e->in_call = false;
    where().reading = nullptr;
    vm().QUIT = vm().ABORT = 0;
    vm().STATE = 0;
    console_flush();
    e->running = false;
    int status = e->ended ? VW_ENDED : e->interrupted ? VW_INTERRUPTED : e->reports ? VW_ERROR : VW_OK;
    return {status, e->ended ? e->exit_status : 0, e->message.c_str()};
}

// Opens the script at path as the current source; false, with the
// message noted as the call's report, when it cannot be opened.
bool open_script(vw_Engine* e, const char* path) {
    where().reading = nullptr;   // the refusal is the call's message, not a script's report
    if (open_source(path)) return true;
    std::string line = std::string("File open error: ") + path;
    e->world.report(line.c_str());
    return false;
}

}  // namespace

vw_Engine* vw_create(const vw_Host* host, vw_Result* res) {
    vw_Engine* e = new (std::nothrow) vw_Engine;
    install_subsystems();
    if (e) e->engine = engine_new();
    if (!e || !e->engine) {
        delete e;
        if (res) *res = {VW_ERROR, 0, "out of memory"};
        return nullptr;
    }
    if (host) e->host = *host;
    {
        Entered in(e);
        host_set(&e->world);
        e->sink.stream.screen = &console_screen();
        console_attach(&e->sink);
        console_fix_size(SCREEN_COLS, SCREEN_ROWS);
        vm().KEYBOARD_WA = read_text;
        try {
            machine_init();
            vm().started = 1;
            cold();
        } catch (const EngineEnd&) {
            e->ended = true;
        }
        // The cold start's lines are no output of the host's: a blank screen.
        console_reset();
        e->sink.stream.out.clear();
    }
    if (e->ended) {
        vw_destroy(e);
        if (res) *res = {VW_ERROR, 0, "the engine could not start"};
        return nullptr;
    }
    if (res) *res = {VW_OK, 0, ""};
    return e;
}

void vw_destroy(vw_Engine* e) {
    if (!e || !e->engine || e->running) return;
    {
        Entered in(e);
        console_attach(nullptr);
    }
    engine_delete(e->engine);   // closes the files scripts opened, hands the arena back
    e->engine = nullptr;
    delete e;
}

vw_Result vw_run_line(vw_Engine* e, const char* text) {
    return run(e, text ? text : "", [] { return true; });
}

vw_Result vw_run_file(vw_Engine* e, const char* path) {
    if (!path) path = "";
    return run(e, "", [e, path] { return open_script(e, path); });
}

vw_Result vw_show_document(vw_Engine* e, const char* app, const char* document) {
    if (!app) app = "";
    if (!document) document = "";
    return run(e, "", [e, app, document] {
        if (std::strlen(document) >= da::SGML_FILE_SIZE) {
            e->world.report("the document's name is too long");
            return false;
        }
        arena_put_cstr(da::SGML_FILE, document, da::SGML_FILE_SIZE);
        return open_script(e, app);
    });
}

int vw_set_window(vw_Engine* e, int cols, int rows) {
    if (!e || !e->engine || cols < MIN_COLS || cols > MAX_COLS || rows < MIN_ROWS || rows > MAX_ROWS)
        return VW_ERROR;
    Entered in(e);
    console_fix_size(cols, rows);
    return VW_OK;
}

void vw_feed_keys(vw_Engine* e, const char* keys, size_t n) {
    if (e && keys) e->keys.append(keys, n);
}

void vw_interrupt(vw_Engine* e) {
    if (!e || !e->in_call.load()) return;
    e->interrupted = 1;
    // The engine runs on the caller's thread or on another: it is flagged,
    // not entered, and its loop stops at its next test; a key read under way
    // ends as at Ctrl-C.
    interrupt_pending = 1;
    engine_interrupt(*e->engine);
}

const char* vw_output(vw_Engine* e, size_t* n) {
    if (!e) {
        if (n) *n = 0;
        return "";
    }
    e->taken.swap(e->output);
    e->output.clear();
    if (n) *n = e->taken.size();
    return e->taken.c_str();
}

// The handle's screen model (its engine's console).
const Screen& screen_of(vw_Engine* e) {
    Entered in(e);
    return console_screen();
}

void vw_screen_size(vw_Engine* e, int* cols, int* rows) {
    if (!e || !e->engine) return;
    const Screen& s = screen_of(e);
    if (cols) *cols = s.cols;
    if (rows) *rows = s.rows;
}

void vw_screen_cursor(vw_Engine* e, int* col, int* row) {
    if (!e || !e->engine) return;
    const Screen& s = screen_of(e);
    if (col) *col = s.x;
    if (row) *row = s.y;
}

namespace {

// The bytes a UTF-8 terminal shows for cell c: code page 437's glyphs for
// the bytes of legacy text, the characters of UTF-8 text.
void cell_bytes(std::string& out, const Screen& s, const Cell& c) {
    if (c.tail) return;
    glyph_bytes(out, c.ch, c.wide ? 2 : 1, s.utf8, GlyphTarget::Utf8Terminal);
}

}  // namespace

vw_Cell vw_screen_cell(vw_Engine* e, int col, int row) {
    if (!e || !e->engine) return {' ', 1, 0};
    const Screen& s = screen_of(e);
    if (col < 1 || col > s.cols || row < 1 || row > s.rows) return {' ', 1, 0};
    const Cell& c = s.cell(col, row);
    if (c.tail) return {' ', 0, c.bold};
    std::string bytes;
    cell_bytes(bytes, s, c);
    size_t len = 0;
    uint32_t ch = bytes.empty() ? ' ' : utf8_next(bytes.data(), bytes.size(), &len);
    return {ch, c.wide ? 2 : 1, c.bold};
}

size_t vw_screen_text(vw_Engine* e, int row, char* buf, size_t cap) {
    if (!e || !e->engine) {
        if (buf && cap > 0) buf[0] = 0;
        return 0;
    }
    const Screen& s = screen_of(e);
    std::string text;
    if (row >= 1 && row <= s.rows)
        for (int col = 1; col <= s.cols; ++col) cell_bytes(text, s, s.cell(col, row));
    if (buf && cap > 0) {
        size_t n = text.size() < cap - 1 ? text.size() : cap - 1;
        std::memcpy(buf, text.data(), n);
        buf[n] = 0;
    }
    return text.size();
}

const char* vw_version() { return VW_VERSION; }
