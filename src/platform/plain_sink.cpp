// plain_sink.cpp - teletype rendering of the console model.
#include "platform/plain_sink.h"

void PlainSink::on_char(int x, int y, uint8_t c, bool) {
    uint64_t target = screen->scrolled + uint64_t(y);
    if (target > line) {
        out.append(size_t(target - line), '\n');
        col = 1;
    } else if (target < line || x < col) {
        out.push_back('\n');
        col = 1;
    }
    if (x > col) out.append(size_t(x - col), ' ');
    out.push_back(char(c));
    line = target;
    col = x + 1;
}

void PlainSink::finish() {
    if (col > 1) out.push_back('\n');
    col = 1;
    ++line;
}
