\ guide.app - the vweaver user guide, shown a section at a time.
\ Started by "vweaver guide" (scripts/run without a name): the words below
\ lay out the tags of guide.sgm, and the last lines show it with sviewer.
\ Each section opens with <sect>, whose word records a mark, waits for the
\ reader's key and pages with the mark words; / searches with simple_find.
\ When standard input ends, the rest of the guide is shown without waiting.

\ ---- the window and the characters -----------------------------------------
\ The guide takes the whole window (window_size): its text on every row but
\ the last two, the status line and the search prompt on the last; 80 x 25
\ through pipes. Its text is UTF-8 (utf8_text), and a line is measured in
\ columns as the console measures it, with the widths the engine hands over
\ (char_widths): widths below 65536 go to a byte map, which the engine
\ fills itself (char_width_map), the few ranges above it to a list.

: utf8_text ;
variable scols  80 scols !
variable srows  25 srows !
: window_size ( cols rows -- )   srows ! scols ! ;
: last_row ( -- row )      srows @ 2 - ;

65536 string wmap                \ per code point below 65536: its columns
50 12 * string astral            \ ranges above: first, last, columns
variable nastral
variable wc  variable wfrom  variable wn
: wfill    ( c from n -- )       \ n bytes of wmap from code point from on
  wn ! wfrom ! wc !
  begin wn @ 0> while
    wc @  wn @ 32767 min  wmap wfrom @ +  fill  32767 wfrom +!  -32767 wn +!
  repeat ;
1 0 65536 wfill
variable wa  variable wb  variable ww
: char_widths ( first last columns -- )
  ww ! wb ! wa !
  wa @ 65536 < if  ww @ wa @  wb @ 65535 min wa @ - 1+  wfill  then
  wb @ 65535 > nastral @ 50 < and if
    astral nastral @ 12 * +  wa @ 65536 max over !  wb @ over 4 + !  ww @ swap 8 + !
    1 nastral +!
  then ;
: char_width_map ( -- addr n )  wmap 65536 ;
: in_range? ( cp rec -- f )  2dup @ < 0= >r 4 + @ > 0= r> and ;
: awidth   ( cp -- n )
  1 swap  nastral @ ?dup if 0 do
    dup astral i 12 * + in_range? if swap drop astral i 12 * + 8 + @ swap then
  loop then drop ;
: width    ( cp -- n )     dup 65536 < if wmap + c@ else awidth then ;
: clen     ( c -- n )      \ a character's bytes, from its lead byte
  dup 128 < if drop 1 else dup 224 < if drop 2 else 240 < if 3 else 4 then then then ;
: decode   ( p n -- cp )   \ the lead byte at p and n continuation bytes
  over c@ over 1 = if 31 else over 2 = if 15 else 7 then then and
  swap 1+ 1 do 64 * over i + c@ 63 and + loop swap drop ;
: cwidth   ( p -- n )      \ the columns of the character at p
  dup c@ 255 and dup 128 < if drop drop 1 else clen 1- decode width then ;

\ ---- breaking lines ------------------------------------------------------------
\ A text is broken into lines as display breaks it: a line is broken once
\ it holds more than lim columns, at the next character when that is a
\ blank, else at the last blank of the line, else after the characters
\ that fit. Offsets are bytes of the text tx (tn bytes long).

variable tx  variable tn  variable lim  variable cc
variable ls  variable li  variable le
: blank?   ( k -- f )      tx @ + c@ 32 = ;
: w@       ( k -- n )      tx @ + cwidth ;
: l@       ( k -- n )      tx @ + c@ 255 and clen ;
: fits     ( -- )          \ li: past the characters from ls on that fit in lim columns
  ls @ li !  0 cc !
  begin li @ tn @ < if li @ w@ cc @ + lim @ > 0= else 0 then while
    li @ w@ cc +!  li @ l@ li +!
  repeat ;
