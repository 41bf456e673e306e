// End-to-end tests of the command line: the options, the second argument
// naming the document, the command line as scripts see it (argc, argv), and
// an installed program finding its example applications from any folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "e2e/harness.h"

namespace {

// Prints the document name (the sgml_file buffer, at its fixed address),
// then argc and every argv string, then the closing argv cell.
const char* const kShowApp =
    ": .str ( addr -- ) dup strlen type ;\n"
    "1440 .str cr\n"
    "argc . cr\n"
    ": args argc 0 do argv i 4 * + @ .str space loop ; args cr\n"
    "argv argc 4 * + @ .\n"
    "bye\n";

// One option invocation: out_start is compared only as a prefix of standard output, so the long
// help text needs no copy here. An empty out_start means standard output must be wholly empty, and
// err is compared whole.
struct OptionCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* out_start;   // what standard output begins with
    const char* err;         // standard error, whole
};

// Makes gtest print a failing parameter by its case name instead of dumping the struct's bytes.
inline void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

// Help and version exit with 0 and unknown options with 2. The "memo" cases show that an option
// after an application name is still read as an option and not passed on. VW_VERSION is a string
// macro joined to the literal at compile time.
const OptionCase option_cases[] = {
    {"help", {"--help"}, 0, "Usage: vweaver [NAME [DOCUMENT]]\n", ""},
    {"short_help_after_a_name", {"memo", "-h"}, 0, "Usage: vweaver [NAME [DOCUMENT]]\n", ""},
    {"version", {"--version"}, 0, "vweaver " VW_VERSION "\n", ""},
    {"short_version", {"-V"}, 0, "vweaver " VW_VERSION "\n", ""},
    {"unknown_option", {"--bogus"}, 2, "",
     "vweaver: unknown option '--bogus'\nTry 'vweaver --help' for more information.\n"},
    {"unknown_option_after_a_name", {"memo", "-x"}, 2, "",
     "vweaver: unknown option '-x'\nTry 'vweaver --help' for more information.\n"},
};

class Options : public ::testing::TestWithParam<OptionCase> {};

TEST_P(Options, AreAnsweredBeforeAnythingStarts) {
    const OptionCase& c = GetParam();
    Launch run;
    run.args = c.args;
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.status, c.status);
    // An empty out_start selects the exact check, which catches stray output from a refused
    // option.
    if (*c.out_start)
        EXPECT_EQ(r.out.substr(0, std::string(c.out_start).size()), c.out_start) << r.out;
    else
        EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, Options, ::testing::ValuesIn(option_cases), CaseName());

// Each phrase only has to appear somewhere in the help text, in any order; the streamed part names
// the one that is missing.
TEST(Options, HelpNamesTheConventionsAndTheKeys) {
    Launch run;
    run.args = {"--help"};
    std::string out = run_vweaver(run).out;
    for (const char* part : {"NAME.app", "NAME.bin", "second argument", "installed examples folder",
                             "Space, PgDn, Enter", "q, Escape", "Shift-Tab", "--version", "VWEAVER_HISTORY",
                             "--check", "FILE:LINE: WORD: REASON"})
        EXPECT_NE(out.find(part), std::string::npos) << part;
}

// "--" ends option parsing, so "-dash" becomes the application name and -dash.app is loaded; 1000
// 1 + leaves 1001, which . prints.
TEST(Options, DoubleDashLetsANameBeginWithAMinus) {
    Launch run;
    run.args = {"--", "-dash"};
    run.files = {{"-dash.app", "1000 1 + . bye\n"}};
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("1001 "), std::string::npos) << r.out;
}

// shown is compared against everything after the "Core: N" start-up line, up to the end of output.
struct NameCase {
    const char* name;
    std::vector<std::string> args;
    const char* shown;   // what follows "Core: N\n"
};

inline void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

