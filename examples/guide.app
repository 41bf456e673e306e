\ guide.app - the vweaver user guide, shown a section at a time.
\ Started by "vweaver guide" (scripts/run without a name): the words below
\ lay out the tags of guide.sgm, and the last lines show it with sviewer.
\ Each section opens with <sect>, whose word records a mark, waits for the
\ reader's key and pages with the mark words; / searches with simple_find.
\ When standard input ends, the rest of the guide is shown without waiting.

\ ---- the screen ---------------------------------------------------------
\ A section fills rows 1 to 23 from the top of a clear screen; row 25 holds
\ the status line and the search prompt. The script counts the rows itself,
\ so every block starts at a known place, whatever display did before.

4000 string body                 \ the text of the element being read
80 string blanks  32 80 blanks fill
variable row                     \ the row the next block starts on
variable gap                     \ blank rows owed before the next block

: at_row   ( col -- )      row @ gotoxy ;
: margins  ( left right -- )  right_margin !  left_margin ! ;
: .n       ( n -- )        0 <# #s #> type ;           \ a number, on the console
: block    ( -- )          gap @ row +!  0 gap ! ;     \ pay the blank rows owed
: page     ( -- )          cls  1 row !  0 gap ! ;

\ Line feeds inside a text become blanks, and blanks and line feeds at its
\ end are cut off, so that display wraps it as one paragraph.
: trim     ( addr -- addr )
  dup dup strlen +
  begin 2dup < if dup 1- c@ dup 32 = swap 10 = or else 0 then while 1- repeat
  0 swap c! ;
: unfold   ( addr -- addr )
  trim dup begin dup c@ ?dup while 10 = if 32 over c! then 1+ repeat drop ;

\ How many rows display takes for the text at addr, len characters long:
\ a line is broken once it holds more than right_margin characters, at the
\ next character when that is a blank, else at the last blank of the line,
\ else after right_margin characters.
variable txt  variable len  variable start  variable at  variable rows
: blank?   ( k -- f )      txt @ + c@ 32 = ;
: break    ( -- next )     \ where the next line starts
  at @ len @ < if at @ blank? else 0 then
  if  at @ 1+
  else
    at @ begin dup start @ > if dup 1- blank? 0= else 0 then while 1- repeat
    dup start @ > 0= if drop start @ right_margin @ + then
  then ;
variable more                    \ 0 when the text ended at a break
: lines    ( addr len -- n )
  len !  txt !  0 start !  0 at !  0 rows !  1 more !
  begin at @ len @ < more @ and while
    1 at +!
    at @ start @ - right_margin @ > if
      break  1 rows +!
      dup len @ < if dup start ! at ! else drop 0 more ! then
    then
  repeat rows @ more @ + ;

\ ---- the elements ---------------------------------------------------------

: <h>      body read_into ;
: </h>     block  1 80 margins  1 at_row  bold_on body trim center bold_off
           1 row +!  1 gap !  clear_read ;
: <p>      body read_into ;
: </p>     block  3 75 margins  3 at_row  body unfold dup display
           dup strlen lines row +!  1 gap !  clear_read ;
: <li>     body read_into ;              \ an item of a list: a dash, then the
: </li>    block  3 at_row  " - " count type       \ text wrapped two further in
           5 73 margins  body unfold dup display  dup strlen lines row +!  clear_read ;
: </ul>    1 gap ! ;

\ An example: its lines as they stand, four columns in.
: eol      ( addr -- addr' )    \ the line end or zero byte that ends this line
  begin dup c@ dup 0= swap 10 = or 0= while 1+ repeat ;
: <pre>    body read_into ;
: </pre>   block  body trim
           begin dup eol  5 at_row  2dup over - type  1 row +!
                 dup c@ while  swap drop 1+  repeat
           drop drop  1 gap !  clear_read ;
\ An example in the language (every one runs as written): laid out as <pre>.
: <code>   <pre> ;
: </code>  </pre> ;

: &lt;     " <" ;
: &gt;     " >" ;
: &amp;    " &" ;

\ ---- the reader's keys ------------------------------------------------------
\ Special keys arrive as 0 and a scan code; they are numbered 256 + code
\ here: Home 327, PgUp 329, PgDn 337.

variable stream                  \ 1 once standard input has ended
variable shown                   \ 1 once a section is on the screen
variable section                 \ the section on the screen, from 0
variable at_end                  \ 1 at the end tag
variable sections                \ sections in the guide, 0 when not known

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
: status   ( -- )
  1 25 gotoxy  bold_on  status_text
  "    Space next  b back  Home first  / search  q quit" count type  bold_off ;

: get_key  ( -- k )   key dup 0= if drop key 256 + then ;

: quit     ( -- )     stream @ 0= if cls then  #tib >in !  bye ;
: forward  ( -- )     at_end @ if quit then  next_mark ;

\ The keys, grouped by what they do.
: any_of   ( k a b c -- f )   >r >r over = swap r> over = rot or swap r> = or ;
: next?    ( k -- f )   dup 32 13 10 any_of  swap 337 = or ;
: back?    ( k -- f )   98 66 329 any_of ;
: quit?    ( k -- f )   113 81 27 any_of ;

\ Acts on key k; true when the viewer should go on.
: act      ( k -- f )
  dup -1 = if drop  1 stream !  forward  1 else
  dup next? if drop forward 1 else
  dup back? if drop prev_mark 1 else
  dup 327 = if drop next_mark 0 seek_mark 1 else
  dup 47 = if drop next_mark 1 25 simple_find 1 else
  quit? if quit then  0
  then then then then then ;

\ At a section's tag: the section before it has been shown; wait for the
\ reader, then start the next one (or the one the key chose) on a clear
\ screen.
: wait     ( -- )
  shown @ stream @ 0= and if begin status get_key act until then
  1 shown !  curr_cit @ 1- section ! ;
: <sect>   0 at_end !  mark_position wait  page ;
: <end>    1 at_end !  stream @ if quit then  mark_position wait  page ;

{ <sect>} here marker swap strcpy drop     \ the search counts these lines as sections
count_sections sections !
sviewer
bye
