// documents.cpp - fuzz target: any bytes as the document of a fixed
// application.
//
// The application below uses every word of the viewer: text fields, the
// layout writers (display, center, verbatim, prints), entities, attributes,
// the console words and vectors, marks, a document shown from a tag word,
// and the search, whose questions the keyboard answers from a script.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz.h"
#include "sandbox/sandbox.h"

namespace {

const char application[] = R"(\ doc.app - every viewer word, for any document
200 string body   80 string title   40 string a.href   40 string a.name
20 string img.src   20 string p.class
: <title>  title read_into ;
: </title> title center clear_read ;
: <p>      body read_into ;
: </p>     body display clear_read ;
: <verb>   body 1+ read_into ;          \ the text up to </verb>, after a count
: </verb>  body verbatim clear_read ;   \ byte, ends the lines copied as they stand
: <h1>     cls 1 1 gotoxy title read_into ;
: </h1>    title dup strlen type next_line clear_read ;
: <b>      bold_on ;   : </b>  bold_off ;
: <a>      ;           : </a>  a.href dup strlen type ;
: <img>    img.src dup strlen type  " [img]" prints ;
: <hr>     mark_position ;
variable moves                          \ a few steps back, so no document
: back?    moves @ 4 < dup if 1 moves +! then ;   \ loops for ever
: <prev>   back? if prev_mark then ;  : <next>  next_mark ;
: <seek>   back? if curr_cit @ 2 - seek_mark then ;
: <find>   back? if 1 24 simple_find then ;   \ the search steps back too
: <key>    key drop pause ;
: <margin> 10 left_margin ! 60 right_margin ! 1 fmt_flag ! ;
: <flags>  new_line_flag @ this_field @ + drop ;
: <vec>    type_vector @ drop  65 emit cr ;
: <mark>   65 31 marker fill  0 marker 31 + c! ;
: <inner>  sgml_file " inner.sgm" 1+ strcpy drop sviewer
           sgml_file " doc.sgm" 1+ strcpy drop ;
: <abort>  abort ;
: <end>    #tib >in ! bye ;
: &amp;    " &" ;   : &lt;  " <" ;   : &gt;  " >" ;
: &pct;    " percent" ;   : &none; ;
sviewer
)";

const char inner[] = "<title>Inner</title><p>an inner &amp; document</p><hr><end>\n";

// The answers the keyboard gives: search strings, keys, and at the end of
// the viewer a few lines at the prompt.
const char keyboard[] = "the\n\nx\nzz\n" "abcd\n" "1 2 + .\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::fresh_dir();
    fuzz::write_file("doc.app", reinterpret_cast<const uint8_t*>(application),
                     std::strlen(application));
    fuzz::write_file("inner.sgm", reinterpret_cast<const uint8_t*>(inner), std::strlen(inner));
    fuzz::write_file("doc.sgm", data, size);
    sandbox::run("doc.app", "doc.sgm", keyboard);
    return 0;
}
