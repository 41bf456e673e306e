// Tests of the HTML front end: the markup it makes of broken real-world
// HTML, its charsets and compressed pages, and that the tokenizer reads that
// markup back as meant (empty values, references and values on long lines).
// Also the memory files that hold documents which cannot be repositioned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include <unistd.h>
#include <zlib.h>

#include "core/machine.h"
#include "platform/files.h"
#include "platform/memfile.h"
#include "unit/support.h"
#include "viewer/viewer.h"

namespace {

// Reads bytes one at a time until EOF, then closes the stream, so the caller must not touch s
// afterwards.
std::string read_all(Stream* s) {
    std::string out;
    for (int c; (c = stream_getc(s)) != EOF;) out += char(c);
    stream_close(s);
    return out;
}

// The markup the front end makes of page.
std::string markup(const std::string& page, const std::string& name = "page.html") {
    // Each call gets a fresh temporary folder and writes the page under the given name. A null
    // stream from the front end comes back as "(no stream)", so a failed open shows up as an
    // unequal string rather than a crash.
    TempDir dir;
    dir.write(name, page);
    Stream* s = html_front_end(dir.at(name).c_str());
    return s ? read_all(s) : "(no stream)";
}

// What the front end writes between <body> and </body>.
std::string body(const std::string& page) {
    // The page is prefixed with <body> so its content lands inside a body element, and the slice
    // runs from the first <body> to the last </body>. For "<html><body>x</body>\n</html>\n", from
    // is 6 and to is 13, giving substr(12, 1) = "x". If either tag is missing or out of order, the
    // whole markup is returned so the mismatch is visible.
    std::string m = markup("<body>" + page);
    size_t from = m.find("<body>"), to = m.rfind("</body>");
    if (from == std::string::npos || to == std::string::npos || to < from) return m;
    return m.substr(from + 6, to - from - 6);
}

// One case: a raw page and the exact text expected between <body> and </body>.
struct Snippet {
    const char* name;
    const char* page;
    const char* markup;
};

// Real pages' faults, each with the markup the tokenizer then reads as meant.
const Snippet snippets[] = {
    {"single_quoted_value", "<p>One <a href='x.html'>two</a> three four.</p>",
     "<p>One <a href=\"x.html\">two</a> three four.</p>\n"},
    {"unquoted_values", "<p align=center>Hello <a href=foo.html>link</a> world</p>",
     "<p align=\"center\">Hello <a href=\"foo.html\">link</a> world</p>\n"},
    {"blanks_around_equals_and_upper_case", "<A HREF = \"x.html\" >y</A>",
     "<a href=\"x.html\">y</a>"},
    {"quotes_and_ampersands_in_values", "<a title='say \"hi\" &amp; go&#9;now'>x</a>",
     "<a title=\"say &quot;hi&quot; &amp; go now\">x</a>"},
    {"bare_less_than", "<p>if a < b then c > d; more</p>", "<p>if a &lt; b then c > d; more</p>\n"},
    {"bare_ampersand_in_pre", "<pre>cmd &</pre>after", "<pre>cmd &amp;</pre>\nafter"},
    {"script_and_style_dropped", "<script>if (a<b) x(\"</p>\")</script><style>p{}</style>rest",
     "<script></script><style></style>rest"},
    {"comment_doctype_and_pi_dropped", "<!-- <p>old text</p> --><?php x ?>new", "new"},
    {"numeric_references", "&#187; &#64; &#x41; &#xe9;", "\xc2\xbb @ A \xc3\xa9"},
    {"named_references_of_html4_and_html5", "&iuml; &hellip; &check; &NotEqualTilde;",
     "\xc3\xaf \xe2\x80\xa6 \xe2\x9c\x93 \xe2\x89\x82\xcc\xb8"},
    {"longest_named_reference", "&CounterClockwiseContourIntegral;", "\xe2\x88\xb3"},
    {"legacy_reference_without_semicolon", "&copy 2024 &amp more", "\xc2\xa9 2024 &amp; more"},
    {"unknown_references_stay_as_text", "&foo; AT&T x&;y", "&amp;foo; AT&amp;T x&amp;;y"},
    {"escaped_reference_stays_escaped", "&amp;check; &amp;lt;", "&amp;check; &amp;lt;"},
    {"control_characters_dropped", "a\x01" "b\x1b[2Jc\x7f" "d\xc2\x9d" "e&#7;f", "ab[2Jcdef"},
    {"c1_codes_as_windows_1252", "&#x80;\xc2\x93q&#x94;\xc2\x81&#x9b;",
     "\xe2\x82\xac\xe2\x80\x9cq\xe2\x80\x9d\xe2\x80\xba"},
    {"implied_end_tags", "<ul><li>one<li>two</ul><p>a<p>b",
     "<ul><li>one</li>\n<li>two</li>\n</ul>\n<p>a</p>\n<p>b</p>\n"},
    {"void_elements_get_no_end_tag", "a<br>b<img src=i.png alt=I>c<hr>",
     "a<br>b<img src=\"i.png\" alt=\"I\">c<hr>"},
    {"white_space_runs_become_one", "a  \t b\n\n  c <b> d </b>", "a b\nc <b> d </b>"},
    {"pre_keeps_space_drops_first_line_end_expands_tabs", "<pre>\n\tx\ty\n  <b>z</b>\n</pre>",
     "<pre>        x       y\n  <b>z</b>\n</pre>\n"},
};

class Markup : public ::testing::TestWithParam<Snippet> {};

// Only the body slice is compared, so the html wrapper and head that the front end adds play no
// part here.
TEST_P(Markup, OfBrokenHtml) { EXPECT_EQ(body(GetParam().page), GetParam().markup); }

// The parameter's name becomes the test's suffix, so each snippet name must be a valid test name
// (letters, digits, underscores).
struct SnippetName {
    std::string operator()(const ::testing::TestParamInfo<Snippet>& i) const { return i.param.name; }
};
INSTANTIATE_TEST_SUITE_P(Html, Markup, ::testing::ValuesIn(snippets), SnippetName());

// An empty page gets no body at all. Content after </html> is moved inside before the one closing
// tag, and a trailing comment is dropped.
TEST(HtmlFrontEnd, EveryPageEndsWithHtmlEndTagAndNothingAfterIt) {
    EXPECT_EQ(markup(""), "<html></html>\n");
    EXPECT_EQ(markup("<p>last words"), "<html><body><p>last words</p>\n</body>\n</html>\n");
    EXPECT_EQ(markup("<html><body>x</body></html><p>after</p><!-- c -->"),
              "<html><body>x</body>\n<p>after</p>\n</html>\n");
}

TEST(HtmlFrontEnd, ConvertsTheDeclaredOrSniffedCharsetToUtf8) {
    // A declared charset is converted, yet the meta tag itself stays in the markup with its value
    // quoted.
    EXPECT_EQ(body("<meta charset=iso-8859-1>caf\xe9"), "<meta charset=\"iso-8859-1\">caf\xc3\xa9");
    // Only the converted text is searched for, because how the long meta tag is rendered is not
    // fixed here. 0x93 and 0x94 are the windows-1252 curly quotes.
    EXPECT_NE(body("<meta http-equiv=Content-Type content=\"text/html; charset=windows-1252\">"
                   "\x93q\x94")
                  .find(">\xe2\x80\x9cq\xe2\x80\x9d"),
              std::string::npos);
    EXPECT_EQ(body("caf\xc3\xa9 na\xc3\xafve"), "caf\xc3\xa9 na\xc3\xafve") << "UTF-8 undeclared";
    // Without a declaration, bytes that are not valid UTF-8 are taken as Latin-1, so 0xE9 becomes
    // the two bytes C3 A9.
    EXPECT_EQ(body("caf\xe9"), "caf\xc3\xa9") << "not UTF-8, undeclared: Latin-1";
}

// The page is written gzip-compressed with zlib under a .gz name. It must yield the same markup as
// the plain page, so decompression is invisible downstream.
TEST(HtmlFrontEnd, ReadsGzipCompressedPages) {
    TempDir dir;
    std::string page = "<title>Packed</title><p>one &amp; two";
    gzFile gz = gzopen(dir.at("page.html.gz").c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    gzwrite(gz, page.data(), unsigned(page.size()));
    gzclose(gz);
    Stream* s = html_front_end(dir.at("page.html.gz").c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(read_all(s), markup(page));
}

TEST(HtmlFrontEnd, LinesStayWithinOnePieceOfTheTokenizer) {
    std::string words;
    // Every seventh word (i % 7 == 0) is followed by "&amp;" instead of a blank, which puts
    // references at many different offsets along the lines.
    for (int i = 0; i < 400; ++i) words += "word" + std::to_string(i) + (i % 7 ? " " : "&amp;");
    std::string blankless = "<pre>" + std::string(600, 'x') + "&lt;" + std::string(600, 'y') + "</pre>";
    std::string m = markup("<p>" + words + "</p>" + blankless);
    size_t start = 0, longest = 0;
    // Only lines before the <pre> are measured. The pre text has no blanks to break at and is
    // checked by the second loop instead.
    for (size_t nl; (nl = m.find('\n', start)) < m.find("<pre>"); start = nl + 1)
        longest = std::max(longest, nl - start);
    // The 24 bytes of slack cover the word that crosses the 200-byte mark plus a reference joined
    // to it.
    EXPECT_LE(longest, 200u + 24) << "text is broken at the first blank past 200 bytes";
    // No reference crosses a multiple of 255 within its line.
    start = 0;
    // For each line, every '&' and its ';' must fall in the same 255-byte piece counted from the
    // line start. For example, an '&' at offset 250 needs its ';' at offset 254 or less.
    for (size_t nl; (nl = m.find('\n', start)) != std::string::npos; start = nl + 1)
        for (size_t a = m.find('&', start); a < nl; a = m.find('&', a + 1))
            EXPECT_EQ((a - start) / 255, (m.find(';', a) - start) / 255) << m.substr(a, 8);
}

// Text between two tags never outgrows an application's text buffer: a
// long run is parted by <wbr> at a line start, or mid-word when a word is
// longer than the limit; nothing is lost on the way.
TEST(HtmlFrontEnd, LongTextIsPartedByWbrBetweenLines) {
    // The paragraph text and the pre text each far exceed one run. The 60000-byte word has no
    // blank at all, so it can only be parted mid-word.
    std::string para, pre, word(60000, 'w');
    for (int i = 0; i < 12000; ++i) para += "word" + std::to_string(i) + " ";
    for (int i = 0; i < 6000; ++i) pre += "  line " + std::to_string(i) + " &amp; x\n";
    std::string m = body("<p>" + para + "</p><pre>" + pre + "</pre><p>" + word + "</p>");
    size_t longest = 0, mid_line = 0, last = 0;
    // The distance between consecutive '<' is the longest run of text between two tags.
    for (size_t at = m.find('<'); at != std::string::npos; last = at, at = m.find('<', at + 1)) {
        longest = std::max(longest, at - last);
        if (m.compare(at, 5, "<wbr>") == 0 && m[at - 1] != '\n') ++mid_line;
    }
    EXPECT_LE(longest, 24576u + 8);
    // 60000 bytes in runs of at most 24576 needs three parts, hence exactly two <wbr> that do not
    // follow a line end.
    EXPECT_EQ(mid_line, 2u) << "only the word longer than a run is parted within a line";
    // With every <wbr> removed and the line ends inserted into the first paragraph turned back
    // into blanks, the text must equal the input, so nothing was lost or reordered. The pre keeps
    // its own line ends, so only text up to the first </p> is changed.
    for (size_t w; (w = m.find("<wbr>")) != std::string::npos;) m.erase(w, 5);
    std::replace(m.begin(), m.begin() + long(m.find("</p>")), '\n', ' ');
    EXPECT_EQ(m, "<p>" + para + "</p>\n<pre>" + pre + "</pre>\n<p>" + word + "</p>\n");
}

// A page of megabytes is converted while it is read, a lead at a time: the
// markup comes out whole and in order across the producer's waits.
TEST(HtmlFrontEnd, ALongPageReadWhileItIsConvertedLosesNothing) {
    // Each paragraph is expected back verbatim plus the line end the front end writes after </p>,
    // in the same order for all 150000.
    std::string page, want;
    for (int i = 0; i < 150000; ++i) {
        std::string p = "<p>paragraph " + std::to_string(i) + " &amp; more</p>";
        page += p;
        want += p + "\n";
    }
    EXPECT_EQ(body(page), want);
}

// The markup read back by the tokenizer, as an application receives it.
class MarkupRead : public MachineTest {
protected:
    TempDir dir;
    // Closes the document stream and clears the HTML flag that open_page set, so no document is
    // left attached to the input.
    void TearDown() override {
        if (V().fd_in) stream_close(V().fd_in);
        V().fd_in = nullptr;
        V().html = false;
    }
    // Opens page through the front end, the field at kb_buff, the line used up.
    void open_page(const std::string& page) {
        dir.write("page.html", page);
        V().fd_in = html_front_end(dir.at("page.html").c_str());
        ASSERT_NE(V().fd_in, nullptr);
        V().html = true;
        st(da::THIS_FIELD, int32_t(da::KB_BUFF));
        vm().tib_len = 0;
        st(da::IN, 0);
    }
    // The text in the buffer of a string entry (read without the
    // interpreter, whose line is the document's).
    std::string value(const char* entry) { return reinterpret_cast<char*>(ptr(Addr(ld(entry_of(entry) + PFA)))); }
};

TEST_F(MarkupRead, EmptyAndPresentValuesArriveAsWrittenEvenInLongTags) {
    // Each string entry is named element.attribute and receives that attribute's value when its
    // tag is read.
    interpret(": attrib_not_found drop ;  100 string a.href  300 string a.title "
              "100 string input.checked  100 string input.value  100 string input.name");
    std::string attrs;
    // Thirty 70-byte attributes make the <input> tag well over two thousand bytes long, so the
    // values that follow sit far into a long tag.
    for (int i = 0; i < 30; ++i) attrs += " data-x" + std::to_string(i) + "=\"" + std::string(70, 'v') + "\"";
    open_page("<body><a href=\"\" title=\"T\">x</a><input" + attrs +
              " checked name=\"n\" value=\"\">" + "<a title=\"" + std::string(190, 'w') +
              "&quot;" + std::string(90, 'w') + "\" href=\"#f\">y</a>");
    // Blanks are written into the first three bytes of both buffers first, so an empty value must
    // really be stored as empty, not just left over from before.
    interpret("a.href 3 32 fill  input.value 3 32 fill");
    std::vector<std::string> tokens;
    while (next_token() && std::string(V().token_buf) != "</html>") {
        tokens.push_back(V().token_buf);
        // The size check limits this to the first <a>; the second one carries different values.
        if (tokens.back() == "<a>" && tokens.size() < 5) {
            EXPECT_EQ(value("a.href"), "");
            EXPECT_EQ(value("a.title"), "T");
        }
        if (tokens.back() == "<input>") {
            EXPECT_EQ(value("input.checked"), "");
            EXPECT_EQ(value("input.name"), "n");
            EXPECT_EQ(value("input.value"), "");
        }
    }
    EXPECT_EQ(value("a.href"), "#f");
    // 190 bytes, the six bytes of the reference kept as written, then 4 bytes make the 200-byte
    // cut.
    EXPECT_EQ(value("a.title"), std::string(190, 'w') + "&quot;" + std::string(4, 'w'))
        << "cut to the 200 bytes the tokenizer keeps of a page's value";
    EXPECT_EQ(take_output(), "") << "every attribute found its entry";
}

TEST_F(MarkupRead, ReferencesOnLongLinesRunTheirWords) {
    // References in the page run as words, and <pre> reads the text that follows into the text
    // buffer.
    interpret(": &lt; \" <\" ;  : &amp; \" &\" ;  1000 string text  : <pre> text read_into ;");
    std::string line;
    // 200 copies of "a<1&" make an 800-byte line whose '<' and '&' the front end escapes, so
    // references fall at many offsets along one long line.
    for (int i = 0; i < 200; ++i) line += "a<1&";
    open_page("<pre>" + line + "</pre>");
    while (next_token() && std::string(V().token_buf) != "</pre>") exec_cmd(V().token_buf);
    std::string got = value("text");
    // Line ends are removed before comparing, because the long line may be broken on its way
    // through.
    got.erase(std::remove(got.begin(), got.end(), '\n'), got.end());
    EXPECT_EQ(got, line);
}

// ---- memory files -------------------------------------------------------------------------

TEST(MemFile, APipeIsCopiedIntoASeekableTextStream) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    // The document has a CR LF line end and a LF line end; the first is read back as LF below.
    const char doc[] = "one\r\ntwo\n";
    ASSERT_EQ(write(p[1], doc, sizeof doc - 1), ssize_t(sizeof doc - 1));
    // Closing the write end lets the copy see end of file.
    close(p[1]);
    Stream* in = stream_adopt(fdopen(p[0], "r"), true);
    EXPECT_FALSE(stream_seekable(in));
    // Starting from true shows the call clears too_big when the copy fits within 64 bytes.
    bool too_big = true;
    Stream* s = stream_into_memory(in, 64, &too_big);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(too_big);
    EXPECT_TRUE(stream_seekable(s));
    char line[16];
    stream_gets(s, line, sizeof line);
    // The position after the first line is saved so that seeking back to it must yield the second
    // line again.
    long second = stream_tell(s);
    EXPECT_STREQ(line, "one\n");
    stream_gets(s, line, sizeof line);
    EXPECT_EQ(stream_seek(s, second, SEEK_SET), 0);
    stream_gets(s, line, sizeof line);
    EXPECT_STREQ(line, "two\n");
    stream_close(s);
}

TEST(MemFile, ACopyPastTheBoundIsRefused) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    // Ten bytes against a bound of nine: one byte over is enough to be refused.
    ASSERT_EQ(write(p[1], "0123456789", 10), 10);
    close(p[1]);
    // Starting from false shows the refusal sets too_big, rather than only returning null.
    bool too_big = false;
    EXPECT_EQ(stream_into_memory(stream_adopt(fdopen(p[0], "r"), true), 9, &too_big), nullptr);
    EXPECT_TRUE(too_big);
}

}  // namespace
