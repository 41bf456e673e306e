// main.cpp - the vweaver program: the command-line options, then the engine.
//
//   vweaver [NAME [DOCUMENT]]
//   vweaver --installed [NAME [DOCUMENT]]
//   vweaver --check NAME [DOCUMENT]
//   vweaver --help | --version
// Options may stand anywhere before "--"; --size COLSxROWS gives the
// window's size to applications that ask for it.
// With NAME, the start-up script is NAME.app (or its sealed copy NAME.bin)
// and the document NAME.sgm, or DOCUMENT when it is given; without NAME, the
// start-up script is calc.app. With --installed it is taken from the
// installed examples folder alone. Options are read before anything starts,
// so --help and --version print plain text whatever the terminal, and the
// start-up lookup's warnings and refusals come before the screen is used.
#include <cstdio>
#include <cstring>
#include <vector>

#include "check.h"
#include "core/start.h"
#include "io/sources.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "program.h"
#include "subsystems.h"

namespace {

void usage() {
    char dir[4096];
    bool installed = installed_examples_dir(dir, sizeof dir);
    std::printf(
        "Usage: vweaver [NAME [DOCUMENT]]\n"
        "       vweaver --installed [NAME [DOCUMENT]]\n"
        "       vweaver --check NAME [DOCUMENT]\n"
        "       vweaver --help | --version\n"
        "\n"
        "Runs the application script NAME.app, which shows the document NAME.sgm;\n"
        "a second argument names the document instead (vweaver html page.html).\n"
        "When NAME.app does not exist, its sealed copy NAME.bin is run. Without NAME,\n"
        "vweaver says \"No document specified...\" and loads calc.app. After the\n"
        "script, the prompt \"V-Weaver> \" reads the language from the keyboard;\n"
        "bye or the end of input ends the program.\n"
        "\n"
        "NAME.app and NAME.bin are looked up in the current folder first, then in\n"
        "the installed examples folder,\n"
        "  %s%s\n"
        "and the document NAME.sgm is then taken from the folder where the\n"
        "application was found. A script in the current folder that has the name\n"
        "of an installed application is run in its place, with a warning.\n"
        "\n"
        "To read a page from elsewhere (downloaded, unpacked, shared), use\n"
        "  vweaver --installed html page.html\n"
        "so that no html.app or HTML.BIN lying beside the page is run instead of\n"
        "the installed reader.\n"
        "\n"
        "Errors in a script file or a document are reported on standard error as\n"
        "FILE:LINE: WORD: REASON, besides the messages the language prints.\n"
        "\n"
        "Options:\n"
        "  -i, --installed  run the installed application NAME (calc without NAME),\n"
        "                   never a script of the current folder\n"
        "  --check          load NAME.app as vweaver NAME would, with the viewer,\n"
        "                   commands, file writes, bye and key waits inert; report\n"
        "                   every error with its place; exit 0 when there was none,\n"
        "                   1 otherwise\n"
        "  -h, --help       show this help and exit\n"
        "  -V, --version    show the version and exit\n"
        "  --size COLSxROWS\n"
        "                   the window's size for applications that ask for it\n"
        "                   (window_size), from 40x10 to 1000x1000; without it the\n"
        "                   terminal's size, or 80x25 through pipes\n"
        "  --               end of options (a NAME may then begin with '-')\n"
        "\n"
        "Keys of the bundled reader applications (guide, html):\n"
        "  Space, PgDn, Enter  next section      b, PgUp    previous section\n"
        "  Home                first section     /          search forward\n"
        "  q, Escape           quit\n"
        "and in html: a link's number then Enter, or Tab and Shift-Tab to pick a\n"
        "link on the screen then Enter, follows it; Backspace or h goes back.\n"
        "\n"
        "At the prompt on a terminal: Emacs-style line editing, Up and Down recall\n"
        "earlier lines, Ctrl-R searches them, TAB completes the words of the\n"
        "dictionary. Lines are kept between runs in ~/.vweaver_history;\n"
        "VWEAVER_HISTORY=off keeps no file, VWEAVER_HISTORY=FILE names another.\n"
        "See vweaver(1).\n",
        dir, installed ? "" : " (not installed)");
}

// Reads "COLSxROWS" within the sizes the console takes.
bool parse_size(const char* text, int* cols, int* rows) {
    char rest;
    if (std::sscanf(text, "%dx%d%c", cols, rows, &rest) != 2) return false;
    return *cols >= MIN_COLS && *cols <= MAX_COLS && *rows >= MIN_ROWS && *rows <= MAX_ROWS;
}

}  // namespace

int main(int argc, char** argv) {
    // The program's one engine, made first: the options set its console.
    install_subsystems();
    engine_reset();
    // argv[0] and the operands; a first "--" ends the options and is dropped.
    std::vector<char*> args{argv[0]};
    bool options = true, installed = false, check = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (options && std::strcmp(a, "--") == 0) {
            options = false;
            continue;
        }
        if (!options || a[0] != '-' || a[1] == 0) {
            args.push_back(argv[i]);
            continue;
        }
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            usage();
            return 0;
        }
        if (std::strcmp(a, "--check") == 0) {
            check = true;
            continue;
        }
        if (std::strcmp(a, "--version") == 0 || std::strcmp(a, "-V") == 0) {
            std::printf("vweaver %s\n", VW_VERSION);
            return 0;
        }
        if (std::strcmp(a, "--installed") == 0 || std::strcmp(a, "-i") == 0) {
            installed = true;
            continue;
        }
        if (std::strcmp(a, "--size") == 0 || std::strncmp(a, "--size=", 7) == 0) {
            const char* size = a[6] == '=' ? a + 7 : (i + 1 < argc ? argv[++i] : "");
            int cols, rows;
            if (!parse_size(size, &cols, &rows)) {
                std::fprintf(stderr,
                             "vweaver: --size wants COLSxROWS, from %dx%d to %dx%d, not '%s'\n",
                             MIN_COLS, MIN_ROWS, MAX_COLS, MAX_ROWS, size);
                return 2;
            }
            console_fix_size(cols, rows);
            continue;
        }
        std::fprintf(stderr,
                     "vweaver: unknown option '%s'\n"
                     "Try 'vweaver --help' for more information.\n",
                     a);
        return 2;
    }
    // The start-up script: NAME.app with one or two operands, else calc.app.
    const char* name = args.size() == 2 || args.size() == 3 ? args[1] : "calc";
    if (int status = startup_lookup(name, installed); status >= 0) return status;
    args.push_back(nullptr);
    if (check) return check_application(int(args.size()) - 1, args.data());
    return vw_main(int(args.size()) - 1, args.data());
}
