\ html.app - shows simple HTML pages: "vweaver html page.html".
\
\ The words below lay the page out line by line: the title and <h1>
\ centred in bold, other headings in bold, paragraphs wrapped, lists
\ indented (numbered for <ol>), <pre> text as it stands, bold for <b>,
\ <strong>, <i> and <em>, links numbered in the text with their targets
\ listed after the paragraph, rules, the common entities, and UTF-8 text as
\ written (Latin-1 text too). Tags without a word here are passed over.
\
\ The window. The page takes the whole window (window_size): lines as wide
\ as it, all its rows but the last for the text, the last for the status
\ line; 80 x 25 through pipes. The text is UTF-8 (utf8_text), and the layout
\ measures it in columns with the widths the engine hands over
\ (char_widths), so a line fits the window exactly.
\
\ Paging. When a page is full the reader chooses: Space, Enter or PgDn go
\ on, b or PgUp go back a page, Home to the first, / searches forward, q
\ or Escape quit. A resize of the window lays the page out again at the new
\ size and shows the page that holds the line that was first on the screen.
\ Going back puts the document back at a mark (seek_mark) and lays it out
\ again from there, drawing nothing up to the page wanted. A mark is
\ recorded, at most one a page, where a tag ends its document line between
\ two blocks: reading on from the mark's position then gives exactly what
\ followed, and the state of the layout is kept beside the mark. When
\ standard input ends, the rest is written out without waiting, as a pager
\ does off a terminal.
\
\ The viewer skips white space after a tag; the tag words look at the
\ character after their tag in tib to keep the blank between two words
\ (and, in <pre>, the blank or line end itself).

\ ---- buffers and state ----------------------------------------------------------

32000 string body                \ the text read since the last tag
1000 string blanks  32 1000 blanks fill
16384 string lb                  \ the line being laid out: its bytes
16384 string la                  \ and their attributes (1: plain, 0: bold)
16384 string carry               \ a word moved on to the next line
16384 string carry_a
256 string tname                 \ the title, for the status line
80 string want                   \ the text searched for
80 string hl                     \ the text found last, shown in bold
\ A string's block starts with its size: the texts start empty.
: empty    ( addr -- )     0 swap c! ;
tname empty  want empty  hl empty

\ The layout state a mark keeps: one record, copied whole.
128 constant SNAP
SNAP string st
st      constant page            \ the page being laid out, from 1
st 4 +  constant row             \ the row its next line takes
st 8 +  constant gap             \ blank rows owed before the next line
st 12 + constant nest            \ lists, definitions and quotations open
st 16 + constant pre             \ 1 inside <pre>
st 20 + constant bold            \ bold elements open
st 24 + constant hide            \ 1 inside <style> or <script>
st 28 + constant centre          \ 1 while a centred heading is read
st 32 + constant links           \ links numbered so far
st 36 + constant mpos            \ tpos at the latest mark
st 40 + constant link            \ the number of the open link, or 0
st 44 + constant kinds           \ per level: 0 bullets, 1 numbers, 2 neither
st 80 + constant counts          \ per level: the items so far
st 120 + constant tpos           \ text read so far, and 150 a block: where marks go
st 124 + constant lpos           \ bytes laid out in lines so far: where a line is
SNAP 1000 * string snaps         \ the record at each mark
16384 string prefs               \ per page: the mark to lay it out from
32 84 * string pend              \ links of this block: number, target
variable npend

variable llen                    \ bytes in lb
variable lextra                  \ bytes in lb beyond the columns they take
variable lcol                    \ the column lb starts at
variable lcap                    \ llen at which lb is full: its columns, plus lextra
variable wstart                  \ where the word being read starts in lb, or -1
variable sp                      \ 1: a blank is owed before the next word
variable silent                  \ 1: laying out without drawing
variable target                  \ the page to draw from, laying out silently
variable stream                  \ 1 once standard input has ended
variable searching               \ 1 while a search lays out silently
variable saved                   \ the page shown when the search began
variable abandon                 \ 1: the document moved; lay out nothing more
variable going                   \ the mark to lay out from after abandon
variable lastmark                \ the latest mark recorded or passed
variable fstart                  \ where the text since the last tag starts
variable blen                    \ characters of an item's mark at the start of lb
variable scols  80 scols !       \ the window's size
variable srows  25 srows !
variable pfirst                  \ lpos of the first line on the screen
variable goal                    \ the lpos to show after a resize
variable resizing                \ 1 while the page holding goal is looked for

