// Allocation failures: for each script of the table, every heap allocation
// it makes is made to fail in turn, from the first to the last. Each run must
// end with the out-of-memory message (or an abort it reports), never with a
// crash or a hang, and leave a dictionary the next command still works with.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "sandbox/sandbox.h"
#include "unit/support.h"

namespace {

struct AllocCase {
    const char* name;
    const char* script;   // the start-up script; nullptr: none (the cold start alone)
    const char* input;    // typed at the keyboard after it
    std::vector<std::pair<std::string, std::string>> files = {};   // beside the script
    const char* document = "";   // the document, one of the files
};

const AllocCase cases[] = {
    {"cold_start", nullptr, ""},
    {"definitions",
     ": sq dup * ; variable v 3 v ! 7 constant seven create c 10 allot\n"
     "10 string s : sq sq sq ; 5 sq . forget seven : again 1 ;\n",
     "v @ . again .\n"},
    {"literals_and_control",
     ": greet .\" hi\" \" there\" count type abort\" no\" ;\n"
     ": loops 3 0 do i . loop begin 1 until 0 if 1 else 2 then ;\n"
     "greet loops\n",
     ": late { name} here strlen . ;\nlate\n"},
    {"included_file_and_seal",
     "include lib.app\nfrom-lib\n{ part.app} seal\n",
     ": more from-lib ;\nmore\n",
     {{"lib.app", ": from-lib 42 . ; variable v create c 5 allot\n: s \" text\" ; 7 constant k\n"},
      {"part.app", ": p 1 ;\n.\" p\"\n"}}},
    {"document",
     "200 string body 40 string a.href\n"
     ": <p> body read_into ; : </p> body display clear_read ; : <hr> mark_position ;\n"
     ": &pct; \" percent\" ; : <inner> sgml_file \" inner.sgm\" 1+ strcpy drop sviewer ;\n"
     ": <a> ; : <end> #tib >in ! bye ;\nsviewer\n",
     ": after 1 ;\nafter .\n",
     {{"doc.sgm", "<p>ten &pct; <a href=\"x\">more</a></p><hr><inner><p>two</p><end>\n"},
      {"inner.sgm", "<p>inner</p><end>\n"}},
     "doc.sgm"},
    {"compile_and_cold",
     ": a [compile] if ; immediate : b compile dup ; cold : c 1 ;\n",
     ": d c c + . ; d\n"},
};

class AllocationFailure : public ::testing::TestWithParam<AllocCase> {
protected:
    static void SetUpTestSuite() { sandbox::setup(sandbox::Options{}); }
};

bool ends_sound(const sandbox::Result& r) {
    return r.out.find("malloc() unable to allocate memory!") != std::string::npos ||
           r.out.find("Aborted") != std::string::npos;
}

TEST_P(AllocationFailure, EveryFailingAllocationEndsCleanly) {
    const AllocCase& c = GetParam();
    TempDir dir;
    std::string app;
    if (c.script) {
        dir.write("app.app", c.script);
        for (auto& [name, text] : c.files) dir.write(name, text);
        app = "app.app";
    }
    InFolder in(dir.path);   // the runs take their files by relative names
    std::string doc = c.document;
    // The cold start's allocations are swept once, by the first row.
    sandbox::run("", "", "");
    const uint64_t cold = sandbox::allocations();
    sandbox::Result whole = sandbox::run(app, doc, c.input);
    const uint64_t total = sandbox::allocations();
    ASSERT_TRUE(whole.ended) << whole.out;
    ASSERT_EQ(whole.out.find("unable to allocate"), std::string::npos) << whole.out;
    ASSERT_EQ(whole.out.find("File open error"), std::string::npos) << whole.out;
    ASSERT_EQ(whole.out.find("not found"), std::string::npos) << whole.out;
    const uint64_t first = c.script ? cold + 1 : 1;
    const uint64_t last = c.script ? total : cold;
    ASSERT_LT(first, last) << "the row makes allocations of its own";
    RecordProperty("failing_runs", std::to_string(last - first + 1));

    for (uint64_t n = first; n <= last; ++n) {
        sandbox::Result r = sandbox::run(app, doc, c.input, n);
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(last));
        EXPECT_TRUE(r.ended) << r.out;
        // A failed allocation ends the program as a failure; a run it only
        // aborted goes on to the end of its input.
        bool failed = r.out.find("malloc() unable to allocate memory!") != std::string::npos;
        EXPECT_EQ(r.status, failed ? 1 : 0);
        EXPECT_TRUE(ends_sound(r)) << r.out;
        EXPECT_TRUE(sandbox::dictionary_sound());
        // The dictionary still works, once a cold start has registered every word.
        bool registered = r.out.rfind("...Done") != std::string::npos &&
                          r.out.rfind("...Done") > r.out.rfind("Build primitives...");
        sandbox::Result next = sandbox::resume(": nx 1 2 + ; nx .\n");
        if (registered) {
            EXPECT_NE(next.out.find("3 "), std::string::npos) << next.out;
        }
        EXPECT_TRUE(sandbox::dictionary_sound());
        if (::testing::Test::HasFailure()) break;   // one failing run tells enough
    }
    // The runs ended where they failed: the next one starts afresh.
    sandbox::run("", "", "");
}

INSTANTIATE_TEST_SUITE_P(Scripts, AllocationFailure, ::testing::ValuesIn(cases),
                         CaseNamedBy<&AllocCase::name>());

}  // namespace
