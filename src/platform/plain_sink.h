// plain_sink.h - renders the console model as a forward-only teletype stream.
//
// Used when no terminal is available (pipes, files, CI). The sink remembers
// where its last byte left the stream (line and column, counting scrolled
// lines) and catches up before each character: a later line gets newlines and
// blanks, the same line further right gets blanks, anywhere earlier gets one
// newline and blanks. Cursor moves, clears and intensity write nothing.
// Characters go out as the text has them (glyph_bytes, to a stream): bytes of
// legacy text unchanged, UTF-8 text as UTF-8.
#pragma once
#include <cstdint>
#include <string>

#include "platform/screen.h"

struct PlainSink : ScreenSink {
    const Screen* screen;
    std::string out;       // bytes not yet written
    int fd = 1;            // where they go; -1 keeps them in `out` (tests)
    bool discard = false;  // with fd -1: nothing is kept (a harness's runs)
    int error = 0;         // errno of the first failed write, 0 while all went out
    uint64_t line = 1;     // stream position: absolute line ...
    int col = 1;           // ... and the column the next byte lands in

    explicit PlainSink(const Screen* s) : screen(s) {}
    // ScreenSink: only characters write anything.
    void on_char(int x, int y, uint32_t ch, bool bold) override;
    void on_glyph(int x, int y, uint32_t ch, int width, bool bold) override;
    void on_run(int x, int y, const char* s, size_t n, bool bold) override;
    void on_scroll() override {}
    void on_clear() override {}
    void on_clear_eol(int, int) override {}
    void on_bell() override {}
    /** Brings the stream to the model's cursor (line ends and blanks) without writing a character. */
    void catch_up();
    /** Catches up to column x of absolute line target. */
    void move_to(int x, uint64_t target);
    /** Ends the stream: one newline if the current line is not empty. */
    void finish();
    /** Writes the pending bytes out (unless they are kept for tests); notes a failure in `error`. */
    void write_out();
};
