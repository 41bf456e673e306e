// End-to-end transcripts of the document viewer: an application script
// doc.app and a document doc.sgm, started as "vweaver doc" without a
// terminal; what the tag words print shows what the tokenizer delivered.
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.h"

namespace {

// show ( addr -- ) prints a zero-terminated text, a line feed as \n.
// buf: an 80-byte field. <p> selects it, </p> shows what it captured.
const std::string kPrelude =
    ": show begin dup c@ ?dup while dup 10 = if drop 92 emit 110 emit else emit then 1+ "
    "repeat drop ;\n"
    "80 string buf\n"
    ": <p> buf read_into ;\n"
    ": </p> buf show .\" |\" clear_read ;\n"
    // The stopping tag also ends its document line, so the interpreter reads
    // on with the script's next line instead of the line's rest.
    ": <end> #tib >in ! bye ;\n";

struct ViewerCase {
    const char* name;
    std::string app;        // after the prelude; "sviewer" is added as its last line
    std::string doc;
    std::string expected;   // what follows the start-up lines (keyboard end removed)
};

void PrintTo(const ViewerCase& c, std::ostream* os) { *os << c.name; }

RunResult run_doc(const std::string& app, const std::string& doc, const std::string& input = "") {
    Launch run;
    run.args = {"doc"};
    run.files = {{"doc.app", app}, {"doc.sgm", doc}};
    run.input = input;
    return run_vweaver(run);
}

// What follows the start-up lines, without the keyboard's end.
std::string after_start(std::string out) {
    if (out.compare(0, kStarted.size(), kStarted) != 0) {
        ADD_FAILURE() << "unexpected start-up lines:\n" << out;
        return out;
    }
    out.erase(0, kStarted.size());
    const std::string& tail = kEndOfInput;
    if (out.size() >= tail.size() && out.compare(out.size() - tail.size(), tail.size(), tail) == 0)
        out.erase(out.size() - tail.size());
    return out;
}

const ViewerCase tokenizer_cases[] = {
    {"text_capture_skips_white_space_after_a_tag", "",
     "<p>   Hello</p>\n<p>a > b \"c\" = d</p><end>\n",
     "Hello\\n|a > b \"c\" = d\\n|"},
    {"line_feeds_in_text_are_kept", "", "<p>one\ntwo\n</p><end>\n", "one\\ntwo\\n\\n|"},
    {"text_after_a_tag_goes_behind_the_zero_byte",
     ": <q> ; : </q> buf show .\" |\" buf 4 + show .\" |\" ;\n", "<p>ab<q>cd</q><end>\n",
     "ab\\n|cd\\n|"},
    {"field_cursor_can_be_read_and_moved",
     ": <x> this_field @ buf - . buf 1+ this_field ! ;\n", "<p>abc<x>Z</p><end>\n",
     "5 aZ\\n|"},
    {"upper_and_lower_case_tags_are_different",
     ": <IMG> .\" [IMG]\" ; : <img> .\" [img]\" ;\n", "<IMG><img><Img><end>\n", "[IMG][img]"},
    {"entities_found_not_found_and_one_letter",
     ": &amp; \" and\" ; : &ax; \" one\" ;\n",
     "<p>x &amp; y &foo; z &a;x;</p><end>\n", "x and y &foo; z one\\n|"},
    {"ampersand_without_semicolon_takes_the_rest_of_the_line", "",
     "<p>AT&T rocks\nnext</p><end>\n", "AT&T rocks\\n;next\\n|"},
    {"ampersand_at_the_end_of_a_line", "", "<p>AT&\nnext</p><end>\n", "AT&\\n;next\\n|"},
    {"entity_replacement_may_hold_markup", ": &lt; \" <b>\" ;\n", "<p>a &lt; b</p><end>\n",
     "a <b> b\\n|"},
    {"entity_word_that_leaves_nothing_expands_to_nothing", ": &xy; 7 drop ;\n: <s> .s ;\n",
     "<p>a&xy;b</p><s><end>\n", "ab\\n|Stack Empty\n\n"},
    {"attributes_in_order",
     "80 string img.src 80 string img.alt\n"
     ": <img> .\" [\" img.src show .\" ][\" img.alt show .\" ]\" ;\n",
     "<img src=\"a.png\" alt=\"A picture\"><end>\n", "[a.png][A picture]"},
    {"attribute_not_found", ": <img> .\" [img]\" ;\n", "<img width=\"3\"><end>\n",
     "Attribute name not found: img.width\n[img]"},
    // An application word attrib_not_found takes the message's place: it gets
    // the formed name as a counted string; tags split over lines leave no
    // empty names.
    {"attribute_not_found_goes_to_the_application_word",
     "80 string img.src\n: attrib_not_found count type .\" |\" ;\n"
     ": <img> .\" [\" img.src show .\" ]\" ; : <DIV> .\" [DIV]\" ;\n",
     "<img class=\"c\" src=\"a.png\" checked>\n<DIV\nCLASS=\"x\"\n  ID=\"y\"\n><end>\n",
     "img.class|img.checked|[a.png]DIV.CLASS|DIV.ID|[DIV]"},
    {"attribute_over_lines_and_valueless",
     "80 string DIV.class 80 string input.checked 5 input.checked c!\n"
     ": <DIV> DIV.class show ; : <input> input.checked c@ . ; : <br> .\" [br]\" ;\n",
     "<DIV\nclass=\"x\"\n><input checked><br ><end>\n", "x0 [br]"},
    {"white_space_before_an_attribute_name_is_skipped",
     "80 string a.href\n: <a> a.href show ;\n", "<a\n   href=\"u\"><end>\n", "u"},
    {"unquoted_value_takes_the_rest_of_the_line",
     "80 string a.href\n: <ab> .\" [\" a.href show .\" ]\" ;\n",
     "<a href=x>\nb><end>\n", "[x>\\n]"},
    {"tag_name_over_a_line_end_goes_to_attributes",
     ": <q> .\" [q]\" ;\n", "<q\n>text<end>\n", "[q]"},
    {"stack_values_between_tags_and_aborts",
     ": <a> 5 ; : <b> 6 abort ; : <c> .s ;\n", "<a><b><c><end>\n",
     "Aborted\n\n6 5 "},
    {"tag_without_word_is_passed_over", "", "<p>a<unknown>b</p><end>\n", "a\\n|"},
    // A document reaches only the application's words: <outer> is a built-in
    // (a nested interpreter), the attribute name ".s" too; a word the
    // application defines under a built-in's name is its own and runs.
    {"tags_and_attributes_never_reach_built_in_words", ": <q> .\" [q]\" ;\n",
     "<p>x<outer> .( leak)</p>< s=\"1\"><q><end>\n",
     "x\\n|Attribute name not found: .s\n[q]"},
    {"application_word_named_as_a_built_in_runs", ": <outer> .\" [mine]\" ;\n",
     "<outer><end>\n", "<outer>: Word redefined...\n[mine]"},
    {"crlf_document", "", "<p>one\r\ntwo</p>\r\n<end>\r\n", "one\\ntwo\\n|"},
    {"tabs_become_four_blanks", "", "<p>a\tb</p><end>\n", "a    b\\n|"},
};


// Text, names and values longer than the objects that take them are cut
// there; what follows those objects stays as it was.
const ViewerCase overflow_cases[] = {
    {"text_that_overfills_the_scratch_buffer",
     ": <k> this_field @ 80 - strlen . READ c@ . ;\n", std::string(200, 'x') + "<k><end>\n",
     "79 114 "},
    {"text_that_overfills_a_small_string",
     "4 string tiny 8 string after 65 after c!\n"
     ": <t> tiny read_into ; : </t> tiny show .\" |\" after show ;\n",
     "<t>" + std::string(40, 'y') + "</t><end>\n", std::string(14, 'y') + "\\n|A"},
    {"field_pointing_at_no_buffer_takes_nothing",
     ": <s> .\" [s]\" ; : <z> 0 this_field ! ; : <e> ['] <s> this_field ! ;\n",
     "<z>lost<e>lost too<s><end>\n", "[s]"},
    {"value_longer_than_its_receiving_buffer",
     "2 string img.src 8 string after 65 after c!\n"
     ": <img> img.src show .\" |\" after show ;\n",
     "<img src=\"abcdefghijklmnopq\"><end>\n", "abcdefghijk|A"},
    {"receiving_entry_without_a_buffer",
     "variable img.alt create img.id : <img> .\" [img]\" ;\n",
     "<img alt=\"x\" id=\"y\"><end>\n",
     "Attribute has no buffer: img.alt\nAttribute has no buffer: img.id\n[img]"},
    {"value_cut_at_79_characters", "200 string a.b : <a> a.b show ;\n",
     "<a b=\"" + std::string(100, 'v') + "\"><end>\n", std::string(79, 'v')},
    {"long_attribute_name_is_cut_at_31", ": <a> .\" [a]\" ;\n",
     "<a " + std::string(40, 'n') + "=\"v\"><end>\n",
     "Attribute name not found: a." + std::string(31, 'n') + "\n[a]"},
    {"long_tag_name_is_cut_and_consumed",
     ": <" + std::string(29, 't') + "> .\" [long]\" ;\n",
     "<" + std::string(40, 't') + "><end>\n", "[long]"},
    {"long_unknown_entity_is_kept_whole", "",
     "<p>&" + std::string(60, 'e') + ";</p><end>\n", "&" + std::string(60, 'e') + ";\\n|"},
    {"long_replacement_text_is_cut_at_31",
     ": &long; \" " + std::string(40, 'r') + "\" ;\n", "<p>&long;</p><end>\n",
     std::string(31, 'r') + "\\n|"},
    {"nested_runs_are_bounded",
     ": <v> .\" v\" sviewer ;\n", "<v><end>\n",
     std::string(16, 'v') + "Too many documents open\n"},
};

// The prelude, the case's words and "sviewer" make the application.
class Document : public ::testing::TestWithParam<ViewerCase> {};

TEST_P(Document, Transcript) {
    const ViewerCase& c = GetParam();
    RunResult r = run_doc(kPrelude + c.app + "sviewer\n", c.doc);
    EXPECT_EQ(after_start(r.out), c.expected);
    EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Tokenizer, Document, ::testing::ValuesIn(tokenizer_cases), CaseName());
INSTANTIATE_TEST_SUITE_P(Overflow, Document, ::testing::ValuesIn(overflow_cases), CaseName());

// Whole applications: the script is given in full.
const ViewerCase loop_cases[] = {
    {"end_of_document_ends_the_program", kPrelude + "sviewer\n.( not reached)\n",
     "<p>text</p>\n", "text\\n|EOF\n"},
    {"document_not_found", "{ nosuch.sgm} here sgml_file swap strcpy drop sviewer .( next)\n",
     "", "nosuch.sgm\nInput SGML file not found!\nnext"},
    {"empty_document", "sviewer\n", "", "EOF\n"},
    {"words_after_sviewer_are_document_text",
     kPrelude + ": <k> this_field @ 8 - show .\" |\" ;\nsviewer 1 2 .s\n", "<k><end>\n",
     "1 2 .s\\n|"},
    // A stopping tag that only runs bye leaves the rest of its line, line
    // feed included, to the interpreter: the last word there carries the
    // line feed, which no word or number matches.
    {"bye_mid_line_hands_the_rest_of_the_line_to_the_interpreter",
     ": <end> bye ; sviewer\n.( next line)\n", "<end> 5 . .( rest) 6 .\n<p>never</p>\n",
     "5 rest? \nAborted\n\nnext line"},
    {"bye_at_the_end_of_a_line_leaves_its_line_feed_to_interpret",
     ": <end> bye ; 5 sviewer\n.s\n", "<end>\n", "? \nAborted\n\nStack Empty\n\n"},
    {"second_run_keeps_the_field_and_reads_the_document_again",
     kPrelude + ": <n> this_field @ buf - . ;\nsviewer\nsviewer\n",
     "<p>ab<n><end>\n", "4 4 "},
    {"nested_run_gives_the_outer_document_back",
     "80 string other { in.sgm} here other swap strcpy drop\n"
     ": <end> #tib >in ! bye ; : <w> .\" [w]\" ;\n"
     ": <v> .\" [v]\" sgml_file other strcpy drop sviewer .\" [back]\" ;\n"
     "sviewer\n.( after)\n",
     "<v>rest <w>\n<w><end>\n", "[v][w][back][w][w]after"},
    // A built-in made a colon entry can be forgotten; the block of its entry
    // may then hold an application's word, which a tag reaches.
    {"entry_of_a_forgotten_built_in_reused_by_the_application",
     "1 ' fence !\nforget fence\n: <t> .\" [t]\" ;\n: <end> #tib >in ! bye ;\nsviewer\n", "<t><end>\n",
     "[t]"},
    {"tag_word_left_running_by_bye_stops",
     ": <end> .\" a\" #tib >in ! bye .\" b\" ; sviewer\n", "<end>\n", "a"},
};

// The layout writers on document text, rendered without a terminal.
const std::string kPre =
    "80 string endpre { </pre>} here endpre 1+ swap strcpy drop 10 endpre 1+ dup strlen + c!\n";

const ViewerCase layout_cases[] = {
    {"verbatim_up_to_an_end_line", kPrelude + kPre + ": <pre> endpre verbatim ;\nsviewer\n",
     "<pre> dropped\nline one\n  line two\n</pre>\n<p>after</p><end>\n",
     "line one\n\n  line two\n\nafter\\n|"},
    {"verbatim_end_text_without_line_feed_matches_a_last_line_without_one",
     kPrelude + ": <pre> \" END\" verbatim ;\nsviewer\n", "<pre>\nx\nEND", "x\n\nEOF\n"},
    {"verbatim_end_text_without_line_feed_misses_an_ended_line",
     kPrelude + ": <pre> \" END\" verbatim ;\nsviewer\n", "<pre>\nEND\n", "END\n\nEOF\n"},
    {"paragraph_wrapped_between_margins",
     "200 string body : <p> body read_into ; : </p> body display clear_read ; : <end> #tib >in ! bye ;\n"
     "5 left_margin ! 30 right_margin !\nsviewer\n",
     "<p>The quick brown fox jumps over the lazy dog and runs far away.</p><end>\n",
     "The quick brown fox jumps over\n    the lazy dog and runs far\n    away.\n"},
    {"title_centred", "200 string t : <t> t read_into ; : </t> t center clear_read ; : <end> #tib >in ! bye ;\n"
     "sviewer\n", "<t>Quarterly report</t>\n<t>x</t><end>\n",
     "                              Quarterly report\n" + std::string(37, ' ') + "x\n"},
};

// The application is given whole; in.sgm is the document of the nested run.
class Loop : public ::testing::TestWithParam<ViewerCase> {};

TEST_P(Loop, Transcript) {
    const ViewerCase& c = GetParam();
    Launch run;
    run.args = {"doc"};
    run.files = {{"doc.app", c.app}, {"doc.sgm", c.doc}, {"in.sgm", "inner<w><end>\n"}};
    RunResult r = run_vweaver(run);
    EXPECT_EQ(after_start(r.out), c.expected);
    EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Layout, Loop, ::testing::ValuesIn(layout_cases), CaseName());
INSTANTIATE_TEST_SUITE_P(Cases, Loop, ::testing::ValuesIn(loop_cases), CaseName());

// ---- documents no application expects: generated, never committed ----------------

TEST(Robustness, BinaryBytesNeitherCrashNorHang) {
    std::string doc;
    uint32_t x = 12345;
    for (int i = 0; i < 300000; ++i) {
        x = x * 1103515245u + 12345u;
        uint8_t b = uint8_t(x >> 16);
        doc += char(b == 26 ? 'z' : b);   // byte 26 would end the text file early
    }
    RunResult r = run_doc(kPrelude + "sviewer\n", doc);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(r.out.size() - 4), "EOF\n");
}

