// End-to-end transcripts of paging by marks and of the text search. The
// application's mark tag <m> records its section, shows the counter, reads
// the reader's key (from standard input) and acts on it; [a b] shows the
// counter before and after the key.
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.h"

namespace {

// Keys: b back, n next, s search (prompt at column 1, row 1), digits seek.
const std::string kApp =
    ": show begin dup c@ ?dup while dup 10 = if drop 92 emit 110 emit else emit then 1+ "
    "repeat drop ;\n"
    "80 string buf { <m>} here marker swap strcpy drop\n"
    ": <s> buf read_into ; : </s> buf show clear_read ; : <d> buf read_into ;\n"
    ": </d> buf display clear_read ; : <end> #tib >in ! bye ;\n"
    ": act dup 98 = if prev_mark then dup 110 = if next_mark then\n"
    "  dup 115 = if 1 1 simple_find then dup 48 - dup 0 < over 9 > or\n"
    "  if drop else seek_mark then drop ;\n"
    ": <m> mark_position .\" [\" curr_cit ? key act curr_cit ? .\" ]\" ;\n";

// Sections S0 to S4, each opened by <m> on a line of its own.
std::string sections(const std::string& eol = "\n", int count = 5) {
    std::string doc = "intro" + eol;
    for (int k = 0; k < count; ++k)
        doc += "<m>" + eol + "<s>S" + std::to_string(k) + "</s>" + eol;
    return doc + "<end>" + eol;
}

struct MarkCase {
    const char* name;
    std::string doc;
    std::string keys;       // standard input
    std::string expected;   // what follows the start-up lines, up to the end of the document
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

std::string run_marks(const std::string& doc, const std::string& keys) {
    Launch run;
    run.args = {"doc"};
    run.files = {{"doc.app", kApp + "sviewer\n.( |)\n"}, {"doc.sgm", doc}};
    run.input = keys;
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.status, 0);
    std::string out = r.out;
    if (out.compare(0, kStarted.size(), kStarted) != 0) return "unexpected start: " + out;
    out.erase(0, kStarted.size());
    return out.substr(0, out.find('|'));   // up to the end of the viewer run
}

const std::string kSearchRow = "\nEnter search string: \nSearching for: ";

// A search for 79 q's that finds nothing, then the walk to the end.
const std::string kSearch79Q =
    "[1 \nEnter search string: \nSearching for: " + std::string(65, 'q') + "\n" +
    std::string(14, 'q') + "\n  Could not find " + std::string(63, 'q') + "\n" +
    std::string(16, 'q') + "\n" + std::string(39, ' ') +
    "Press any key to continue\n1 ]S0\\n[2 2 ]S1\\n[3 3 ]S2\\n[4 4 ]S3\\n[5 5 ]S4\\n";

const MarkCase cases[] = {
    // The forward and backward walk: M0 M1 M2, back at M2 (S0 again), M1
    // again, back at M1 (S0 again), M1 again then next (S1), M2 again.
    // (80 columns: the console moves on to the next row.)
    {"forward_and_back", sections(), "xxbbnxxx",
     "[1 1 ]S0\\n[2 2 ]S1\\n[3 1 ]S0\\n[1 1 ]S0\\n[1 2 ]S1\\n[3 3 ]S2\\n[4 4 ]S3\\n[5 5 ]S4\\n\n"},
    {"forward_and_back_in_a_crlf_document", sections("\r\n"), "xxbbnxxx",
     "[1 1 ]S0\\n[2 2 ]S1\\n[3 1 ]S0\\n[1 1 ]S0\\n[1 2 ]S1\\n[3 3 ]S2\\n[4 4 ]S3\\n[5 5 ]S4\\n\n"},
    // Back at M0 shows S0 with the counter as after M0; M1, met for the first
    // time while stepping back, is recorded, so that a later step back to S1
    // finds it.
    {"back_in_the_first_section_shows_it_again", sections(), "bnxbnxx",
     "[1 1 ]S0\\n[1 2 ]S1\\n[3 3 ]S2\\n[4 2 ]S1\\n[2 3 ]S2\\n[4 4 ]S3\\n[5 5 ]S4\\n"},
    {"seek_back_to_a_recorded_mark", sections(), "xxxx2xxx",
     "[1 1 ]S0\\n[2 2 ]S1\\n[3 3 ]S2\\n[4 4 ]S3\\n[5 3 ]S2\\n[4 4 ]S3\\n[5 5 ]S4\\n"},
    {"seek_to_the_counter_when_never_recorded_restarts", sections(), "1xxxxxx",
     "[1 2 ][3 3 ]S0\\n[4 4 ]S1\\n[5 5 ]S2\\n[6 6 ]S3\\n[7 7 ]S4\\n"},
    {"seek_past_the_counter", sections(), "5xxxxx",
     "[1 " + std::string(18, '\n') + "Seek past EOF1 ]S0\\n[2 2 ]S1\\n[3 3 ]S2\\n[4 4 ]S3\\n[5 5 ]S4\\n"},
    {"search_found_in_a_later_section", sections(), "sS3\nkxx",
     "[1 " + kSearchRow + "S3\n  Found S3" + std::string(29, ' ') +
         "Press any key to continue\n4 ]S3\\n[5 5 ]S4\\n"},
    {"search_found_in_the_first_line_scanned", sections(), "sS0\nkxxxxx",
     "[1 " + kSearchRow + "S0\n  Found S0" + std::string(29, ' ') +
         "Press any key to continue\n1 ]S0\\n[2 2 ]S1\\n[3 3 ]S2\\n[4 4 ]S3\\n[5 5 ]S4\\n"},
    {"search_not_found_goes_back_a_section", sections(), "xsS9\nkxxxxx",
     "[1 1 ]S0\\n[2 " + kSearchRow + "S9\n  Could not find S9" + std::string(20, ' ') +
         "Press any key to continue\n1 ]S0\\n[2 2 ]S1\\n[3 3 ]S2\\n[4 4 ]S3\\n[5 5 ]S4\\n"},
    // Back at S1, forward to S2, then a search at M3 (recorded before, as
    // M4): the scan starts at S3, so S5 is found and shown, and the marks it
    // passes are recorded where stepping back finds them.
    {"search_after_a_step_back_starts_at_the_section_shown", sections("\n", 7),
     "xxxxbbnsS5\nkbbbxxxx",
     "[1 1 ]S0\\n[2 2 ]S1\\n[3 3 ]S2\\n[4 4 ]S3\\n[5 3 ]S2\\n[3 2 ]S1\\n[2 3 ]S2\\n[4 " +
         kSearchRow + "S5\n  Found S5" + std::string(29, ' ') +
         "Press any key to continue\n6 ]S5\\n[7 5 ]S4\\n[5 4 ]S3\\n[4 3 ]S2\\n"
         "[3 3 ]S3\\n[3 3 ]S4\\n[3 3 ]S5\\n[3 3 ]S6\\n"},
    {"search_is_case_sensitive", sections(), "ss3\nkxxxxx",
     "[1 " + kSearchRow + "s3\n  Could not find s3" + std::string(20, ' ') +
         "Press any key to continue\n1 ]S0\\n[2 2 ]S1\\n[3 3 ]S2\\n[4 4 ]S3\\n[5 5 ]S4\\n"},
    {"empty_entry_repeats_the_last_search", sections(), "sS\nks\nkxxx",
     "[1 " + kSearchRow + "S\n  Found S" + std::string(30, ' ') +
         "Press any key to continue\n1 ]S0\\n[2 " + kSearchRow + "S\n  Found S" +
         std::string(30, ' ') + "Press any key to continue\n2 ]S1\\n[3 3 ]S2\\n[4 4 ]S3\\n[5 5 ]S4\\n"},
    {"empty_entry_without_an_earlier_search_does_nothing", sections(), "s\nxxxxx",
     "[1 \nEnter search string: \n1 ]S0\\n[2 2 ]S1\\n[3 3 ]S2\\n[4 4 ]S3\\n[5 5 ]S4\\n"},
    {"match_on_a_mark_line_counts_the_mark", sections(), "s<m>\nkxxxxx",
     "[1 " + kSearchRow + "<m>\n  Found <m>" + std::string(28, ' ') +
         "Press any key to continue\n2 ]S1\\n[3 3 ]S2\\n[4 4 ]S3\\n[5 5 ]S4\\n"},
    {"string_split_over_lines_is_not_found", "<m>\n<s>one\ntwo</s>\n<end>\n", "sone two\nkx",
     "[1 " + kSearchRow + "one two\n  Could not find one two" + std::string(15, ' ') +
         "Press any key to continue\n1 ]one\\ntwo\\n"},
    {"entry_longer_than_79_is_cut", sections(), "s" + std::string(158, 'q') + "\nkxxxxx",
     kSearch79Q},
    // Exactly 79 characters fit: the next line is the reader's key, not a rest.
    {"entry_of_79_keeps_the_next_line", sections(), "s" + std::string(79, 'q') + "\nkxxxxx",
     kSearch79Q},
};

class Marks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(Marks, Transcript) {
    const MarkCase& c = GetParam();
    EXPECT_EQ(run_marks(c.doc, c.keys), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Marks, ::testing::ValuesIn(cases), CaseName());

TEST(MarkLimits, AThousandAndFirstMarkEndsTheProgram) {
    std::string doc;
    for (int k = 0; k < 1001; ++k) doc += "<m>\n";
    Launch run;
    run.args = {"doc"};
    run.files = {{"doc.app", ": <m> mark_position ; sviewer\n"}, {"doc.sgm", doc + "<end>\n"}};
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.out.substr(r.out.size() - 16), "Too many marks!\n");
    EXPECT_EQ(r.status, 0);
}

TEST(MarkLimits, ASearchPastAThousandMarksStaysInTheTable) {
    std::string doc = "<m>\n";
    for (int k = 0; k < 1500; ++k) doc += "<m>\n";
    doc += "needle\n<m>\n<s>after</s><end>\n";
    RunResult r = [&] {
        Launch run;
        run.args = {"doc"};
        run.files = {{"doc.app", kApp + "sviewer\n.( |)\n"}, {"doc.sgm", doc}};
        run.input = "sneedle\nk";
        return run_vweaver(run);
    }();
    EXPECT_NE(r.out.find("  Found needle"), std::string::npos) << r.out;
    // The match lies past the table: the reader goes on after it; the next
    // mark forward is the 1001st and ends the program.
    EXPECT_EQ(r.out.substr(r.out.size() - 16), "Too many marks!\n");
    EXPECT_EQ(r.status, 0);
}

TEST(MarkLimits, SeekToANegativeMarkIsMarkZero) {
    Launch run;
    run.args = {"doc"};
    run.files = {{"doc.app", kApp + "variable once\n"
                                    ": <n> once @ 0= if 1 once ! -3 seek_mark .\" [\" curr_cit ? .\" ]\" then ;\n"
                                    "sviewer\n"},
                 {"doc.sgm", "<m>\n<s>S0</s>\n<m>\n<s>S1</s><n>\n<end>\n"}};
    run.input = "xxx";
    RunResult r = run_vweaver(run);
    EXPECT_NE(r.out.find("[1 1 ]S0\\n[2 2 ]S1\\n[1 ]S0\\n[2 2 ]S1\\n"), std::string::npos) << r.out;
}

// A script may store any cell in the counter: the mark words step it as
// all cell arithmetic does, wrapping at 32 bits, with no undefined
// behaviour (the sanitizer build stops at the first).
struct CounterCase {
    const char* name;
    const char* words;      // run by <x>, which then shows the counter
    const char* expected;   // the counter shown
};

void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.name; }