// kShowApp prints the document, argc, each argv string followed by a space, and then the cell
// after the last argv. With just "show", the document defaults to the name plus .sgm and argc is 2
// (the program path and the name). A second argument is taken verbatim and counts as a third argv
// entry. The cell after argv reads 0 in both cases.
const NameCase name_cases[] = {
    {"name_alone_gives_its_document", {"show"},
     "show.sgm\n2 \n" VWEAVER_BIN " show \n0 \n"},
    {"second_argument_names_the_document", {"show", "pages/intro.html"},
     "pages/intro.html\n3 \n" VWEAVER_BIN " show pages/intro.html \n0 \n"},
};

class DocumentName : public ::testing::TestWithParam<NameCase> {};

TEST_P(DocumentName, ComesFromTheCommandLine) {
    const NameCase& c = GetParam();
    Launch run;
    run.args = c.args;
    run.files = {{"show.app", kShowApp}};
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.status, 0);
    std::string core = "Core: N\n";
    size_t at = r.out.find(core);
    // ASSERT, not EXPECT: without the start-up line, find gives npos and the substr below would be
    // handed npos plus a size.
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(at + core.size()), c.shown);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, DocumentName, ::testing::ValuesIn(name_cases), CaseName());

// With three arguments no document is taken ("No document specified...\n" is exactly 25
// characters), yet argv still carries all three names after the program path.
TEST(DocumentName, ThreeArgumentsNameNoDocumentButReachArgv) {
    Launch run;
    run.args = {"a", "b", "c"};
    run.files = {{"calc.app", ": args argc 0 do argv i 4 * + @ dup strlen type space loop ;\n"
                              "args bye\n"}};
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.out.substr(0, 25), "No document specified...\n");
    EXPECT_NE(r.out.find(VWEAVER_BIN " a b c "), std::string::npos) << r.out;
}

// Limits traced: a 256-character document name is refused with status 1, and 255 is accepted with
// status 0. An application name is capped at 251, which is 255 minus the four characters of
// ".app", so 252 is refused. rfind(text, 0) == 0 is a starts-with test.
TEST(DocumentName, TooLongIsRefused) {
    Launch run;
    run.args = {"show", std::string(256, 'd')};
    RunResult r = run_vweaver(run);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind("Name too long (at most 255 characters): ddd", 0), 0u) << r.out;
    run.args = {std::string(252, 'n')};
    r = run_vweaver(run);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind("Name too long (at most 251 characters): nnn", 0), 0u) << r.out;
    run.args = {"show", std::string(255, 'd')};
    EXPECT_EQ(run_vweaver(run).status, 0);
}

