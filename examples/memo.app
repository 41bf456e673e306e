\ memo.app - the smallest document application: shows memo.sgm.
\ Started as "vweaver memo": this script is loaded, defines a word for each
\ tag, entity and stopping tag of the memo, and its last line shows it.

200 string body                             \ the text between two tags lands here

: <title>   body read_into ;                \ capture the title in body
: </title>  body center clear_read ;        \ centre it, back to the scratch field
: <p>       body read_into ;                \ capture a paragraph in body
: </p>      body display clear_read ;       \ write it, wrapped between the margins
: &pct;     " percent" ;                    \ the entity &pct; expands to this text
: <end>     #tib >in ! bye ;                \ stop the viewer; the interpreter goes on
                                            \ with the next line here, not with the
                                            \ rest of the document's line

sviewer