const CounterCase counter_cases[] = {
    {"prev_mark_below_the_smallest_cell", "-2147483648 curr_cit ! prev_mark", "2147483646 "},
    {"next_mark_above_the_largest_cell",
     "prev_mark 2147483647 curr_cit ! next_mark", "-2147483648 "},
    // No marker text: every line scanned is a mark line. The counter passes
    // the largest cell to the smallest, then counts from 0 (a negative
    // counter counts as 0), and the match is found two lines later.
    {"search_from_the_smallest_cell", "-2147483648 curr_cit ! 1 1 simple_find", "3 "},
    {"search_passing_marks_from_the_largest_cell", "2147483647 curr_cit ! 1 1 simple_find",
     "2 "},
};

class MarkCounter : public ::testing::TestWithParam<CounterCase> {};

TEST_P(MarkCounter, WrapsAsCellsDo) {
    const CounterCase& c = GetParam();
    Launch run;
    run.args = {"doc"};
    run.files = {{"doc.app", std::string(": <x> ") + c.words + " .\" [\" curr_cit ? ;\n"
                                 ": <end> #tib >in ! bye ; sviewer\n"},
                 {"doc.sgm", "<x>\n<m>\n<m>\nneedle\n<end>\n"}};
    run.input = "needle\nk";
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    size_t at = r.out.rfind('[');
    EXPECT_EQ(at == std::string::npos ? r.out : r.out.substr(at + 1, r.out.find('\n', at) - at - 1),
              c.expected)
        << r.out;
}

