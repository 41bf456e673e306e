// vt.h - a small terminal screen for the tests: applies the bytes the
// terminal sink writes (printable UTF-8, line feed, carriage return,
// backspace, cursor position, erase in line and display, the scroll
// region, save and restore) and reads its rows back as they would show.
#pragma once
#include <string>
#include <vector>

class VtScreen {
public:
    VtScreen(int cols, int rows);
    /** Applies bytes written to the terminal. */
    void feed(const std::string& bytes);
    /** A new window size: what fits is kept, as a terminal does. */
    void resize(int cols, int rows);
    /** Row r (from 1) as UTF-8, trailing blanks cut. */
    std::string row(int r) const;
    /** Columns row r takes, trailing blanks cut. */
    int row_width(int r) const;
    int cols() const { return cols_; }
    int rows() const { return rows_; }

private:
    int cols_, rows_;
    std::vector<std::vector<std::string>> cells_;   // "" for the second half of a wide character
    int x_ = 1, y_ = 1, top_ = 1, bottom_ = 0;
    bool wrap_ = false;                              // a character went into the last column
    int saved_x_ = 1, saved_y_ = 1;
    std::string pending_;                            // an unfinished sequence

    void put(const std::string& ch, int width);
    void line_feed();
    void csi(const std::string& params, char final);
};
