// End-to-end tests of what a document may send to a terminal: nothing but
// the console model's own sequences. A page holds <outer> and every other
// built-in name as a tag, escape sequences of 7 and 8 bits (CSI, OSC, DCS,
// RIS, a status request), BEL, every C0 and C1 byte and C1 encoded in
// UTF-8, in text, in examples and in attribute values. The bundled readers
// show it through a pipe and on a pseudo-terminal in the C locale and in a
// UTF-8 one, and every byte sent is scanned.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/registry.h"
#include "e2e/harness.h"
#include "e2e/pty.h"
#include "subsystems.h"

namespace {

// Control bytes and sequences, without a line feed (attribute values end
// at one), a zero byte (it ends a document line) or byte 26 (it ends a
// text file).
std::string hostile_bytes() {
    std::string s =
        "\x1b[31mred\x1b[0m \x1b]0;PWNED\x07 \x1b]52;c;Zm9v\x07 \x1bP+q\x1b\\ \x1b" "c \x1b[5n "
        "\x1b[?1049h \x9b" "31m \x9d" "0;PWNED\x07 \x90q\x9c \x9b" "5n \xc2\x9b" "31m \xc2\x9d" "0;X\x07 ";
    for (int b = 1; b < 32; ++b)
        if (b != '\n' && b != 26) s += char(b);
    for (int b = 127; b < 160; ++b) s += char(b);
    return s + " caf\xc3\xa9 \xe2\x80\x9cquoted\xe2\x80\x9d";
}

std::vector<std::string>& builtin_names() {
    static std::vector<std::string> names;
    if (names.empty()) {
        install_subsystems();
        for_each_word([](const WordRow& r) { names.push_back(r.name); });
    }
    return names;
}

std::string every_builtin_as_a_tag() {
    std::string tags = "<outer> 1000 7 + . ";
    for (const std::string& n : builtin_names()) tags += "<" + n + "> ";
    return tags;
}

std::string hostile_guide() {
    std::string h = hostile_bytes();
    return "<sect>\n<h>Hostile " + h + "</h>\n<p>" + h + "\n" + every_builtin_as_a_tag() + h +
           "</p>\n<pre>\n" + h + "\n</pre>\n<sect>\n<h>After</h>\n<p>The end.</p>\n<end>\n";
}

std::string hostile_html() {
    std::string h = hostile_bytes();
    return "<html><head><title>T " + h + "</title></head><body>\n<h1>" + h + "</h1>\n<p>" + h +
           "\n" + every_builtin_as_a_tag() + "<a href=\"" + h + "\">link " + h + "</a> <img alt=\"" +
           h + "\"></p>\n<pre>\n" + h + "\n" + h + "\n</pre>\n<p>The end.</p>\n</body></html>\n";
}

enum class Sent { Pipe, Utf8Terminal, ByteTerminal };

// The length of the UTF-8 sequence at s[i] and its code point; 0 when
// there is none (a stray or cut sequence, an overlong form).
size_t utf8_at(const std::string& s, size_t i, uint32_t* cp) {
    uint8_t b = uint8_t(s[i]);
    size_t n = b >= 0xF0 && b < 0xF5 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    *cp = b & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((uint8_t(s[i + k]) & 0xC0) != 0x80) return 0;
        *cp = (*cp << 6) | (uint8_t(s[i + k]) & 0x3F);
    }
    return n;
}

// The console model's own escape sequences at s[i] (ESC): its length, or 0.
size_t own_sequence(const std::string& s, size_t i) {
    if (i + 1 < s.size() && (s[i + 1] == '7' || s[i + 1] == '8')) return 2;
    if (i + 1 >= s.size() || s[i + 1] != '[') return 0;
    size_t end = i + 2;
    while (end < s.size() && (isdigit(uint8_t(s[end])) || s[end] == ';' || s[end] == '?')) ++end;
    if (end >= s.size()) return 0;
    std::string params = s.substr(i + 2, end - i - 2);
    auto position = [&] {   // "ROW;COL"
        size_t semi = params.find(';');
        return semi != std::string::npos && semi > 0 && semi + 1 < params.size() &&
               params.find_first_not_of("0123456789;") == std::string::npos;
    };
    bool ok = false;
    switch (s[end]) {
    case 'H': ok = params.empty() || position(); break;
    case 'J': ok = params == "2"; break;
    case 'K': ok = params.empty() || params == "2"; break;
    case 'm': ok = params == "0" || params == "1" || params == "22"; break;
    case 'r': ok = params.empty() || (params.rfind("1;", 0) == 0 && position()); break;
    case 'h': ok = params == "?25"; break;
    case 'n': ok = params == "6"; break;
    default: break;
    }
    return ok ? end - i + 1 : 0;
}

// The first byte sent that the console model did not mean, with what
// follows it; "" when there is none. Through a pipe only line feeds are
// control characters; at a terminal also carriage returns and the model's
// own sequences. No C1 control goes anywhere: neither as a byte on a
// terminal that is not UTF-8, nor as a code point, nor as a stray byte.
std::string foreign_control(const std::string& s, Sent to) {
    for (size_t i = 0; i < s.size();) {
        uint8_t b = uint8_t(s[i]);
        size_t len = 1;
        bool ok;
        if (b == 0x1b) {
            len = to == Sent::Pipe ? 0 : own_sequence(s, i);
            ok = len > 0;
        } else if (b < 32 || b == 127) {
            ok = b == '\n' || (b == '\r' && to != Sent::Pipe);
        } else if (b < 128) {
            ok = true;
        } else if (to == Sent::ByteTerminal) {
            ok = b >= 160;
        } else {
            uint32_t cp = 0;
            len = utf8_at(s, i, &cp);
            // Through a pipe text goes out byte for byte: a byte 160-255
            // outside a sequence is no control.
            ok = len > 0 ? !(cp >= 0x80 && cp < 0xA0) : to == Sent::Pipe && b >= 160;
            if (len == 0) len = 1;
        }
        if (!ok) {
            std::ostringstream where;
            where << "byte " << int(b) << " at " << i << ": ";
            for (size_t k = i; k < s.size() && k < i + 24; ++k) {
                uint8_t c = uint8_t(s[k]);
                if (c >= 32 && c < 127) where << char(c);
                else where << "\\x" << std::hex << int(c) << std::dec;
            }
            return where.str();
        }
        i += len;
    }
    return "";
}