INSTANTIATE_TEST_SUITE_P(MarkLimits, MarkCounter, ::testing::ValuesIn(counter_cases), CaseName());

TEST(MarkLimits, WithoutADocumentTheWordsOnlySaySo) {
    std::string out = session("1 2 3 4 mark_position seek_mark simple_find prev_mark .s\n"
                              "next_mark curr_cit ?\n");
    EXPECT_EQ(out, "\nV-Weaver> No document is open\nNo document is open\nNo document is open\n"
                   "No document is open\n1 \nV-Weaver> 0 ");
}

TEST(Search, ASuccessfulSearchHighlightsFromThenOn) {
    // display writes "S1" and its line feed; highlighted, every line is
    // followed by a move to the next row as well.
    Launch run;
    run.args = {"doc"};
    run.files = {{"doc.app", kApp + "sviewer\n"},
                 {"doc.sgm", "<m>\n<d>D0</d>\n<m>\n<d>D1</d>\n<m>\n<d>D2</d>\n<end>\n"}};
    run.input = "xsD1\nkx";
    RunResult r = run_vweaver(run);
    std::string out = r.out.substr(kStarted.size());
    EXPECT_EQ(out.substr(0, out.find("\nV-Weaver>")),
              "[1 1 ]D0\n        [2 " + kSearchRow + "D1\n  Found D1" + std::string(29, ' ') +
                  "Press any key to continue\n2 ]D1\n\n[3 3 ]D2\n\n");
}

}  // namespace
