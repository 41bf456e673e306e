// Tests of the tokenizer run directly on document files: the tokens it
// reports, the states it passes, the line pieces it reads.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/dict_index.h"
#include "core/start.h"
#include "core/machine.h"
#include "platform/console.h"
#include "platform/files.h"
#include "unit/support.h"
#include "viewer/viewer.h"

namespace {

class Tokens : public MachineTest {
protected:
    TempDir dir;
    void TearDown() override {
        if (V().fd_in) stream_close(V().fd_in);
        V().fd_in = nullptr;
    }
    // Opens doc as the document, the field at kb_buff, the line used up.
    void open_doc(const std::string& doc) {
        dir.write("doc.sgm", doc);
        V().fd_in = stream_open(dir.at("doc.sgm").c_str(), "r");
        st(da::THIS_FIELD, int32_t(da::KB_BUFF));
        vm().tib_len = 0;
        st(da::IN, 0);
    }
    std::string tib_line() { return std::string(reinterpret_cast<char*>(ptr(da::TIB)), size_t(vm().tib_len)); }
};

TEST_F(Tokens, ReportsEachTagAndIsBackInTextAfterIt) {
    open_doc("<a>x</a>  <img src=\"1\"\n alt=\"2\" ><b\n>y&zz;<END>\n");
    std::vector<std::string> tokens;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(next_token());
        tokens.push_back(V().token_buf);
        EXPECT_EQ(V().state, TS_TEXT);
    }
    EXPECT_EQ(tokens, (std::vector<std::string>{"<a>", "</a>", "<img>", "<b>", "<END>"}));
    // Each text closed at its tag, behind the last one: "", "x", "", "", "y&zz;".
    EXPECT_STREQ(reinterpret_cast<char*>(ptr(da::KB_BUFF + 2)), "x\n");
    EXPECT_STREQ(reinterpret_cast<char*>(ptr(da::KB_BUFF + 9)), "y&zz;\n");
    EXPECT_STREQ(V().attrib_value, "2") << "the last value read stays";
}

TEST_F(Tokens, LinesArriveInPiecesOf255WithTabsExpanded) {
    std::string long_line = std::string(300, 'x') + "\n";
    std::string tabbed = std::string(253, 'y') + "\tz\n";
    open_doc(long_line + tabbed);
    ASSERT_TRUE(X_read_next_line());
    EXPECT_EQ(tib_line(), std::string(255, 'x'));
    ASSERT_TRUE(X_read_next_line());
    EXPECT_EQ(tib_line(), std::string(45, 'x') + "\n");
    ASSERT_TRUE(X_read_next_line());
    EXPECT_EQ(tib_line(), std::string(253, 'y')) << "a tab that does not fit starts the next piece";
    ASSERT_TRUE(X_read_next_line());
    EXPECT_EQ(tib_line(), "    z\n");
}

TEST_F(Tokens, TabsInsideAPieceAndALastLineWithoutItsLineFeed) {
    open_doc("\ta\t\tb\t\n<c>\tend");
    ASSERT_TRUE(X_read_next_line());
    EXPECT_EQ(tib_line(), "    a        b    \n");
    ASSERT_TRUE(X_read_next_line());
    EXPECT_EQ(tib_line(), "<c>    end");
}

TEST_F(Tokens, AZeroByteEndsALineAndALineStartingWithOneIsSkipped) {
    open_doc(std::string("ab\0cd\n\0skipped\nnext\n", 20));
    ASSERT_TRUE(X_read_next_line());
    EXPECT_EQ(tib_line(), "ab");
    ASSERT_TRUE(X_read_next_line());
    EXPECT_EQ(tib_line(), "next\n");
}

TEST_F(Tokens, TextWrittenIntoANameIsSeenByTheNextLookup) {
    // x's name record lies in a data block, its text where the field writes:
    // the name becomes whatever the document's text is, and the dictionary's
    // index finds what the walk of the chain finds.
    interpret(": x 9 ; 40 string rec");
    Addr x = entry_of("x");
    interpret("rec 8 + 3 over c! rec 20 + swap 6 + ! rec 8 + ' x 8 + ! rec 20 +");
    Addr text = Addr(popsp());
    open_doc("abc<t>dup<t>\n");
    st(da::THIS_FIELD, int32_t(text));
    EXPECT_EQ(index_find("abc", 3), 0u);
    ASSERT_TRUE(next_token());
    EXPECT_EQ(walk_find("abc", 3), x);
    EXPECT_EQ(index_find("abc", 3), x);
    st(da::THIS_FIELD, int32_t(text));
    ASSERT_TRUE(next_token());
    EXPECT_EQ(walk_find("dup", 3), x) << "x is the newest dup now";
    EXPECT_EQ(index_find("dup", 3), x);
    EXPECT_EQ(index_find("abc", 3), 0u);
}

TEST_F(Tokens, NoDocumentNoLine) {
    EXPECT_FALSE(X_read_next_line());
    out_putc('|');   // brings out the line end the plain rendering holds back
    EXPECT_EQ(take_output(), "No document is open\n|");
    EXPECT_FALSE(next_token());
}

TEST_F(Tokens, TheEngineResetClosesTheDocumentAndStartsTheViewerAfresh) {
    open_doc("<img src=\"v\"><p>text\n");
    ASSERT_TRUE(next_token());
    ASSERT_TRUE(next_token());
    V().state = TS_ATTRIB;   // as an interrupt inside a tag leaves it
    V().last_mark = 7;
    V().direction = 0;
    std::strcpy(V().old_string, "old");
    std::strcpy(search_string(), "old");
    engine_reset();
    EXPECT_EQ(V().fd_in, nullptr);
    EXPECT_EQ(V().state, TS_TEXT);
    EXPECT_STREQ(V().attrib_value, "");
    EXPECT_EQ(V().last_mark, 0);
    EXPECT_EQ(V().direction, 1);
    EXPECT_STREQ(V().old_string, "");
    EXPECT_STREQ(search_string(), "");
}

}  // namespace
