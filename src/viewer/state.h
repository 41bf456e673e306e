// state.h - the document viewer's state record.
//
// The tokenizer's machine and buffers, the open document, the mark table and
// the last non-empty search entry. It lives as long as the program: the
// viewer, a second viewer run and a cold start all find it as it was left;
// only the engine reset (viewer_reset, added with on_engine_reset) sets it
// up again.
#pragma once
#include <cstdint>

#include "core/parts.h"
#include "core/where.h"
#include "platform/arena.h"

struct Stream;

/** Tokenizer states (there is no state 4). */
enum TokState : int16_t { TS_TEXT = 1, TS_TAG = 2, TS_ATTRIB = 3, TS_ENTITY = 5 };

constexpr uint32_t TOKEN_SIZE = 32, ATTRIB_SIZE = 32, VALUE_SIZE = 80, ENTITY_SIZE = 32;
/** A value of a page read through the HTML front end keeps up to 200 bytes (link targets run long). */
constexpr uint32_t HTML_VALUE_SIZE = 201;
constexpr int32_t MARK_COUNT = 1000;
constexpr uint32_t OLD_STRING_SIZE = 80;
/** Documents shown at once: one, and those that tag words open inside it. */
constexpr int32_t MAX_DOCUMENTS = 16;

struct ViewerState {
    Stream* fd_in = nullptr;          // the document, while sviewer shows it
    bool html = false;                // it was read through the HTML front end
    int32_t depth = 0;                // viewer runs under way (tag words may start one)
    Stream* outer_docs[MAX_DOCUMENTS] = {};   // the documents they took over, by depth
    int16_t state = TS_TEXT;
    char token_buf[TOKEN_SIZE] = {};  // the tag token: "<title>"
    uint32_t token = 0;               // its write cursor
    char attrib_buf[ATTRIB_SIZE] = {};
    uint32_t attrib = 0;
    char attrib_value[HTML_VALUE_SIZE] = {};
    char entity_buf[ENTITY_SIZE] = {};
    Addr field = 0, field_end = 0;    // the field cursor while tokenizing, and its object's end
    Addr field_noted = 0;             // where the text the name index has not been told of starts
    int32_t file_ptrs[MARK_COUNT] = {};
    int32_t last_mark = 0;
    int32_t direction = 1;
    char old_string[OLD_STRING_SIZE] = {};
    Place place;                      // the document shown, for error reports
    int32_t tag_line = 0;             // its line where the tag being read began
    int32_t open_quote_line = 0;      // the line of a quoted value in that tag left open
    ViewerState() = default;
    ViewerState(const ViewerState&) = delete;
    ViewerState& operator=(const ViewerState&) = delete;
    ~ViewerState();   // closes the documents left open
};

/** The current engine's viewer record. */
inline ViewerState& V() { return part<ViewerState>(PART_VIEWER); }
