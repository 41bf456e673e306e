// pages.cpp - fuzz target: any bytes as an HTML page, read through the HTML
// front end (the application defines html_document) by an application that
// shows text, attributes and references and pages with marks and the search.
#include <cstdint>
#include <cstring>

#include "fuzz.h"
#include "sandbox/sandbox.h"

namespace {

const char application[] = R"(\ page.app - HTML pages through the front end
: html_document 1 ;
: attrib_not_found drop ;
400 string body   80 string a.href   80 string img.alt   80 string input.checked
: <p>      body read_into ;
: </p>     body display clear_read ;
: <pre>    body read_into ;
: </pre>   body display clear_read ;
: <a>      a.href dup strlen type ;
: <img>    img.alt dup strlen type ;
: <input>  input.checked c@ drop ;
: <h1>     mark_position ;
variable moves
: back?    moves @ 4 < dup if 1 moves +! then ;
: <h2>     back? if prev_mark then ;
: <h3>     back? if 1 24 simple_find then ;
: &amp;    " &" ;   : &lt;  " <" ;   : &quot;  " ''" ;
: </html>  #tib >in ! bye ;
sviewer
)";

const char keyboard[] = "the\n\nx\n" "1 2 + .\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::fresh_dir();
    fuzz::write_file("page.app", reinterpret_cast<const uint8_t*>(application),
                     std::strlen(application));
    fuzz::write_file("page.html", data, size);
    sandbox::run("page.app", "page.html", keyboard);
    return 0;
}
