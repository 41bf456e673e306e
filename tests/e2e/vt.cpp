// vt.cpp - the tests' terminal screen; see vt.h.
#include "e2e/vt.h"

#include <algorithm>
#include <cstdlib>

#include "platform/glyph.h"

// Keeps a grid of cells, one UTF-8 string per column, which feed fills from the bytes a program
// wrote, with the cursor x_, y_ counted from 1. feed splits those bytes into ESC 7 and ESC 8 save
// and restore, escape sequences handed to csi, control characters, and printable characters handed
// to put; an unfinished sequence waits in pending_ for the next feed. put and line_feed share the
// wrap_ flag and the scroll region top_ to bottom_, which resize sets back to the whole window.
// row and row_width read a row back without its trailing blanks.
VtScreen::VtScreen(int cols, int rows) : cols_(cols), rows_(rows), bottom_(rows) {
    cells_.assign(size_t(rows), std::vector<std::string>(size_t(cols), " "));
}

void VtScreen::resize(int cols, int rows) {
    // Only the top-left part both sizes share is copied: going from 132 x 43 to 60 x 20 keeps
    // columns 1 to 60 of rows 1 to 20.
    std::vector<std::vector<std::string>> grown(size_t(rows), std::vector<std::string>(size_t(cols), " "));
    for (int r = 0; r < rows && r < rows_; ++r)
        for (int c = 0; c < cols && c < cols_; ++c) grown[size_t(r)][size_t(c)] = cells_[size_t(r)][size_t(c)];
    cells_.swap(grown);
    cols_ = cols;
    rows_ = rows;
    top_ = 1;
    bottom_ = rows;
    if (x_ > cols_) x_ = cols_;
    if (y_ > rows_) y_ = rows_;
    wrap_ = false;
}

void VtScreen::line_feed() {
    // Only a line feed on the region's bottom row scrolls, and only the rows from top_ to bottom_
    // move; elsewhere the cursor goes down and stops at the last row.
    if (y_ != bottom_) {
        if (y_ < rows_) ++y_;
        return;
    }
    cells_.erase(cells_.begin() + (top_ - 1));
    cells_.insert(cells_.begin() + (bottom_ - 1), std::vector<std::string>(size_t(cols_), " "));
}

void VtScreen::put(const std::string& ch, int width) {
    if (width == 0) return;   // a combining mark: kept with nothing here
    // A character put in the last column leaves the cursor there, and only the next one wraps; a
    // wide character with one column left wraps first.
    if (wrap_ || x_ + width - 1 > cols_) {
        x_ = 1;
        line_feed();
        wrap_ = false;
    }
    auto& row = cells_[size_t(y_ - 1)];
    row[size_t(x_ - 1)] = ch;
    // The second half holds "", so row() joins the wide character only once.
    if (width == 2) row[size_t(x_)] = "";
    x_ += width;
    if (x_ > cols_) {
        x_ = cols_;
        wrap_ = true;
    }
}

void VtScreen::csi(const std::string& params, char final) {
    std::vector<int> n;
    // Using <= gives empty parameters one value, 0, so n[0] always exists; "1;5" gives {1, 5}, and
    // arg takes 0 as the default.
    for (size_t at = 0; at <= params.size();) {
        size_t end = params.find(';', at);
        if (end == std::string::npos) end = params.size();
        n.push_back(std::atoi(params.substr(at, end - at).c_str()));
        at = end + 1;
    }
    auto arg = [&](size_t i, int def) { return i < n.size() && n[i] > 0 ? n[i] : def; };
    wrap_ = false;
    switch (final) {
    case 'H':
    case 'f':
        y_ = std::min(arg(0, 1), rows_);
        x_ = std::min(arg(1, 1), cols_);
        break;
    case 'K': {
        auto& row = cells_[size_t(y_ - 1)];
        // 0 erases from the cursor to the end, 1 from the start to the cursor, 2 the whole row.
        int from = n[0] == 2 || n[0] == 1 ? 1 : x_;
        int to = n[0] == 1 ? x_ : cols_;
        for (int c = from; c <= to; ++c) row[size_t(c - 1)] = " ";
        break;
    }
    case 'J':
        if (n[0] == 2)
            for (auto& row : cells_) row.assign(size_t(cols_), " ");
        break;
    case 'r':
        top_ = arg(0, 1);
        bottom_ = std::min(arg(1, rows_), rows_);
        // Setting the region also moves the cursor home.
        x_ = y_ = 1;
        break;
    default:   // attributes, modes, reports: nothing to show
        break;
    }
}

void VtScreen::feed(const std::string& bytes) {
    std::string in = pending_ + bytes;
    pending_.clear();
    for (size_t i = 0; i < in.size();) {
        unsigned char c = uint8_t(in[i]);
        if (c == 0x1b) {
            if (i + 1 >= in.size()) {
                pending_ = in.substr(i);
                return;
            }
            if (in[i + 1] == '7' || in[i + 1] == '8') {
                if (in[i + 1] == '7') {
                    saved_x_ = x_;
                    saved_y_ = y_;
                } else {
                    x_ = saved_x_;
                    y_ = saved_y_;
                }
                i += 2;
                continue;
            }
            size_t end = i + 2;
            while (end < in.size() && !(in[end] >= '@' && in[end] <= '~')) ++end;
            if (end >= in.size()) {
                pending_ = in.substr(i);
                return;
            }
            std::string params = in.substr(i + 2, end - i - 2);
            if (!params.empty() && params[0] == '?') params = "";
            csi(params, in[end]);
            i = end + 1;
            continue;
        }
        if (c == '\r') {
            x_ = 1;
            wrap_ = false;
        } else if (c == '\n') {
            line_feed();
            wrap_ = false;
        } else if (c == '\b') {
            if (x_ > 1) --x_;
            wrap_ = false;
        } else if (c >= 32) {
            size_t len = 1;
            uint32_t cp = c < 0x80 ? c : utf8_next(in.data() + i, in.size() - i, &len);
            // A multi-byte character cut off at the end of this read decodes as the replacement
            // character, so it waits instead of being drawn.
            if (c >= 0x80 && i + len >= in.size() && len < 4 && cp == REPLACEMENT_CHAR) {
                pending_ = in.substr(i);   // the rest of the sequence comes with the next read
                return;
            }
            put(in.substr(i, len), char_columns(cp));
            i += len;
            continue;
        }
        ++i;
    }
}

std::string VtScreen::row(int r) const {
    std::string s;
    for (const auto& cell : cells_[size_t(r - 1)]) s += cell;
    // On an all-blank row npos + 1 is 0, which gives "".
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

int VtScreen::row_width(int r) const {
    std::string s = row(r);
    return int(text_columns(s.data(), s.size()));
}