: level    ( -- n )        nest @ 8 min ;
: kind     ( -- addr )     kinds level 4 * + ;
: items    ( -- addr )     counts level 4 * + ;
: indent   ( -- col )      level 4 * 2 + ;
: set_lcol ( col -- )      dup lcol !  scols @ swap - lextra @ + lcap ! ;   \ columns lcol to the last but one
: last_row ( -- row )      srows @ 1- ;          \ the status line takes the last
: attr     ( -- a )        bold @ 1 < ;          \ la's byte for the text now
: .n       ( n -- )        0 <# #s #> type ;      \ a number, on the console

\ ---- characters -------------------------------------------------------------------------
\ The text is UTF-8, and a line is measured in columns as the console
\ measures it: the engine hands over the width of every character that is
\ not one column wide (char_widths, at the start of sviewer). Widths below
\ 65536 go to a byte map, the few ranges above it to a list.

: utf8_text ;                    \ the console takes the text as UTF-8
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
: in_range? ( cp rec -- f )  2dup @ < 0= >r 4 + @ > 0= r> and ;
: awidth   ( cp -- n )
  1 swap  nastral @ ?dup if 0 do
    dup astral i 12 * + in_range? if swap drop astral i 12 * + 8 + @ swap then
  loop then drop ;
: width    ( cp -- n )     dup 65536 < if wmap + c@ else awidth then ;

\ A character's bytes: its lead byte says how many.
: clen     ( c -- n )
  dup 128 < if drop 1 else dup 224 < if drop 2 else 240 < if 3 else 4 then then then ;
: decode   ( p n -- cp )       \ the lead byte at p and n continuation bytes
  over c@ over 1 = if 31 else over 2 = if 15 else 7 then then and
  swap 1+ 1 do 64 * over i + c@ 63 and + loop swap drop ;
: cwidth   ( p -- n )          \ the columns of the character at p
  dup c@ 255 and dup 128 < if drop drop 1 else clen 1- decode width then ;