// A file that cannot be opened reads as an empty string, so comparisons against it fail instead of
// throwing.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Skips every name that starts with a dot, including "." and "..". The sort makes two listings
// comparable whatever order readdir returns; a folder that cannot be opened gives an empty list.
std::vector<std::string> list_dir(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// An install into a temporary prefix, used from other folders.
class Installed : public ::testing::Test {
protected:
    // prefix is the temporary install root; examples is where the installed applications land
    // beneath it.
    std::string prefix, examples;

    // mkdtemp replaces the XXXXXX in tmpl and creates a fresh folder. The build tree is then
    // installed into it with cmake --install. Paths are wrapped in single quotes for the shell,
    // and the install log is shown only if the install fails.
    void SetUp() override {
        char tmpl[] = "/tmp/vweaver-prefix-XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        prefix = tmpl;
        examples = prefix + "/share/vweaver/examples";
        std::string cmd = std::string("'") + VW_CMAKE_COMMAND + "' --install '" + VW_BUILD_DIR +
                          "' --prefix '" + prefix + "' >'" + prefix + "/install.log' 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << read_file(prefix + "/install.log");
    }
    // Removes the whole prefix; the exit status is ignored, so a leftover folder does not fail a
    // test.
    void TearDown() override {
        std::string cmd = "rm -rf '" + prefix + "'";
        if (std::system(cmd.c_str()) != 0) { /* best effort */ }
    }
    // Like run_vweaver, but it starts the installed binary under prefix. files are placed in the
    // folder the program runs from, which these tests treat as the current folder.
    RunResult run(std::vector<std::string> args, std::string input = "",
                  std::vector<std::pair<std::string, std::string>> files = {}) {
        Launch l;
        l.program = prefix + "/bin/vweaver";
        l.args = std::move(args);
        l.input = std::move(input);
        l.files = std::move(files);
        return run_vweaver(l);
    }
};

// Checks that the binary exists and is executable by its owner, and that the man page starts with
// its .TH header. The installed examples must equal the source examples folder minus "host", and
// words.md must be byte-identical to the source copy.
TEST_F(Installed, PutsTheProgramItsManualTheWordReferenceAndEveryExampleInThePrefix) {
    struct stat st {};
    ASSERT_EQ(stat((prefix + "/bin/vweaver").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    EXPECT_EQ(read_file(prefix + "/share/man/man1/vweaver.1").rfind(".TH VWEAVER 1", 0), 0u);
    std::vector<std::string> bundled = list_dir(std::string(VW_SOURCE_DIR) + "/examples");
    EXPECT_FALSE(bundled.empty());
    // The example host program is no application: it goes with the docs.
    std::erase(bundled, "host");
    EXPECT_EQ(list_dir(examples), bundled);
    EXPECT_EQ(read_file(prefix + "/share/doc/vweaver/words.md"),
              read_file(std::string(VW_SOURCE_DIR) + "/docs/words.md"));
}

// No calc.app is placed beside the run, so the banner and 144 (12 squared) show that the installed
// calculator was found.
TEST_F(Installed, FindsItsApplicationsFromAnyFolder) {
    RunResult r = run({"calc"}, "12 sq .\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("vweaver calculator"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("144 "), std::string::npos) << r.out;
    // Without a name, calc.app comes from there too.
    EXPECT_NE(run({}, "bye\n").out.find("vweaver calculator"), std::string::npos);
}

// The installed HTML reader prints the title, a blank line, then the paragraph indented by one
// space with &amp; decoded.
TEST_F(Installed, ShowsAPageInTheCurrentFolderWithTheInstalledHtmlReader) {
    RunResult r = run({"html", "page.html"}, "",
                      {{"page.html", "<html><title>Notes</title><p>Hello &amp; welcome.</p></html>\n"}});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Notes\n\n Hello & welcome.\n"), std::string::npos) << r.out;
}

TEST_F(Installed, TakesTheDocumentFromTheApplicationsFolder) {
    // A show.app written into the installed folder. When no document is named, the default
    // show.sgm is resolved in that same folder; a named document stays exactly as typed.
    std::ofstream(examples + "/show.app") << kShowApp;
    std::string out = run({"show"}).out;
    EXPECT_NE(out.find("Core: N\n" + examples + "/show.sgm\n"), std::string::npos) << out;
    out = run({"show", "mine.sgm"}).out;
    EXPECT_NE(out.find("Core: N\nmine.sgm\n"), std::string::npos) << out;
}

// A show.app beside the run wins over the installed one: it prints 1002, not kShowApp's output.
TEST_F(Installed, LooksInTheCurrentFolderFirst) {
    std::ofstream(examples + "/show.app") << kShowApp;
    std::string out = run({"show"}, "", {{"show.app", "1000 2 + . bye\n"}}).out;
    EXPECT_NE(out.find("1002 "), std::string::npos) << out;
    // Only a show.bin is present here, and no output may mention the installed folder, so a sealed
    // file beside the run also takes precedence.
    out = run({"show"}, "", {{"show.bin", "\x0a"}}).out;   // a sealed copy here wins too
    EXPECT_EQ(out.find(examples), std::string::npos) << out;
    // A name with a folder in it is looked up there alone.
    out = run({"./show"}).out;
    EXPECT_NE(out.find("File open error: ./show.app\n"), std::string::npos) << out;
}

// A folder that comes with a page may hold a script named as an installed
// application, in any case, readable or sealed: it is run in the legacy
// way, with a warning; --installed runs the installed reader whatever lies
// beside the page.
TEST_F(Installed, InstalledRunsNoScriptOfTheCurrentFolder) {
    // page is a minimal HTML document; planted prints "planted" and exits, so its output shows
    // which script actually ran.
    const std::string page = "<html><title>Notes</title><p>Hello &amp; welcome.</p></html>\n";
    const std::string planted = ".( planted) bye ";
    std::string sealed;
    // Builds the sealed form by XOR-ing each byte with 26, the form expected in a .bin file.
    for (char c : planted) sealed += char(c ^ 26);
    // The mixed-case names Html.App and HTML.BIN must still shadow the installed "html"
    // application.
    for (const auto& [file, text] : {std::pair<std::string, std::string>{"Html.App", planted + "\n"},
                                     {"HTML.BIN", sealed + "\n"}}) {
        SCOPED_TRACE(file);
        // Without the option, the local script runs and the exact two-line warning goes to
        // standard error.
        RunResult r = run({"html", "page.html"}, "", {{"page.html", page}, {file, text}});
        EXPECT_NE(r.out.find("planted"), std::string::npos) << r.out;
        EXPECT_EQ(r.err, "vweaver: warning: " + file +
                             " in the current folder is run, not the installed application html;\n"
                             "vweaver: 'vweaver --installed html' runs the installed one\n");
        // The long and short forms must both ignore the local file. They run the installed reader,
        // with empty standard error and status 0.
        for (const char* option : {"--installed", "-i"}) {
            r = run({option, "html", "page.html"}, "", {{"page.html", page}, {file, text}});
            EXPECT_EQ(r.out.find("planted"), std::string::npos) << r.out;
            EXPECT_NE(r.out.find("Notes\n\n Hello & welcome.\n"), std::string::npos) << r.out;
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(r.status, 0);
        }
    }
    // Without a name: the installed calculator, not a calc.app here.
    RunResult r = run({"--installed"}, "bye\n", {{"calc.app", planted + "\n"}});
    EXPECT_NE(r.out.find("vweaver calculator"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("planted"), std::string::npos) << r.out;
}

// A path given to --installed is a usage error (status 2, nothing on standard output). An unknown
// name exits with 1 even though nosuch.app lies in the current folder, because only the installed
// folder is searched.
TEST_F(Installed, InstalledRefusesAPathAndANameNotInstalled) {
    RunResult r = run({"--installed", "./html", "page.html"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "vweaver: --installed takes the name of an installed application, not a path: "
                     "./html\n");
    r = run({"--installed", "nosuch"}, "", {{"nosuch.app", "1 .\n"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "vweaver: no installed application nosuch in " + examples + "\n");
}

// A script here that is the installed one (a link to it, or the installed
// folder itself) shadows nothing: no warning.
TEST_F(Installed, NoWarningWhenTheScriptHereIsTheInstalledOne) {
    // The run folder gets symlinks to the installed memo.app and memo.sgm. "Quarterly report"
    // comes from the installed document, and empty standard error shows that a link to the
    // installed file triggers no shadowing warning.
    Launch l;
    l.program = prefix + "/bin/vweaver";
    l.args = {"memo"};
    // prepare receives the run folder before the program starts. An ASSERT failure inside this
    // lambda returns only from the lambda, but gtest still records it.
    l.prepare = [&](const std::string& dir) {
        for (const char* f : {"/memo.app", "/memo.sgm"})
            ASSERT_EQ(symlink((examples + f).c_str(), (dir + f).c_str()), 0);
    };
    RunResult r = run_vweaver(l);
    EXPECT_NE(r.out.find("Quarterly report"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
}

}  // namespace