struct Reader {
    const char* name;
    const char* app;
    const char* document;   // its file name
    std::string (*page)();
};

void PrintTo(const Reader& r, std::ostream* os) { *os << r.name; }

const Reader readers[] = {
    {"guide", "guide.app", "guide.sgm", hostile_guide},
    {"html", "html.app", "page.html", hostile_html},
};

std::vector<std::string> args_of(const Reader& r) {
    return std::string(r.name) == "guide" ? std::vector<std::string>{"guide"}
                                          : std::vector<std::string>{"html", r.document};
}

class HostilePage : public ::testing::TestWithParam<Reader> {};

TEST_P(HostilePage, ThroughAPipeSendsNoControlCharacter) {
    const Reader& r = GetParam();
    Launch run;
    run.args = args_of(r);
    run.files = {{r.app, source_file(std::string("examples/") + r.app)}, {r.document, r.page()}};
    RunResult res = run_vweaver(run);
    EXPECT_EQ(res.status, 0) << res.out;
    EXPECT_NE(res.out.find("The end."), std::string::npos) << res.out;
    EXPECT_NE(res.out.find("quoted"), std::string::npos) << "text is kept";
    EXPECT_EQ(res.out.find("1007"), std::string::npos) << "<outer> ran";
    EXPECT_EQ(foreign_control(res.out, Sent::Pipe), "");
}

class HostilePageAtATerminal
    : public ::testing::TestWithParam<std::tuple<Reader, const char*>> {};

// Read to its end with Space, in the C locale and in a UTF-8 one.
TEST_P(HostilePageAtATerminal, SendsOnlyTheConsolesOwnSequences) {
    const auto& [r, locale] = GetParam();
    char tmpl[] = "/tmp/vweaver-tty-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    std::string dir = tmpl;
    std::ofstream(dir + "/" + r.app) << source_file(std::string("examples/") + r.app);
    std::ofstream(dir + "/" + r.document) << r.page();
    Terminal t;
    ASSERT_TRUE(t.start(dir, {"HOME=" + dir, "TERM=xterm", std::string("LC_ALL=") + locale,
                              "VWEAVER_HISTORY=off"},
                        args_of(r)))
        << "no pseudo-terminal";
    ASSERT_TRUE(t.wait_for("q quit")) << t.seen;   // the status line, keys in full or in short
    t.type(std::string(40, ' '));
    EXPECT_EQ(t.finish(), 0) << t.seen;
    EXPECT_NE(t.seen.find("end."), std::string::npos) << t.seen;   // after the last tag, bold or not
    EXPECT_EQ(t.seen.find("1007"), std::string::npos) << "<outer> ran";
    bool utf8 = std::string(locale).find("UTF-8") != std::string::npos;
    EXPECT_EQ(foreign_control(t.seen, utf8 ? Sent::Utf8Terminal : Sent::ByteTerminal), "");
    std::string cmd = "rm -rf '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) { /* best effort */ }
}

INSTANTIATE_TEST_SUITE_P(Readers, HostilePage, ::testing::ValuesIn(readers), CaseName());

struct ReaderAndLocale {
    template <typename Info>
    std::string operator()(const Info& i) const {
        std::string locale = std::get<1>(i.param);
        return std::string(std::get<0>(i.param).name) + (locale == "C" ? "_in_C" : "_in_UTF_8");
    }
};

INSTANTIATE_TEST_SUITE_P(
    Readers, HostilePageAtATerminal,
    ::testing::Combine(::testing::ValuesIn(readers), ::testing::Values("C", "C.UTF-8")),
    ReaderAndLocale());

// The bell rings through emit alone: a 7 in text written with type rings
// nothing, at a terminal as through a pipe.
TEST(Bell, RingsOnlyThroughEmit) {
    char tmpl[] = "/tmp/vweaver-tty-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    std::string dir = tmpl;
    Terminal t;
    ASSERT_TRUE(t.start(dir, {"HOME=" + dir, "TERM=xterm", "LC_ALL=C", "VWEAVER_HISTORY=off"}))
        << "no pseudo-terminal";
    ASSERT_TRUE(t.wait_for(PROMPT, 2)) << t.seen;
    t.type("variable v 7 v ! 1000 1 + . v 1 type 1000 2 + .\r");
    ASSERT_TRUE(t.wait_for("1002 ")) << t.seen;
    EXPECT_EQ(t.seen.find('\a'), std::string::npos) << "type rang the bell";
    t.type("7 emit 1000 3 + .\r");
    ASSERT_TRUE(t.wait_for("1003 ")) << t.seen;
    EXPECT_EQ(count_of(t.seen, "\a"), 1) << t.seen;
    t.type("bye\r");
    EXPECT_EQ(t.finish(), 0);
    std::string cmd = "rm -rf '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) { /* best effort */ }
}

}  // namespace