variable fc
: fit      ( a n c -- n' )     \ bytes of the longest start of a n within c columns
  fc !  over + over
  begin 2dup > if dup cwidth fc @ > 0= else 0 then while
    dup cwidth negate fc +!  dup c@ 255 and clen +
  repeat  swap drop swap - ;
variable ex
: extra_of ( a n -- e )        \ bytes beyond the columns they take, in laid-out text
  0 ex !  over + swap
  begin 2dup > while
    dup c@ 255 and dup 128 < if drop 1+ else
      clen  2dup 1- decode width  over swap - ex +!  +
    then
  repeat drop drop ex @ ;

\ ---- drawing a line -------------------------------------------------------------

: run_end  ( i -- j )      \ where the run of one attribute starting at i ends
  dup la + c@ if  dup la + strlen +  llen @ min  else   \ plain: up to a bold byte
  begin 1+ dup llen @ < if dup la + c@ 0= else 0 then while repeat  then ;
: runs     ( -- )
  0 la llen @ + c!                 \ ends the last plain run for strlen
  0 begin dup llen @ < while
    dup la + c@ if bold_off else bold_on then
    dup run_end  2dup swap - >r  over lb + r> type  swap drop
  repeat drop bold_off ;
: crlf     ( -- )          13 pad c!  10 pad 1+ c!  pad 2 type ;
: draw     ( -- )
  stream @ if  llen @ if lcol @ 1- ?dup if blanks swap type then runs then  crlf
  else  llen @ if lcol @ row @ gotoxy runs then  then ;

\ The text s in the line: at? tests position i.
variable pat
: at?      ( i -- f )      lb + pat @ dup strlen strncmp 0= ;
: spots    ( s -- n )      \ positions where s may start
  dup pat !  strlen llen @ swap - 1+ ;
: has?     ( s -- f )
  0 swap spots dup 0> if 0 do i at? or loop else drop then ;
: mark_hl  ( -- )
  hl c@ if hl spots dup 0> if
    0 do i at? if 0 hl strlen la i + fill then loop
  else drop then then ;

\ ---- marks and pages -----------------------------------------------------------------

: pref     ( p -- m )      4095 min 4 * prefs + @ ;
: note_page ( -- )         page @ 4096 < if lastmark @ prefs page @ 4 * + ! then ;
: save     ( m -- )        st swap SNAP * snaps + SNAP cmove ;

\ Lays the document out again from mark m, drawing from page target on.
: restore  ( m -- )
  dup lastmark !  SNAP * snaps + st SNAP cmove
  0 abandon !  0 llen !  0 lextra !  -1 wstart !  0 sp !  0 npend !  indent set_lcol
  body dup fstart ! read_into
  page @ target @ < silent !  silent @ 0= if cls then ;

\ Goes to page p: the document moves to the mark before it, the rest of its
\ line is dropped, and the tag word under way lays out nothing more; it
\ ends with done, which restores the mark's state.
: goto     ( p -- )
  1 max dup target !  pref dup seek_mark going !  #tib >in !  1 abandon ! ;
: done     ( -- )          abandon @ if going @ restore then ;

\ A resize: the console has its new size, and the page is laid out again
\ from the start, silently, up to the page that holds the line that was
\ first on the screen (lpos pfirst).
: resized  ( -- )
  pfirst @ goal !  1 resizing !  1000000 target !
  0 dup seek_mark going !  #tib >in !  1 abandon ! ;
: window_size ( cols rows -- )   srows ! scols !  llen @ 0= if indent set_lcol then ;

\ ---- the status line and the keys -----------------------------------------------------

variable at_end                  \ 1 at the end of the page
: clear25  ( -- )          1 srows @ gotoxy  blanks scols @ 1- type  1 srows @ gotoxy ;
\ The status line stays left of the last column, which would scroll the page.
: keys     ( -- caddr )    \ the keys, in full where they fit
  scols @ 60 < if "   Space b / q" else "    Space next  b back  / search  q quit" then ;
: label    ( -- n )        \ writes "Page n" or "End"; its length
  at_end @ if "  End" dup count type c@ else
    "  Page " count type  page @ 0 <# #s #> dup >r type  6 r> + then ;
: title_part ( n -- )      \ the title in what the label (n) and the keys leave
  scols @ 3 - swap -  keys c@ -  28 min
  dup 4 < if drop else  >r tname dup strlen r> fit ?dup if "   " count type  tname swap type then  then ;
: status   ( -- )
  1 srows @ gotoxy  bold_on  label title_part  keys count type  bold_off ;
: get_key  ( -- k )        key dup 0= if drop key 256 + then ;
: quit     ( -- )          stream @ 0= if cls then  #tib >in !  bye ;

: any_of   ( k a b c -- f )  >r >r over = swap r> over = rot or swap r> = or ;
: next?    ( k -- f )      dup 32 13 10 any_of  swap 337 = or ;
: back?    ( k -- f )      98 66 329 any_of ;
: quit?    ( k -- f )      113 81 27 any_of ;

\ The search: the entry goes to want (an empty one keeps the last); the
\ document is laid out on silently until a line holds it.
80 string entry  entry empty
: say      ( caddr -- )    count type ;
: say_want ( cols -- )     want dup strlen rot fit ?dup if want swap type then ;
: ask      ( -- )
  clear25  " Enter search string: " say  entry scols @ 23 - 79 min expect
  span @ if want entry strcpy drop then
  want c@ if
    clear25  " Searching for: " say  scols @ 17 - say_want
    1 searching !  1 silent !  page @ saved !  1000000 target !
  then ;
: not_found ( -- )
  0 searching !  0 silent !  clear25  "   Could not find " say  scols @ 2/ 18 - say_want
  scols @ 2/ srows @ gotoxy  " Press any key to continue" say
  get_key 383 = if resized else saved @ goto then ;

\ Acts on the reader's key; true when the layout may go on.
: act      ( k -- f )
  dup -1 = if drop 1 stream !  crlf  1 else
  dup next? if drop  at_end @ if quit then  1 else
  dup back? if drop  page @ 1- goto  1 else
  dup 327 = if drop 1 goto 1 else
  dup 47 = if drop ask  1 else
  dup 383 = if drop resized  1 else
  quit? if quit then  0
  then then then then then then ;
: turn    ( -- )          begin status get_key act until ;

\ ---- laying lines out -------------------------------------------------------------------

: found    ( -- )          0 searching !  hl want strcpy drop  page @ goto ;
: rfound   ( -- )          0 resizing !  page @ goto ;

\ A new page: the reader's turn first when the page was drawn.
: new_page ( -- )
  silent @ stream @ or 0= if turn then
  abandon @ 0= if
    1 page +!  1 row !  note_page
    silent @ if  page @ target @ < 0= if 0 silent ! cls then
    else  stream @ 0= if cls then  then
  then ;
: owed     ( -- )          \ the blank rows before a line, not at the top of a page
  gap @ if  row @ 1 > stream @ or if
    gap @ row +!  stream @ silent @ 0= and if gap @ 0 do crlf loop then
  then 0 gap ! then ;

\ Ends the line: draws it (a full page first gives the reader his turn).
\ lpos counts the bytes of the lines laid out, and a blank for each break
\ between two words: where a line starts, nearly the same at any width.
: trim_line ( -- )         begin llen @ if lb llen @ + 1- c@ 32 = else 0 then while -1 llen +! repeat ;
: centred  ( -- )          centre @ if scols @ llen @ lextra @ - - 2/ lcol @ max lcol ! then ;
: emit_line ( -- )
  abandon @ 0= if
    trim_line owed  row @ last_row > if new_page then
    abandon @ 0= if
      searching @ if want has? if found then then
      resizing @ if lpos @ llen @ + goal @ > if rfound then then
      silent @ 0= if  row @ 1 = if lpos @ pfirst ! then  centred mark_hl draw  then
      1 row +!
    then
    llen @ lpos +!
  then
  0 llen !  0 lextra !  0 blen !  indent set_lcol  -1 wstart !  0 sp ! ;

: put      ( c a -- )      la llen @ + c!  lb llen @ + c!  1 llen +! ;
: wput     ( p n w -- )    \ the n bytes at p, one character w columns wide
  over swap - dup lextra +! lcap +!
  2dup lb llen @ + swap cmove  attr over la llen @ + fill  llen +! drop ;

\ A word that does not fit goes on to the next line; one longer than the
\ line is broken where the line ends.
variable cx                      \ bytes beyond columns in the word carried on
: wrap     ( -- )
  wstart @ 0> if
    llen @ wstart @ - >r
    lextra @ if lb wstart @ + r@ extra_of else 0 then cx !
    lb wstart @ + carry r@ cmove  la wstart @ + carry_a r@ cmove
    wstart @ llen !  emit_line  1 lpos +!
    carry lb r@ cmove  carry_a la r@ cmove  r> llen !  0 wstart !
    cx @ dup lextra ! lcap +!
  else  emit_line  0 wstart !  then ;
: start_word ( -- )        \ a word begins here: the blank owed before it
  wstart @ 0< if
    sp @ llen @ 0> and if 32 1 put then  0 sp !  llen @ wstart !
  then ;
: ch       ( c -- )        \ a character of a word
  start_word  llen @ lcap @ < 0= if wrap then  attr put ;
\ A character of more bytes, or wider or narrower than one column; a line
\ holds at most 8000 bytes whatever their columns.
: full?    ( w -- f )      llen @ + lcap @ >  llen @ 8000 > or ;
: wch      ( p n w -- )    start_word  dup full? if wrap then  wput ;
: boundary ( -- )          -1 wstart !  1 sp ! ;

\ Characters of the text. Below 32 only the line end and the marks that
\ the tag words leave in tib: 1 a blank, 2 a line end, 3 nothing; the
\ entity &nbsp; gives 4, a blank that does not part words. Any other
\ control character of the page (C0, DEL: an escape, a bell ...) is
\ dropped (a word break outside <pre>), here and in attribute values, so
\ none reaches the screen or a pipe; C1 controls are characters of UTF-8
\ text, which the console shows as U+FFFD.
: control? ( c -- f )      dup 32 < swap 127 = or ;
: pre_put  ( c -- )        llen @ lcap @ < 0= if emit_line then  attr put ;
: pre_ch   ( c -- )
  dup control? if
    dup 10 = over 2 = or if drop emit_line else
    dup 1 = over 4 = or if drop 32 pre_put else drop then then
  else pre_put then ;
: flow_ch  ( c -- )
  dup 4 = if drop 32 ch else dup 33 < over 127 = or if drop boundary else ch then then ;
: glyph    ( c -- )        pre @ if pre_ch else flow_ch then ;
: pre_wch  ( p n w -- )    dup full? if emit_line then  wput ;
: wglyph   ( p n w -- )    pre @ if pre_wch else wch then ;

\ UTF-8 text as it is; a byte that starts no UTF-8 character is taken as
\ Latin-1 (C1 controls as "?"). Spaces part words, a no-break space does
\ not; a soft hyphen, a zero-width space and a byte order mark show nothing.
2 string l1
: latin1   ( c -- )
  dup 160 = if drop 4 glyph else  dup 160 < if drop 63 glyph else
  dup 64 / 192 or l1 c!  63 and 128 or l1 1+ c!  l1 2 1 wglyph  then then ;
: uchar    ( p n cp -- )   \ a valid character of n bytes at p
  dup 160 = if drop drop drop 4 glyph else
  dup 8194 - 9 u< if drop drop drop 32 glyph else
  dup 173 = over 8203 = or over 65279 = or if drop drop drop else
  width wglyph
  then then then ;
: cont?    ( p -- f )      c@ 192 and 128 = ;
: seq_len  ( c -- n )      \ continuation bytes after a lead byte, 0 if none
  dup 194 < if drop 0 else dup 224 < if drop 1 else
  dup 240 < if drop 2 else 245 < if 3 else 0 then then then then ;
: conts?   ( p n -- f )    1 swap 1+ 1 do over i + cont? and loop swap drop ;
: utf8     ( p -- p' )
  dup c@ 255 and seq_len  dup if 2dup conts? else 0 then
  if  2dup 2dup decode >r 1+ r> uchar + 1+  else drop dup c@ 255 and latin1 1+ then ;

\ The text read since the last tag, from p to end. A line feed and a zero
\ byte mark a tag without a word: the words around it are parted.
: sep?     ( p -- f )      dup c@ 10 = swap 1+ c@ 0= and ;
: one      ( p -- p' )
  dup sep? if pre @ 0= if boundary then 2 + else
  dup c@ 255 and dup 128 < if glyph 1+ else drop utf8 then then ;
\ Most text is printable ASCII outside <pre>: such a run is laid out at once
\ when it fits on the line, else character by character, as ch would.
: plain?   ( p -- f )      c@ 33 - 94 u< ;
: ascii_end ( p end -- p' )  \ the text ends in a line feed, which stops the scan
  >r begin dup c@ 33 - 94 u< while 1+ repeat r> min ;
: text     ( p end -- p' )
  over swap ascii_end over -             ( p n )
  start_word
  dup llen @ + lcap @ > if
    over + swap  begin 2dup > abandon @ 0= and while dup c@ ch 1+ repeat  swap drop
  else
    2dup lb llen @ + swap cmove  attr over la llen @ + fill  dup llen +!  +
  then ;
: chars    ( addr n -- )   \ characters of a word, as ch takes them one by one
  over + swap  begin 2dup > while
    dup plain? if over text else dup c@ 255 and 128 < if
      dup c@ dup control? if drop else ch then 1+ else utf8 then then
  repeat drop drop ;
: step     ( p end -- p' )
  pre @ if drop one else
  over plain? if text else
  over c@ 32 = if drop boundary 1+ else drop one then then then ;
: chunk    ( from end -- )
  >r begin dup r@ < abandon @ 0= and while r@ step repeat r> drop drop ;
: flush    ( -- )
  fstart @ if hide @ 0= if fstart @ this_field @ 2 - 2dup swap - tpos +! chunk then then
  body dup fstart ! read_into ;

\ ---- blocks ---------------------------------------------------------------------------

: list_links ( -- )        \ the targets of the links in the block just ended
  npend @ 0 do                   \ each "[n] target" one word, broken where lines end
    indent 2 + set_lcol  -1 wstart !  0 sp !
    91 ch  pend i 84 * + dup @ 0 <# #s #> chars  93 ch  32 ch
    4 + dup strlen chars  emit_line
  loop  0 npend ! ;
: block    ( n -- )        \ ends the line and the block; n blank rows after it
  150 tpos +!
  llen @ blen @ > if emit_line then
  npend @ if nest @ 0= npend @ 31 > or if list_links then then
  blen @ if drop boundary else  gap @ max gap !  -1 wstart !  0 sp !  then ;
: keep     ( -- )          \ a heading does not start in the last rows
  row @ last_row 5 - > abandon @ 0= and if new_page then ;

\ ---- marks ------------------------------------------------------------------------

: rest_blank? ( -- f )     \ nothing but white space after the tag in its line
  1 >in @ begin dup #tib < while
    dup tib + c@ 255 and 32 > if swap drop 0 swap then  1+
  repeat drop ;
\ Between two blocks, where a tag ends its line: the document read on from
\ the next line gives what follows, so a mark may be recorded here.
: mark_point ( -- )
  abandon @ stream @ or pre @ or hide @ or llen @ or npend @ or 0=
  tpos @ mpos @ - 1500 > and if
    rest_blank? curr_cit @ 1000 < and if
      tpos @ mpos !  mark_position  curr_cit @ 1- dup lastmark !  save
    then
  then ;

\ ---- after each tag ----------------------------------------------------------------

: ws_next? ( -- f )        >in @ #tib < if tib >in @ + c@ 255 and 33 < else 1 then ;
\ In <pre>, the white space after the tag is kept in tib as a mark the
\ viewer does not skip: a blank as 1, a line end as lf.
: mark_ws  ( lf -- )
  >in @ #tib < if
    tib >in @ +  dup c@ 32 = if 1 swap c! drop else dup c@ 10 = if c! else drop drop then then
  else drop then ;
: after    ( -- )
  pre @ if 2 mark_ws else ws_next? if boundary then then  mark_point done ;

\ ---- the tags -------------------------------------------------------------------------

: bold+    ( -- )          1 bold +! ;
: bold-    ( -- )          bold @ 1- 0 max bold ! ;
: inline   ( -- )          flush after ;
: strong   ( -- )          flush bold+ after ;
: /strong  ( -- )          flush bold- after ;
: part     ( n -- )        flush block after ;       \ a block with n blank rows around

: <html>   inline ;        : <HTML>   inline ;
: <body>   1 part ;        : <BODY>   1 part ;
: </html>  flush 1 block
  resizing @ if rfound else
  searching @ if not_found else
    stream @ if quit then
    1 at_end !  begin status get_key act until  0 at_end !
    stream @ if quit then  searching @ if not_found then
  then then after ;
: </HTML>  </html> ;

: <title>  flush 1 block  1 centre !  bold+ after ;
: cut      ( n -- n' )     \ back to the start of a character of lb
  begin dup llen @ < if dup lb + c@ 192 and 128 = else 0 then while 1- repeat ;
: </title> flush  lb tname llen @ 240 min cut dup >r cmove  0 tname r> + c!
           1 block  0 centre !  bold- after ;
: <TITLE>  <title> ;       : </TITLE> </title> ;

: <style>  flush 1 hide ! after ;     : </style>  flush 0 hide ! after ;
: <script> flush 1 hide ! after ;     : </script> flush 0 hide ! after ;
: <STYLE>  <style> ;       : </STYLE> </style> ;
: <SCRIPT> <script> ;      : </SCRIPT> </script> ;

: heading  ( centred -- )  flush 1 block keep  centre !  bold+ after ;
: /heading ( -- )          flush 1 block  0 centre !  bold- after ;
: <h1> 1 heading ;  : </h1> /heading ;  : <H1> <h1> ;  : </H1> /heading ;
: <h2> 0 heading ;  : </h2> /heading ;  : <H2> <h2> ;  : </H2> /heading ;
: <h3> 0 heading ;  : </h3> /heading ;  : <H3> <h3> ;  : </H3> /heading ;
: <h4> 0 heading ;  : </h4> /heading ;  : <H4> <h4> ;  : </H4> /heading ;
: <h5> 0 heading ;  : </h5> /heading ;  : <H5> <h5> ;  : </H5> /heading ;
: <h6> 0 heading ;  : </h6> /heading ;  : <H6> <h6> ;  : </H6> /heading ;

: <p>  1 part ;  : </p>  1 part ;  : <P>  <p> ;  : </P>  </p> ;
: <div> 0 part ;  : </div> 0 part ;  : <DIV> <div> ;  : </DIV> </div> ;
: <center> 0 part ;  : </center> 0 part ;  : <CENTER> <center> ;  : </CENTER> </center> ;
: <section> 0 part ;  : </section> 0 part ;  : <article> 0 part ;  : </article> 0 part ;
: <header> 0 part ;  : </header> 0 part ;  : <footer> 0 part ;  : </footer> 0 part ;
: <nav> 0 part ;  : </nav> 0 part ;  : <main> 0 part ;  : </main> 0 part ;
: <aside> 0 part ;  : </aside> 0 part ;  : <address> 0 part ;  : </address> 0 part ;
: <figure> 0 part ;  : </figure> 0 part ;  : <figcaption> 0 part ;  : </figcaption> 0 part ;
: <caption> 0 part ;  : </caption> 0 part ;  : <form> 0 part ;  : </form> 0 part ;

: <br>     flush emit_line after ;
: <br/>    <br> ;  : <BR> <br> ;  : <BR/> <br> ;
: <hr>     flush 1 block  lcap @ 0 do 45 1 put loop  emit_line  1 block after ;
: <hr/>    <hr> ;  : <HR> <hr> ;  : <HR/> <hr> ;

: <pre>    flush 1 block  1 pre !  3 mark_ws after ;
: </pre>   flush  llen @ if emit_line then  0 pre !  1 block after ;
: <PRE>    <pre> ;  : </PRE> </pre> ;

: <b> strong ;  : </b> /strong ;  : <B> strong ;  : </B> /strong ;
: <strong> strong ;  : </strong> /strong ;  : <STRONG> strong ;  : </STRONG> /strong ;
: <i> strong ;  : </i> /strong ;  : <I> strong ;  : </I> /strong ;
: <em> strong ;  : </em> /strong ;  : <EM> strong ;  : </EM> /strong ;

\ Inline elements shown as plain text: their words only keep the blanks.
: <span> inline ;  : </span> inline ;  : <SPAN> inline ;  : </SPAN> inline ;
: <code> inline ;  : </code> inline ;  : <CODE> inline ;  : </CODE> inline ;
: <tt> inline ;  : </tt> inline ;  : <TT> inline ;  : </TT> inline ;
: <kbd> inline ;  : </kbd> inline ;  : <samp> inline ;  : </samp> inline ;
: <var> inline ;  : </var> inline ;  : <font> inline ;  : </font> inline ;
: <FONT> inline ;  : </FONT> inline ;  : <small> inline ;  : </small> inline ;
: <big> inline ;  : </big> inline ;  : <sup> inline ;  : </sup> inline ;
: <sub> inline ;  : </sub> inline ;  : <abbr> inline ;  : </abbr> inline ;
: <acronym> inline ;  : </acronym> inline ;  : <cite> inline ;  : </cite> inline ;
: <dfn> inline ;  : </dfn> inline ;  : <label> inline ;  : </label> inline ;
: <q> inline ;  : </q> inline ;  : <u> inline ;  : </u> inline ;
: <s> inline ;  : </s> inline ;  : <nobr> inline ;  : </nobr> inline ;

\ Lists: a level each, indented four columns further.
: at_indent ( -- )         llen @ 0= if indent set_lcol then ;   \ not under an item's mark
: open     ( kind -- )
  flush  nest @ 0= block  1 nest +!  kind !  0 items !  at_indent after ;
: close    ( -- )
  flush 0 block  nest @ 1- 0 max nest !  nest @ 0= block  at_indent after ;
: <ul> 0 open ;  : </ul> close ;  : <UL> <ul> ;  : </UL> close ;
: <ol> 1 open ;  : </ol> close ;  : <OL> <ol> ;  : </OL> close ;
: <menu> 0 open ;  : </menu> close ;
: mark_text ( -- addr n )  \ an item's mark: "*", or its number and a full stop
  kind @ 1 = if 1 items +!  items @ 0 <# 46 hold #s #>  else " *" count then ;
: bullet   ( -- )            \ an item left alone with its mark keeps its line
  kind @ 2 < if  blen @ if emit_line then
    mark_text  indent over - 1- 1 max set_lcol  chars  llen @ blen !  boundary  then ;
: <li>     flush 0 block bullet after ;
: </li>    0 part ;
: <LI> <li> ;  : </LI> </li> ;

\ Definition lists and quotations: indented, without marks.
: deeper   ( n -- )        flush block  1 nest +!  2 kind !  at_indent after ;
: shallower ( n -- )
  flush block  kind @ 2 = if nest @ 1- 0 max nest ! then  at_indent after ;
: <dl> 1 part ;  : </dl> 1 shallower ;  : <DL> <dl> ;  : </DL> </dl> ;
: <dt> 0 shallower ;  : </dt> 0 part ;  : <DT> <dt> ;  : </DT> </dt> ;
: <dd> 0 deeper ;  : </dd> 0 shallower ;  : <DD> <dd> ;  : </DD> </dd> ;
: <blockquote> 1 deeper ;  : </blockquote> 1 shallower ;
: <BLOCKQUOTE> <blockquote> ;  : </BLOCKQUOTE> </blockquote> ;

\ Tables: a row a line, cells parted by two blanks.
: cell     ( -- )          flush  boundary  llen @ if 32 1 put then after ;
: <table> 1 part ;  : </table> 1 part ;  : <TABLE> <table> ;  : </TABLE> </table> ;
: <tr> 0 part ;  : </tr> 0 part ;  : <TR> <tr> ;  : </TR> </tr> ;
: <td> cell ;  : </td> inline ;  : <TD> cell ;  : </TD> inline ;
: <th> cell ;  : </th> inline ;  : <TH> cell ;  : </TH> inline ;

\ Links: "text[n]", and "[n] target" after the paragraph, or after the
\ list that holds them. Targets within the page (#name) are not numbered.
80 string a.href  80 string A.HREF  80 string A.href
a.href empty  A.HREF empty  A.href empty
: href     ( -- addr )
  a.href c@ if a.href else A.HREF c@ if A.HREF else A.href then then ;
: target?  ( addr -- f )   c@ dup 0= 0= swap 35 = 0= and ;
: pending  ( addr -- )     \ keeps the target of link number links
  npend @ 32 < if  pend npend @ 84 * +  links @ over !  4 + swap strcpy drop  1 npend +!
  else drop then ;
: <a>      flush  href dup target? if 1 links +!  links @ link !  pending else drop then
           a.href empty  A.HREF empty  A.href empty  after ;
: </a>     flush  link @ if 91 ch  link @ 0 <# #s #> chars  93 ch  0 link ! then after ;
: <A> <a> ;  : </A> </a> ;

\ Images: their alternative text, in brackets.
80 string img.alt  80 string IMG.ALT  img.alt empty  IMG.ALT empty
: alt      ( addr -- )     dup c@ if 91 ch dup dup strlen chars 93 ch then empty ;
: <img>    flush img.alt alt after ;
: <IMG>    flush IMG.ALT alt after ;
: <img/> <img> ;  : <IMG/> <IMG> ;

\ Attributes the words above do not read are passed over.
: attrib_not_found ( name -- )  drop ;

\ ---- entities ---------------------------------------------------------------------------

2 string quote_s  1 quote_s c!  34 quote_s 1+ c!
2 string nbsp_s   1 nbsp_s c!   4 nbsp_s 1+ c!
: &amp;  " &" ;     : &lt;  " <" ;     : &gt;  " >" ;     : &quot; quote_s ;
: &nbsp; nbsp_s ;   : &copy; " ©" ;    : &reg; " ®" ;     : &trade; " ™" ;
: &apos; " '" ;     : &mdash; " —" ;   : &ndash; " –" ;   : &hellip; " …" ;
: &lsquo; " ‘" ;    : &rsquo; " ’" ;   : &ldquo; " “" ;   : &rdquo; " ”" ;
: &bull; " •" ;     : &middot; " ·" ;  : &laquo; " «" ;   : &raquo; " »" ;
: &times; " ×" ;    : &#39; " '" ;     : &#34; quote_s ;  : &#38; " &" ;
: &#60; " <" ;      : &#62; " >" ;     : &#160; nbsp_s ;  : &#169; " ©" ;
: &#8211; " –" ;    : &#8212; " —" ;   : &#8216; " ‘" ;   : &#8217; " ’" ;
: &#8220; " “" ;    : &#8221; " ”" ;   : &#8226; " •" ;   : &#8230; " …" ;
: &#x27; " '" ;     : &#xA0; nbsp_s ;  : &#x2019; " ’" ;  : &#x201C; " “" ;
: &#x201D; " ”" ;   : &#x2014; " —" ;
: &#x3C; " <" ;     : &#x3E; " >" ;    : &#x26; " &" ;   : &#x22; quote_s ;
: &#x3c; " <" ;     : &#x3e; " >" ;
: &eacute; " é" ;   : &egrave; " è" ;  : &ecirc; " ê" ;   : &euml; " ë" ;
: &aacute; " á" ;   : &agrave; " à" ;  : &acirc; " â" ;   : &auml; " ä" ;
: &iacute; " í" ;   : &oacute; " ó" ;  : &ocirc; " ô" ;   : &ouml; " ö" ;
: &uacute; " ú" ;   : &ugrave; " ù" ;  : &uuml; " ü" ;    : &ccedil; " ç" ;
: &ntilde; " ñ" ;   : &szlig; " ß" ;   : &Eacute; " É" ;  : &Auml; " Ä" ;
: &Ouml; " Ö" ;     : &Uuml; " Ü" ;

\ ---- start ---------------------------------------------------------------------------------

1 page !  1 row !  indent set_lcol  -1 wstart !
1 curr_cit !                     \ mark 0 is the start of the document
0 save
cls
sviewer
bye