TEST(Robustness, LongLinesThatNeverMeetATagStayInTheField) {
    std::string doc = std::string(100000, 'a') + "\n" + std::string(100000, 'b') + "<k><end>\n";
    RunResult r = run_doc(kPrelude + ": <k> this_field @ 80 - strlen . READ c@ . ;\nsviewer\n",
                          doc);
    EXPECT_EQ(after_start(r.out), "79 114 ");
    EXPECT_EQ(r.status, 0);
}

TEST(Robustness, AnUnclosedTagOfAHundredThousandCharacters) {
    RunResult r = run_doc(kPrelude + "sviewer\n", "<" + std::string(100000, 't') + "\n");
    EXPECT_EQ(after_start(r.out), "EOF\n");
    EXPECT_EQ(r.status, 0);
}

TEST(Robustness, TenThousandAttributes) {
    std::string doc = "<img";
    for (int i = 0; i < 10000; ++i) {
        const std::string n = std::to_string(i);
        doc.append(i % 5 ? " " : "\n").append("a").append(n).append("=\"v").append(n).append("\"");
    }
    doc += "><end>\n";
    RunResult r = run_doc(kPrelude + "80 string img.a5000 : <img> img.a5000 show ;\nsviewer\n", doc);
    std::string out = after_start(r.out);
    size_t messages = 0;
    for (size_t at = 0; (at = out.find("Attribute name not found: img.a", at)) != std::string::npos; ++at)
        ++messages;
    EXPECT_EQ(messages, 9999u);
    EXPECT_EQ(out.substr(out.size() - 5), "v5000");
    EXPECT_EQ(r.status, 0);
}

}  // namespace