: back_to_blank ( j -- j' )  begin dup ls @ > if dup 1- blank? 0= else 0 then while 1- repeat ;
: hard     ( -- len next )   \ no blank to break at: what fits, at least one character
  li @ ls @ = if
    le @ li !  begin li @ tn @ < if li @ w@ 0= else 0 then while li @ l@ li +! repeat
  then  li @ ls @ -  li @ ;
: line_end ( s -- len next )
  ls !  fits
  li @ tn @ < 0= if  tn @ ls @ -  tn @  else                 \ the rest fits
  li @ dup l@ + le !                                         \ past the character that did not
  le @ tn @ < if le @ blank? else 0 then if  le @ ls @ -  le @ 1+  else
  le @ back_to_blank dup ls @ > if  dup 1- ls @ -  swap  else  drop hard  then
  then then ;

\ ---- the screen ---------------------------------------------------------------------
\ A section starts on a clear screen; its text takes rows 1 to last_row and
\ goes on to a new screen, after a key, when it does not fit. The script
\ counts the rows itself, so every line goes to a known place whatever
\ display did before. Each line of a paragraph is written by display (so
\ that a search marks it in bold), with margins that never wrap it again.

4000 string body                 \ the text of the element being read
1000 string ln                   \ a line as display takes it, zero-terminated
variable row                     \ the row the next line takes
variable gap                     \ blank rows owed before the next block
variable elem                    \ the element being laid out, from 1 in its section
variable lstart  variable lnext  \ where the line starts in it, and where the next one does
variable first_e  variable first_o   \ the element and offset of the line on row 1
variable goal_e  -1 goal_e !     \ after a resize: the element and offset of the
variable goal_o                  \ line to start the screen with
variable abandon                 \ 1: the document moved; the element draws no more

: margins  ( left right -- )  right_margin !  left_margin ! ;
: .n       ( n -- )        0 <# #s #> type ;           \ a number, on the console
: screen   ( -- )          cls  1 row !  0 gap ! ;
: page     ( -- )          screen  0 elem !  0 abandon ! ;

\ ---- the reader's keys ------------------------------------------------------
\ Special keys arrive as 0 and a scan code; they are numbered 256 + code
\ here: Home 327, PgUp 329, PgDn 337, and 383 a resize of the window.

variable stream                  \ 1 once standard input has ended
variable shown                   \ 1 once a section is on the screen
variable section                 \ the section on the screen, from 0
variable at_end                  \ 1 at the end tag
variable sections                \ sections in the guide, 0 when not known
variable mid                     \ 1 while a section goes on past the screen

\ The viewer keeps marks 0 to 999. Past the table's end the sections are
\ counted without being recorded (a 1001st mark_position would end the
\ program): b no longer steps back, nor does a resize lay the section out
\ again from its start; Home and the search still work.
1000 constant marks
: mark     ( -- )   curr_cit @ marks < if mark_position else 1 curr_cit +! then ;

200 string line
\ Counts the lines of the document that begin with <sect>.
: count_sections ( -- n )
  0 sgml_file strlen 127 < if
    here sgml_file strcpy drop  READ fopen ?dup if
      >r begin line 200 r@ fgets while
        line 1+ " <sect>" 1+ 6 strncmp 0= if 1+ then
      repeat r> fclose
    then
  then ;

: status_text ( -- )
  at_end @ if  " End of the guide" count type
  else  " Section " count type  section @ 1+ .n
        sections @ if  "  of " count type  sections @ .n  then
  then ;
: keys     ( -- caddr )    \ the keys, in full where they fit
  scols @ 72 < if "    Space b Home / q" else
  "    Space next  b back  Home first  / search  q quit" then ;
: status   ( -- )
  1 srows @ gotoxy  bold_on  status_text  keys count type  bold_off ;

\ A resize met by the search's own key wait leaves its 127 without the 0.
: get_key  ( -- k )   key dup 0= if drop key 256 + then  dup 127 = if drop 383 then ;

: quit     ( -- )     stream @ 0= if cls then  #tib >in !  bye ;
: forward  ( -- )     at_end @ if quit then  next_mark ;
\ The document goes back to the start of section s. Within a section the
\ rest of its line is dropped and the element under way draws no more.
: restart  ( s -- )
  dup section !  next_mark seek_mark  mid @ if #tib >in !  1 abandon ! then ;
\ A resize: the section on the screen again, from the line that was first.
: resized  ( -- )     first_e @ goal_e !  first_o @ goal_o !  section @ restart ;
\ A search from within a section: simple_find puts the document at the
\ section that holds the text, or, when there is none, at the one before
\ this (it expects to be asked between two sections): then this one again.
: find     ( -- )
  next_mark 1 srows @ simple_find
  mid @ if  #tib >in !  1 abandon !
    curr_cit @ section @ 1+ < if next_mark section @ seek_mark then
    curr_cit @ 1- section !
  then ;

\ The keys, grouped by what they do.
: any_of   ( k a b c -- f )   >r >r over = swap r> over = rot or swap r> = or ;
: next?    ( k -- f )   dup 32 13 10 any_of  swap 337 = or ;
: back?    ( k -- f )   98 66 329 any_of  curr_cit @ marks > 0= and ;
: quit?    ( k -- f )   113 81 27 any_of ;

\ Acts on key k; true when the viewer should go on. Within a section, next
\ goes on to its next screen and back to its start.
: act      ( k -- f )
  dup -1 = if drop  1 stream !  mid @ 0= if forward then  1 else
  dup next? if drop mid @ 0= if forward then 1 else
  dup back? if drop mid @ if section @ restart else prev_mark then 1 else
  dup 327 = if drop 0 restart 1 else
  dup 383 = if drop section @ marks < dup if resized then else
  dup 47 = if drop find 1 else
  quit? if quit then  0
  then then then then then then ;

\ At a section's tag: the section before it has been shown; wait for the
\ reader, then start the next one (or the one the key chose) on a clear
\ screen.
: wait     ( -- )
  shown @ stream @ 0= and if begin status get_key act until then
  1 shown !  curr_cit @ 1- section ! ;
\ Within a section whose text goes on past the screen.
: more     ( -- )
  stream @ 0= if  1 mid !  begin status get_key act until  0 mid !  then ;

\ ---- laying out lines -----------------------------------------------------------

: block    ( -- )          goal_e @ 0< if gap @ row +! then  0 gap ! ;   \ the blank rows owed
: element  ( -- )          abandon @ if page then  1 elem +!  block ;

\ Control characters of the document never reach the screen or a pipe:
\ the C0 controls but the line feed, and DEL, are dropped from a text
\ before it is laid out (the console shows the C1 controls of UTF-8 text
\ as U+FFFD).
: control? ( c -- f )      dup 32 < over 10 = 0= and  swap 127 = or ;
: clean    ( addr -- addr )
  dup dup
  begin over c@ while
    over c@ 255 and control? 0= if over c@ over c! 1+ then  swap 1+ swap
  repeat  0 swap c! drop ;

\ Line feeds inside a text become blanks, and blanks and line feeds at its
\ end are cut off, so that it is laid out as one paragraph.
: trim     ( addr -- addr )
  clean dup dup strlen +
  begin 2dup < if dup 1- c@ dup 32 = swap 10 = or else 0 then while 1- repeat
  0 swap c! ;
: unfold   ( addr -- addr )
  trim dup begin dup c@ ?dup while 10 = if 32 over c! then 1+ repeat drop ;

\ Whether the line from lstart to lnext is shown: not before the line that
\ a resize asked for.
: wanted?  ( -- f )
  goal_e @ 0< if 1 else
    elem @ goal_e @ > elem @ goal_e @ = lnext @ goal_o @ > and or
    dup if -1 goal_e ! then
  then ;
\ The next line goes to column col of the next row: true when it is
\ shown, the cursor then in its place. A full screen waits for a key first.
: line?    ( col -- f )
  abandon @ wanted? 0= or if drop 0 else
    row @ last_row > if  more  abandon @ 0= if screen then  then
    abandon @ if drop 0 else
      row @ 1 = if elem @ first_e ! lstart @ first_o ! then
      row @ gotoxy 1
    then
  then ;

\ The text at addr broken into lines of lim columns, written at column col
\ by display; the first line of a list item gets its dash at column 3.
variable col  variable dash
: .line    ( len -- )
  tx @ lstart @ + ln rot dup >r cmove  0 ln r> + c!
  dash @ lstart @ 0= and if 3 row @ gotoxy  " - " count type  col @ row @ gotoxy then
  ln display ;
: lines    ( addr col lim -- )
  lim ! col !  dup tx !  strlen tn !  1 1000 margins
  0 begin dup tn @ < abandon @ 0= and while
    dup lstart !  line_end lnext !
    col @ line? if .line 1 row +! else drop then
    lnext @
  repeat drop ;

\ A heading: centred in bold, lines as wide as the window allows.
: heading  ( addr -- )
  dup tx !  strlen tn !  scols @ 3 - lim !  1 scols @ margins
  0 begin dup tn @ < abandon @ 0= and while
    dup lstart !  line_end lnext !
    1 line? if  tx @ lstart @ + ln rot dup >r cmove  0 ln r> + c!
                bold_on ln center bold_off  1 row +!  else drop then
    lnext @
  repeat drop ;

\ An example: its lines as they stand, five columns in; a line wider than
\ the window goes on below (at 80 columns every line of the guide fits).
variable fc
: fit      ( a n c -- n' )     \ bytes of the longest start of a n within c columns
  fc !  over + over
  begin 2dup > if dup cwidth fc @ > 0= else 0 then while
    dup cwidth negate fc +!  dup c@ 255 and clen +
  repeat  swap drop swap - ;
: eol      ( addr -- addr' )    \ the line end or zero byte that ends this line
  begin dup c@ dup 0= swap 10 = or 0= while 1+ repeat ;
: piece    ( a n -- )           \ a line of an example, or what is left of it
  begin
    2dup scols @ 5 - fit 1 max over min    ( a n k )
    >r over body - dup lstart !  r@ + lnext !
    5 line? if over r@ type 1 row +! then
    r@ - swap r> + swap
  dup 0> abandon @ 0= and 0= until drop drop ;
: example  ( addr -- )
  trim begin dup eol  2dup over - piece
    dup c@ 0= abandon @ or 0= while  swap drop 1+  repeat
  drop drop ;

\ ---- the elements ---------------------------------------------------------

: <h>      body read_into ;
: </h>     element  body unfold heading  1 gap !  clear_read ;
: <p>      body read_into ;
: </p>     element  body unfold 3 scols @ 5 - lines  1 gap !  clear_read ;
: <li>     body read_into ;              \ an item of a list: a dash, then the
: </li>    element  1 dash !                \ text wrapped two further in
           body unfold 5 scols @ 7 - lines  0 dash !  clear_read ;
: </ul>    1 gap ! ;
: <pre>    body read_into ;
: </pre>   element  body example  1 gap !  clear_read ;
\ An example in the language (every one runs as written): laid out as <pre>.
: <code>   <pre> ;
: </code>  </pre> ;

: &lt;     " <" ;
: &gt;     " >" ;
: &amp;    " &" ;

: <sect>   0 at_end !  mark wait  page ;
: <end>    1 at_end !  stream @ if quit then  mark wait  page ;

{ <sect>} here marker swap strcpy drop     \ the search counts these lines as sections
count_sections sections !
sviewer
bye
