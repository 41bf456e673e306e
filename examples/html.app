\ html.app - a reader of HTML pages: "vweaver html page.html".
\
\ The page goes through the engine's HTML parser first (html_document):
\ the tag words receive clean markup, every end tag written, attribute
\ values quoted, text in UTF-8 with every reference decoded but & and <
\ (&amp; and &lt;). The words below lay it out line by line: the title and
\ <h1> centred in bold, other headings in bold, paragraphs wrapped, lists
\ indented (numbered for <ol>), <pre> text as it stands, bold for <b>,
\ <strong>, <i> and <em>, links numbered in the text with their targets
\ listed after the paragraph, rules. Tags without a word here are passed
\ over.
\
\ The window. The page takes the whole window (window_size): lines as wide
\ as it, all its rows but the last for the text, the last for the status
\ line; 80 x 25 through pipes. The text is UTF-8 (utf8_text), and the layout
\ measures it in columns with the widths the engine hands over
\ (char_widths), so a line fits the window exactly.
\
\ Paging. A screen of text is a "page" here. When one is full the reader
\ chooses: Space or PgDn go on, b or PgUp go back a page, Home to the
\ first, / searches forward, q or Escape quit. A resize of the window lays
\ the document out again at the new size and shows the page that holds the
\ line that was first on the screen. Going back puts the document back at
\ a mark (seek_mark) and lays it out again from there, drawing nothing up
\ to the page wanted. A mark is recorded, at most one a page, where a tag
\ ends its document line between two blocks: reading on from the mark's
\ position then gives exactly what followed, and the state of the layout
\ is kept beside the mark. When standard input ends, the rest is written
\ out without waiting, as a pager does off a terminal.
\
\ Links. A link's number then Enter follows it, and so does Enter after
\ Tab or Shift-Tab has picked one of the links on the screen (drawn in
\ bold, its target in the status line). A target on this machine (a path,
\ relative to the document or not, or a file: URL) opens in the reader;
\ #name goes to the element of that id or name, whose line then starts a
\ page. Backspace or h goes back to the document before, at the page it
\ was read at (the last 32 are kept). Other targets (http:, mailto: ...)
\ and files that cannot be read are only named in the status line. Each
\ document is one run of sviewer: a link ends the run (bye) and the loop
\ at the end of this file starts the next, so following links nests
\ nothing.
\
\ The viewer skips white space after a tag; the tag words look at the
\ character after their tag in tib to keep the blank between two words
\ (and, in <pre>, the blank or line end itself).

: html_document ( -- flag ) 1 ;  \ documents are read through the HTML parser

\ ---- buffers and state ----------------------------------------------------------

208 constant VAL                 \ an attribute value: the parser hands over up to 200 bytes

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
st 24 + constant brkl            \ 1: the next line starts a page (the element of brk)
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
64 constant PEND                 \ link targets waiting for their list, at most
VAL 4 + constant PENT
PEND PENT * string pend            \ links of this block: number, target
variable npend

variable llen                    \ bytes in lb
variable lextra                  \ bytes in lb beyond the columns they take
variable lcol                    \ the column lb starts at
variable lcap                    \ llen at which lb is full: its columns, plus lextra
variable wstart                  \ where the word being read starts in lb, or -1
variable sp                      \ 1: a blank is owed before the next word
variable ab                      \ la's byte for the text now: 1 plain, 0 bold
variable silent                  \ 1: laying out without drawing
variable target                  \ the page to draw from, laying out silently
variable stream                  \ 1 once standard input has ended
variable searching               \ 1 while a search lays out silently
variable saved                   \ the page to show again when a look-up fails
variable abandon                 \ 1: the document moved; lay out nothing more
variable going                   \ the mark to lay out from after abandon
variable lastmark                \ the latest mark recorded or passed
variable valid                   \ the latest mark whose record holds for the layout now
variable fstart                  \ where the text since the last tag starts
variable blen                    \ characters of an item's mark at the start of lb
variable scols  80 scols !       \ the window's size
variable srows  25 srows !
variable pfirst                  \ lpos of the first line on the screen
variable goal                    \ the lpos to show after a resize or going back
variable resizing                \ 1 while the page holding goal is looked for
variable npages                  \ the pages of the document once its end was laid out, else 0
variable sel                     \ the link picked with Tab, drawn in bold; or 0
variable typed                   \ the link number being typed, or 0
variable plo  variable phi       \ the first and last link on the screen
variable lfirst                  \ the first link in lb (open or begun there), or 0
variable linking                 \ the link whose target is looked for, or 0
variable anchoring               \ 1 while the element of brk is looked for, 2 once met
VAL string brk  brk empty         \ the id or name of the element whose line starts a page
VAL string idv  idv empty         \ the id or name of the element just read
VAL string chosen  chosen empty   \ the target of the link picked or looked for
400 string note  note empty      \ a notice for the status line

: level    ( -- n )        nest @ 8 min ;
: kind     ( -- addr )     kinds level 4 * + ;
: items    ( -- addr )     counts level 4 * + ;
: indent   ( -- col )      level 4 * 2 + ;
: set_lcol ( col -- )      dup lcol !  scols @ swap - lextra @ + lcap ! ;   \ columns lcol to the last but one
: last_row ( -- row )      srows @ 1- ;          \ the status line takes the last
: attr     ( -- a )        ab @ ;
: set_attr ( -- )          \ bold inside bold elements and inside the link picked
  bold @ 0>  link @ sel @ =  link @ 0> and  or  0= ab ! ;
variable slen                    \ columns of the status line on the screen, 0 once cleared
: clear    ( -- )          cls  0 slen ! ;
: notice   ( caddr -- )    note empty  note swap 1+ strcat drop ;
: notice+  ( s -- )        note swap strcat drop ;
: notice#  ( n -- )        note swap 0 <# #s #> strncat drop ;

\ ---- characters -------------------------------------------------------------------------
\ The text is UTF-8, and a line is measured in columns as the console
\ measures it: the engine hands over the width of every character that is
\ not one column wide (char_widths, at the start of sviewer). Widths below
\ 65536 go to a byte map, which the engine fills itself (char_width_map),
\ the few ranges above it to a list.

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
: char_width_map ( -- addr n )  wmap 65536 ;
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
  1 la llen @ + c!                                      \ bold: up to a plain byte or the end
  la + 1+ begin dup c@ 0= while 1+ repeat la -  0 la llen @ + c!  then ;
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
: save     ( m -- )        dup valid @ max valid !  st swap SNAP * snaps + SNAP cmove ;
: page_links ( -- )        \ the links on a page begin with the first of its first line
  lfirst @ ?dup 0= if link @ ?dup 0= if links @ 1+ then then  dup plo !  1- phi ! ;

\ Lays the document out again from mark m, drawing from page target on.
: restore  ( m -- )
  dup lastmark !  SNAP * snaps + st SNAP cmove
  0 abandon !  0 llen !  0 lextra !  -1 wstart !  0 sp !  0 npend !  indent set_lcol  set_attr
  link @ lfirst !
  body dup fstart ! read_into
  page @ target @ < silent !  silent @ 0= if clear page_links then ;

\ Goes to page p: the document moves to the mark before it, the rest of its
\ line is dropped, and the tag word under way lays out nothing more; it
\ ends with done, which restores the mark's state.
: goto     ( p -- )
  1 max dup target !  pref dup seek_mark going !  #tib >in !  1 abandon ! ;
: done     ( -- )          abandon @ if going @ restore then ;
\ The same from the start of the document, drawing from page p on.
: from_start ( p -- )      target !  0 dup seek_mark going !  #tib >in !  1 abandon ! ;

\ A resize: the console has its new size, and the page is laid out again
\ from the start, silently, up to the page that holds the line that was
\ first on the screen (lpos pfirst). The pages after it change, and so do
\ the records of the marks beyond.
: resized  ( -- )
  pfirst @ goal !  1 resizing !  0 npages !  0 valid !  1000000 from_start ;
: window_size ( cols rows -- )   srows ! scols !  llen @ 0= if indent set_lcol then ;

\ ---- the status line ---------------------------------------------------------------------

variable at_end                  \ 1 at the end of the document
variable scol                    \ columns of the status line written so far
: say      ( caddr -- )    count dup scol +! type ;
: .#       ( n -- n' )     \ a number on the console; the columns it took
  0 <# #s #> dup scol +! dup >r type r> ;
: clear25  ( -- )          1 srows @ gotoxy  blanks scols @ 1- type  1 srows @ gotoxy ;
\ The status line stays left of the last column, which would scroll the page.
: keys     ( -- caddr )    \ the keys, in full where they fit
  scols @ 60 < if "   Space b Tab h / q" else
  scols @ 100 < if "    Space  b  Tab link  h back  / search  q quit" else
  "    Space next  b previous  Tab link  h back  / search  q quit" then then ;
: label    ( -- n )        \ writes "Page k of n", "Page k" or "End"; its length
  at_end @ if "  End" dup say c@ else
    "  Page " say  page @ .# 6 +
    npages @ if "  of " say  npages @ .# 4 + + then
  then ;
: room     ( n -- cols )   scols @ 3 - swap - ;   \ columns left after n, short of the last
400 string mid
: mid+     ( s -- )        mid swap strcat drop ;
: aside    ( -- f )        \ mid: a notice, the number being typed or the link picked
  mid empty
  note c@ if note mid+ else
  typed @ if " Link " 1+ mid+  mid typed @ 0 <# #s #> strncat drop else
  sel @ if " [" 1+ mid+  mid sel @ 0 <# #s #> strncat drop  " ] " 1+ mid+  chosen mid+
  then then then  mid c@ 0= 0= ;
: fitted   ( s cols -- )   \ as much of s as cols columns hold
  over dup strlen rot fit ?dup if  2dup extra_of over swap - scol +!  type  else drop then ;
\ A status line shorter than the one it is drawn over is padded with blanks.
: status   ( -- )
  0 scol !  1 srows @ gotoxy  bold_on  label
  aside if  room 2 - dup 0> if "   " say  mid swap fitted else drop then
  else  keys c@ + room 28 min  dup 4 < if drop else "   " say  tname swap fitted then  keys say
  then  bold_off
  slen @ scol @ - dup 0> if blanks swap type else drop then  scol @ slen ! ;

: get_key  ( -- k )        key dup 0= if drop key 256 + then ;
: quit     ( -- )          stream @ 0= if cls then  #tib >in !  bye ;

\ ---- the search -----------------------------------------------------------------------
\ The entry goes to want (an empty one keeps the last); the document is laid
\ out on silently until a line holds it.

80 string entry  entry empty
: say_want ( cols -- )     want swap fitted ;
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

\ ---- link targets ------------------------------------------------------------------------
\ A target as the page wrote it (chosen) becomes a path on this machine
\ (np) and a fragment (frag), or a notice that it is none.

variable rp  variable wp         \ where unref and pct read and write
: amp      ( s -- a )      \ the first & in s, or its end (a sentinel & stops the scan)
  dup dup strlen + >r  38 r@ c!  begin dup c@ 38 - while 1+ repeat  0 r> c! ;
\ A value as the parser writes it: &amp; and &quot; back to & and ".
: unref    ( s -- )
  amp  dup rp ! wp !
  begin rp @ c@ while
    rp @ c@ 38 = if
      rp @ " &amp;" 1+ 5 strncmp 0= if 38 5 else
      rp @ " &quot;" 1+ 6 strncmp 0= if 34 6 else 38 1 then then
    else rp @ c@ 1 then
    rp +!  wp @ c!  1 wp +!
  repeat  0 wp @ c! ;
: hexv     ( c -- n )      \ the value of a hex digit, or -1
  dup 48 - 10 u< if 48 - else 32 or 97 - dup 6 u< if 10 + else drop -1 then then ;
: hex2     ( a -- n )      \ the byte two hex digits at a spell, or -1
  dup c@ hexv swap 1+ c@ hexv  over 0< over 0< or if drop drop -1 else swap 16 * + then ;
: pct      ( s -- )        \ %XX decoded in place, but never into a control character
  dup rp ! wp !
  begin rp @ c@ while
    rp @ c@ 37 = if rp @ 1+ hex2 else -1 then
    dup 32 < over 127 = or if drop rp @ c@ 1 else 3 then
    rp +!  wp @ c!  1 wp +!
  repeat  0 wp @ c! ;
variable fch
: find_ch  ( s c -- a )    \ the first c in s, or 0
  fch !  begin dup c@ dup 0= 0= swap fch @ = 0= and while 1+ repeat
  dup c@ 0= if drop 0 then ;
: lower    ( s n -- )      0 do dup i + dup c@ tolower swap c! loop drop ;
: letter?  ( c -- f )      32 or 97 - 26 u< ;
: schemech? ( c -- f )     dup letter? over 48 - 10 u< or over 43 = or over 45 = or swap 46 = or ;
: scheme_len ( s -- n )    \ the length of s's scheme with its colon ("http:" 5), or 0
  dup c@ letter? if
    dup 1+ begin dup c@ schemech? while 1+ repeat
    dup c@ 58 = if swap - 1+ else drop drop 0 then
  else drop 0 then ;
: file_path ( r -- p )     \ after "file:": //localhost/path, ///path, /path or path; 0 for another machine
  dup " //" 1+ 2 strncmp 0= if
    2 +  dup c@ 47 = 0= if  dup " localhost/" 1+ 10 strncmp 0= if 9 + else drop 0 then  then
  then ;
: local_path ( s -- p )    \ the path of a target on this machine, or 0
  dup scheme_len ?dup if
    over over lower  5 = over " file:" 1+ 5 strncmp 0= and if 5 + file_path else drop 0 then
  else
    dup c@ 47 = over 1+ c@ 47 = and if drop 0 then      \ //host/path
  then ;

256 string page_path             \ the document shown, as its path was resolved
512 string joined                \ a target's path after the document's folder
300 string np                    \ a target's path, resolved: no ".", "..", or empty names
256 string url  VAL string frag
variable npl  variable rooted  variable overlong
: dir_end  ( s -- a )      \ the end of s's folder: after its last slash, or s itself
  dup dup strlen + begin 2dup < if dup 1- c@ 47 = 0= else 0 then while 1- repeat swap drop ;
: join     ( path -- )     \ joined: the path, after this document's folder when relative
  dup c@ 47 = if joined swap strcpy drop else
    joined page_path strcpy drop  0 joined dir_end c!  joined swap strcat drop then ;
: np_seg   ( -- i )        \ where np's last name starts
  npl @ begin dup rooted @ > if dup 1- np + c@ 47 = 0= else 0 then while 1- repeat ;
: dotdot?  ( a n -- f )    2 = if dup c@ 46 = swap 1+ c@ 46 = and else drop 0 then ;
: np_add   ( a n -- )      \ a name onto np, after a slash
  npl @ rooted @ > if 47 np npl @ + c! 1 npl +! then
  dup npl @ + 250 < if  dup >r np npl @ + swap cmove  r> npl +!  else drop drop 1 overlong ! then ;
: segment  ( a n -- )      \ one name of joined: "." is dropped, ".." drops the name before
  dup 0= if drop drop else
  over c@ 46 = over 1 = and if drop drop else
  over over dotdot? if  drop drop
    npl @ rooted @ = if  rooted @ 0= if " .." count np_add then
    else  np np_seg + npl @ np_seg - dotdot? if " .." count np_add else np_seg 1- rooted @ max npl ! then
    then
  else np_add then then then ;
: normalize ( -- f )       \ np from joined; false when it grew too long
  0 npl !  0 overlong !  joined c@ 47 = dup rooted !  if 47 np c! 1 npl ! then
  joined begin dup c@ while
    dup begin dup c@ dup 0= 0= swap 47 = 0= and while 1+ repeat
    2dup over - segment  swap drop  dup c@ if 1+ then
  repeat drop
  npl @ 0= if 46 np c! 1 npl ! then  0 np npl @ + c!  overlong @ 0= ;

\ chosen as a place to go: 0 none (a notice says why), 1 this document,
\ 2 the document np; frag holds the fragment, decoded.
: resolve  ( -- kind )
  url chosen strcpy drop
  url 35 find_ch ?dup if 0 over c! 1+ frag swap strcpy drop else frag empty then  frag pct
  url 63 find_ch ?dup if 0 swap c! then                 \ a query means nothing to a file
  url local_path ?dup if
    dup pct  dup c@ if join normalize if 2 else " Cannot open a path this long" notice 0 then
    else drop 1 then
  else " Not a local page: " notice  chosen notice+  0 then ;

\ np names a file that can be read (fopen takes the name from here, which
\ holds 127 bytes, and opens no folder).
: readable? ( -- f )
  np strlen 124 > if 0 else  here np strcpy drop  READ fopen ?dup if fclose 1 else 0 then  then ;
\ np, else the index.html of the folder np, else np.gz; or a notice.
: openable ( -- f )
  readable? dup 0= if  drop  np dup strlen + >r
    np " /index.html" 1+ strcat drop  readable?
    dup 0= if  0 r@ c!  np " .gz" 1+ strcat drop  readable?  dup 0= if 0 r@ c! then  then
    r> drop  dup 0= if " Cannot open " notice np notice+ then
  then ;

\ ---- documents and the way back ---------------------------------------------------------
\ The documents left by a link: their paths, brk and the place read (pfirst),
\ the last 32 in a ring.

32 constant HN
256 VAL + 4 + constant HSIZE    \ a path, brk, pfirst
HN HSIZE * string hist
variable hcount  variable htop
variable another                 \ 1: the run ends for another document
variable mode                    \ how that one opens: 0 at its start, 1 at brk, 2 at goal
: hentry   ( i -- a )      HSIZE * hist + ;
: hpush    ( -- )
  htop @ 1+ HN mod htop !  hcount @ 1+ HN min hcount !
  htop @ hentry  dup page_path strcpy drop  dup 256 + brk strcpy drop  256 VAL + + pfirst @ swap ! ;
: set_brk  ( s -- )        \ a new brk changes the pages after its element, and the marks' records
  dup brk strcmp if brk swap strcpy drop  0 npages !  0 valid ! else drop then ;
\ Ends this run; the loop at the end opens page_path.
: leave_page ( -- )
  1 another !  0 sel !  sgml_file page_path strcpy drop
  stream @ 0= if clear25 bold_on "  Opening " say  page_path scols @ 12 - fitted bold_off then
  #tib >in !  bye ;
\ This document again, at the element of frag, or from its start.
: in_page  ( -- )
  0 sel !  frag set_brk  frag c@ if 1 anchoring ! 1000000 else 1 then from_start ;
\ Follows chosen; false when it can only say why not.
: follow   ( -- f )
  resolve  dup 1 = if drop hpush in_page 1 else
  2 = if  openable if
    np page_path strcmp if
      hpush  page_path np strcpy drop  brk frag strcpy drop  frag c@ 0= 0= mode !  leave_page
    else hpush in_page then  1
  else 0 then  else 0 then then ;
\ Back to the document before, at the place it was read.
: back     ( -- f )
  hcount @ 0= if " No page to go back to" notice 0 else
    htop @ hentry  -1 hcount +!  htop @ HN + 1- HN mod htop !
    dup 256 VAL + + @ goal !
    dup page_path strcmp if
      page_path over strcpy drop  256 + brk swap strcpy drop  2 mode !  leave_page
    else 256 + set_brk  1 resizing !  1000000 from_start  1 then
  then ;

\ ---- picking a link --------------------------------------------------------------------

\ Link n's target is found by laying the document out silently from the
\ latest mark before it (a mark's record counts the links before it);
\ its <a> then follows it, and the page shown before comes back when that
\ cannot be done.
: link_mark ( -- m )
  valid @ begin dup 0> if dup SNAP * snaps + 32 + @ linking @ < 0= else 0 then while 1- repeat ;
: seek_link ( n -- f )
  dup 0> if
    linking !  page @ saved !  link_mark  dup 1+ curr_cit !  dup seek_mark going !
    1000000 target !  #tib >in !  1 abandon !  1
  else drop " There is no link 0" notice 0 then ;
: found_link ( -- )        0 linking !  follow 0= if saved @ goto then ;
: no_link  ( -- )          " There is no link " notice  linking @ notice#  0 linking !  saved @ goto ;
\ Tab and Shift-Tab (step 1 or -1): the page is drawn again with the next
\ or previous of its links in bold, and the target of that one in chosen.
: pick_link ( step -- f )
  phi @ plo @ < if drop " No links on this page" notice 0 else
    sel @ plo @ < sel @ phi @ > or if 0< if phi @ else plo @ then
    else sel @ + dup plo @ < if drop phi @ then dup phi @ > if drop plo @ then then
    sel !  chosen empty  page @ goto  1
  then ;
\ The element of brk: its line starts the page shown.
: arrived  ( -- )          0 anchoring !  page @ goto ;
: no_anchor ( -- )
  " No #" notice  brk notice+  "  in this page" 1+ notice+
  0 anchoring !  brk empty  saved @ goto ;

\ ---- the keys -------------------------------------------------------------------------

: any_of   ( k a b c -- f )  >r >r over = swap r> over = rot or swap r> = or ;
: next?    ( k -- f )      dup 32 = swap 337 = or ;
: back?    ( k -- f )      98 66 329 any_of ;
: quit?    ( k -- f )      113 81 27 any_of ;
: return?  ( k -- f )      dup 13 = swap 10 = or ;

\ Digits type a link's number, Backspace takes the last one back; the key
\ is 0 when it was taken so.
: typing   ( k -- k' )
  dup 48 - 10 u< if 48 - typed @ 10 * + 999999 min typed ! 0 else
  dup 8 = typed @ 0> and if drop typed @ 10 / typed ! 0 then then ;
: enter    ( -- f )        \ the link typed or picked, else on as Space
  typed @ if typed @ 0 typed ! seek_link else
  sel @ 0> chosen c@ 0= 0= and if page @ saved ! follow else
  0 sel !  at_end @ if quit then 1 then then ;

\ The keys that page, search, go back and leave.
: paging   ( k -- f )
  0 sel !
  dup 8 = over 104 = or if drop back else
  dup next? if drop  at_end @ if quit then  1 else
  dup back? if drop  page @ 1- goto  1 else
  dup 327 = if drop 1 goto 1 else
  dup 47 = if drop ask  1 else
  dup 383 = if drop resized  1 else
  quit? if quit then  0
  then then then then then then ;
\ Acts on the reader's key; true when the layout may go on.
: act      ( k -- f )
  note empty  typing
  dup 0= if else
  dup return? if drop enter else
  0 typed !
  dup -1 = if drop 1 stream !  crlf  1 else
  dup 9 = if drop 1 pick_link else
  dup 271 = if drop -1 pick_link else
  dup 27 = sel @ 0> and if drop 0 sel !  page @ goto  1 else
  paging
  then then then then then then ;
: turn    ( -- )          begin status get_key act until ;

\ ---- laying lines out -------------------------------------------------------------------

: found    ( -- )          0 searching !  hl want strcpy drop  page @ goto ;
: rfound   ( -- )          0 resizing !  page @ goto ;

\ A new page: the reader's turn first when the page was drawn.
: new_page ( -- )
  silent @ stream @ or 0= if turn then
  abandon @ 0= if
    1 page +!  1 row !  note_page  page_links
    silent @ if  page @ target @ < 0= if 0 silent ! clear then
    else  stream @ 0= if clear then  then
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
\ The line that holds the element of brk starts a page.
: break?   ( -- )
  brkl @ if  0 brkl !  row @ 1 > if new_page then  anchoring @ 2 = if arrived then  then ;
: line_reset ( -- )        \ lb empty, for the next line
  0 llen !  0 lextra !  0 blen !  indent set_lcol  -1 wstart !  0 sp !  link @ lfirst ! ;
: emit_line ( -- )
  abandon @ 0= if
    trim_line  break?
    abandon @ 0= if  owed  row @ last_row > if new_page then  then
    abandon @ 0= if
      searching @ if want has? if found then then
      resizing @ if lpos @ llen @ + goal @ > if rfound then then
      silent @ 0= if  row @ 1 = if lpos @ pfirst ! then  links @ phi !  centred mark_hl draw  then
      1 row +!
    then
    llen @ lpos +!
  then  line_reset ;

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
\ entity &nbsp; gives 4, a blank that does not part words. The parser
\ leaves no other control character in a page (C0, DEL, C1: an escape, a
\ bell ...), so none reaches the screen or a pipe; one below 32 that came
\ anyway is dropped here (a word break outside <pre>) and in attribute
\ values.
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

\ A character of several bytes (the text is UTF-8). Spaces part words, a
\ no-break space does not; a soft hyphen, a zero-width space and a byte
\ order mark show nothing.
: uchar    ( p n cp -- )   \ a character of n bytes at p
  dup 160 = if drop drop drop 4 glyph else
  dup 8194 - 9 u< if drop drop drop 32 glyph else
  dup 173 = over 8203 = or over 65279 = or if drop drop drop else
  width wglyph
  then then then ;
: utf8     ( p -- p' )     dup c@ 255 and clen 1-  2dup decode >r  1+ 2dup r> uchar + ;

\ The text read since the last tag, from p to end. A line feed and a zero
\ byte mark a tag without a word: the words around it are parted.
: sep?     ( p -- f )      dup c@ 10 = swap 1+ c@ 0= and ;
: one      ( p -- p' )
  dup sep? if pre @ 0= if boundary then 2 + else
  dup c@ 255 and dup 128 < if glyph 1+ else drop utf8 then then ;
\ Most text is printable ASCII outside <pre>: such a run is laid out at once
\ when it fits on the line, else character by character, as ch would. The
\ parser leaves no control character and no DEL in the text, and c@ makes
\ the bytes of other characters negative: a byte above 32 is printable.
: plain?   ( p -- f )      c@ 32 > ;
: ascii_end ( p end -- p' )  \ the text ends in a line feed, which stops the scan
  swap begin dup c@ 32 > while 1+ repeat min ;
\ Plain text takes the same attribute byte for its words and the blanks
\ between them (1), so the words parted by single blanks that fit on the
\ line are laid out at once, as step would take them one by one: the blank
\ parts them, the next word starts after it. Bold text takes one word at a
\ time, its blanks staying plain.
variable tend                    \ where the text ends
variable lim                     \ a word ending up to here fits on the line
variable tp                      \ where the words laid out at once start
variable wsa                     \ and where the last of them starts
: lay      ( p n -- p' )     \ the n bytes at p into the line, in the attribute attr
  2dup lb llen @ + swap cmove  attr over la llen @ + fill  dup llen +!  + ;
\ Of n bytes, those the line has room for: one at least, and only one once
\ the document has moved.
: fits     ( n -- k )
  lcap @ llen @ - min 1 max  abandon @ if drop 1 then ;
\ A word longer than the room goes in as ch would take it a byte at a time:
\ as much as the line has room for, then a wrap before the next byte; once
\ the document has moved only the byte after the wrap follows.
: long_word ( p q -- p' )
  swap  begin 2dup > abandon @ 0= and while                ( q p )
    llen @ lcap @ < 0= if wrap then
    2dup - fits  lay
  repeat  swap drop ;
\ One more word follows the word ending at q when a blank is at q and the
\ printable ASCII after it, s up to r (cut at the text's end), is not empty
\ and ends up to lim. A test that fails leaves ( p q x y 0 ): the two cells
\ above q are dropped after the loop.
: run_words ( p q -- p' )     \ the words from p (its first word ends at q) ending up to lim
  over dup tp ! wsa !
  begin
    dup c@ 32 = if
      dup 1+ dup  begin dup c@ 32 > while 1+ repeat  tend @ min     ( p q s r )
      dup lim @ > if 0 else 2dup < then
    else  dup dup 0  then
  while  swap wsa !  swap drop  repeat  drop drop
  over -  wsa @ tp @ - ?dup if llen @ + wstart ! then  lay ;
: word_at  ( p end -- p q f )  \ the word at p, ending at q; f: it fits on the line
  tend !  start_word  dup tend @ ascii_end  2dup swap - llen @ + lcap @ > 0= ;
: text     ( p end -- p' )     \ text between tags: plain words that fit at once
  word_at if  attr if over lcap @ llen @ - + else 0 then lim !  run_words  else long_word then ;
\ In the characters of one word (chars: a link's number, an alternative
\ text) a blank parts nothing: the word wraps as a whole.
: a_word   ( p end -- p' )     word_at if  0 lim !  run_words  else long_word then ;
: chars    ( addr n -- )   \ characters of a word, as ch takes them one by one
  over + swap  begin 2dup > while
    dup plain? if over a_word else dup c@ 255 and 128 < if
      dup c@ dup control? if drop else ch then 1+ else utf8 then then
  repeat drop drop ;
\ In <pre>, a run of printable ASCII (blanks included) goes into the line
\ as far as it has room, as pre_put takes it a character at a time: a full
\ line is ended first, and once the document has moved only the character
\ that ended it follows.
: pre_end  ( p end -- p' )  swap begin dup c@ 31 > while 1+ repeat min ;
: pre_room ( p q -- p q k )  \ the bytes that go in before the line is full
  llen @ lcap @ < 0= if emit_line then
  2dup swap - fits ;
: pre_run  ( p end -- p' )
  over swap pre_end
  begin 2dup < abandon @ 0= and while
    pre_room >r  swap r> lay  swap
  repeat drop ;
: step     ( p end -- p' )
  pre @ if over c@ 31 > if pre_run else drop one then else
  over plain? if text else
  over c@ 32 = if drop boundary 1+ else drop one then then then ;
: chunk    ( from end -- )
  >r begin dup r@ < abandon @ 0= and while r@ step repeat r> drop drop ;
: flush    ( -- )
  fstart @ if fstart @ this_field @ 2 - 2dup swap - tpos +! chunk then
  body dup fstart ! read_into ;

\ ---- blocks ---------------------------------------------------------------------------

: list_links ( -- )        \ the targets of the links in the block just ended, plain
  centre @ >r  0 centre !  1 ab !
  npend @ 0 do                   \ each "[n] target" one word, broken where lines end
    indent 2 + set_lcol  -1 wstart !  0 sp !
    91 ch  pend i PENT * + dup @ 0 <# #s #> chars  93 ch  32 ch
    4 + dup strlen chars  emit_line
  loop  0 npend !  r> centre !  set_attr ;
: block    ( n -- )        \ ends the line and the block; n blank rows after it
  150 tpos +!
  llen @ blen @ > if emit_line then
  npend @ if nest @ 0= npend @ 31 > or if list_links then then   \ in a list: once 32 wait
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
  tpos @ mpos @ - 1500 > if                  \ the test that fails most often first
  abandon @ stream @ or pre @ or llen @ or npend @ or 0= if
    rest_blank? curr_cit @ 1000 < and if
      tpos @ mpos !  mark_position  curr_cit @ 1- dup lastmark !  save
    then
  then then ;

\ ---- after each tag ----------------------------------------------------------------

: ws_next? ( -- f )        >in @ #tib < if tib >in @ + c@ 255 and 33 < else 1 then ;
\ In <pre>, the white space after the tag is kept in tib as a mark the
\ viewer does not skip: a blank as 1, a line end as lf.
: mark_ws  ( lf -- )
  >in @ #tib < if
    tib >in @ +  dup c@ 32 = if 1 swap c! drop else dup c@ 10 = if c! else drop drop then then
  else drop then ;
\ An element with an id or name: is it the one whose line starts a page?
: anchor?  ( -- )
  brk c@ if idv unref  idv brk strcmp 0= if 1 brkl !  anchoring @ if 2 anchoring ! then then then
  idv empty ;
: after    ( -- )
  idv c@ if anchor? then
  pre @ if 2 mark_ws else ws_next? if boundary then then  mark_point done ;

\ ---- the tags -------------------------------------------------------------------------

: bold+    ( -- )          1 bold +!  set_attr ;
: bold-    ( -- )          bold @ 1- 0 max bold !  set_attr ;
: inline   ( -- )          flush after ;
: strong   ( -- )          flush bold+ after ;
: /strong  ( -- )          flush bold- after ;
: part     ( n -- )        flush block after ;       \ a block with n blank rows around

: <html>   inline ;
: <body>   1 part ;
\ The end of every document: its last page waits like any other, then
\ the reader leaves; or a look-up that laid it out silently ends here.
: </html>  flush 1 block
  abandon @ 0= if
    page @ npages !
    resizing @ if rfound else
    anchoring @ if anchoring @ 2 = if arrived else no_anchor then else
    linking @ if no_link else
    searching @ if not_found else
      stream @ if quit then
      1 at_end !  begin status get_key act until  0 at_end !
      stream @ if quit then  searching @ if not_found then
    then then then then
  then after ;

: <title>  flush 1 block  1 centre !  bold+ after ;
: cut      ( n -- n' )     \ back to the start of a character of lb
  begin dup llen @ < if dup lb + c@ 192 and 128 = else 0 then while 1- repeat ;
: </title> flush  lb tname llen @ 240 min cut dup >r cmove  0 tname r> + c!
           1 block  0 centre !  bold- after ;

: heading  ( centred -- )  flush 1 block keep  centre !  bold+ after ;
: /heading ( -- )          flush 1 block  0 centre !  bold- after ;
: <h1> 1 heading ;  : </h1> /heading ;
: <h2> 0 heading ;  : </h2> /heading ;
: <h3> 0 heading ;  : </h3> /heading ;
: <h4> 0 heading ;  : </h4> /heading ;
: <h5> 0 heading ;  : </h5> /heading ;
: <h6> 0 heading ;  : </h6> /heading ;

: <p>  1 part ;  : </p>  1 part ;
: <div> 0 part ;  : </div> 0 part ;  : <center> 0 part ;  : </center> 0 part ;
: <section> 0 part ;  : </section> 0 part ;  : <article> 0 part ;  : </article> 0 part ;
: <header> 0 part ;  : </header> 0 part ;  : <footer> 0 part ;  : </footer> 0 part ;
: <nav> 0 part ;  : </nav> 0 part ;  : <main> 0 part ;  : </main> 0 part ;
: <aside> 0 part ;  : </aside> 0 part ;  : <address> 0 part ;  : </address> 0 part ;
: <figure> 0 part ;  : </figure> 0 part ;  : <figcaption> 0 part ;  : </figcaption> 0 part ;
: <caption> 0 part ;  : </caption> 0 part ;  : <form> 0 part ;  : </form> 0 part ;

: <br>     flush emit_line after ;
: <hr>     flush 1 block  lcap @ 0 do 45 1 put loop  emit_line  1 block after ;

: <pre>    flush 1 block  1 pre !  3 mark_ws after ;
: </pre>   flush  llen @ if emit_line then  0 pre !  1 block after ;

: <b> strong ;  : </b> /strong ;  : <strong> strong ;  : </strong> /strong ;
: <i> strong ;  : </i> /strong ;  : <em> strong ;  : </em> /strong ;

\ Inline elements shown as plain text: their words only keep the blanks.
\ The parser parts a very long text with <wbr> (so that body holds it), as
\ a page may where a word can break.
: <span> inline ;  : </span> inline ;  : <code> inline ;  : </code> inline ;
: <tt> inline ;  : </tt> inline ;  : <kbd> inline ;  : </kbd> inline ;
: <samp> inline ;  : </samp> inline ;  : <var> inline ;  : </var> inline ;
: <font> inline ;  : </font> inline ;  : <small> inline ;  : </small> inline ;
: <big> inline ;  : </big> inline ;  : <sup> inline ;  : </sup> inline ;
: <sub> inline ;  : </sub> inline ;  : <abbr> inline ;  : </abbr> inline ;
: <acronym> inline ;  : </acronym> inline ;  : <cite> inline ;  : </cite> inline ;
: <dfn> inline ;  : </dfn> inline ;  : <label> inline ;  : </label> inline ;
: <q> inline ;  : </q> inline ;  : <u> inline ;  : </u> inline ;
: <s> inline ;  : </s> inline ;  : <nobr> inline ;  : </nobr> inline ;
: <wbr> inline ;

\ Lists: a level each, indented four columns further.
: at_indent ( -- )         llen @ 0= if indent set_lcol then ;   \ not under an item's mark
: open     ( kind -- )
  flush  nest @ 0= block  1 nest +!  kind !  0 items !  at_indent after ;
: close    ( -- )
  flush 0 block  nest @ 1- 0 max nest !  nest @ 0= block  at_indent after ;
: <ul> 0 open ;  : </ul> close ;  : <ol> 1 open ;  : </ol> close ;
: <menu> 0 open ;  : </menu> close ;
: mark_text ( -- addr n )  \ an item's mark: "*", or its number and a full stop
  kind @ 1 = if 1 items +!  items @ 0 <# 46 hold #s #>  else " *" count then ;
: bullet   ( -- )            \ an item left alone with its mark keeps its line
  kind @ 2 < if  blen @ if emit_line then
    mark_text  indent over - 1- 1 max set_lcol  chars  llen @ blen !  boundary  then ;
: <li>     flush 0 block bullet after ;
: </li>    0 part ;

\ Definition lists and quotations: indented, without marks.
: deeper   ( n -- )        flush block  1 nest +!  2 kind !  at_indent after ;
: shallower ( n -- )
  flush block  kind @ 2 = if nest @ 1- 0 max nest ! then  at_indent after ;
: <dl> 1 part ;  : </dl> 1 shallower ;
: <dt> 0 shallower ;  : </dt> 0 part ;
: <dd> 0 deeper ;  : </dd> 0 shallower ;
: <blockquote> 1 deeper ;  : </blockquote> 1 shallower ;

\ Tables: a row a line, cells parted by two blanks.
: cell     ( -- )          flush  boundary  llen @ if 32 1 put then after ;
: <table> 1 part ;  : </table> 1 part ;  : <tr> 0 part ;  : </tr> 0 part ;
: <td> cell ;  : </td> inline ;  : <th> cell ;  : </th> inline ;

\ Links: "text[n]", and "[n] target" after the paragraph, or after the
\ list that holds them; every link is numbered, #name ones too.
VAL string a.href  a.href empty
: pending  ( addr -- )     \ keeps the target of link number links; a full table is listed first
  npend @ PEND = if  llen @ blen @ > if emit_line then  list_links  then
  pend npend @ PENT * +  links @ over !  4 + swap strcpy drop  1 npend +! ;
: <a>      flush
  a.href c@ if
    a.href unref  1 links +!  links @ link !  set_attr  a.href pending
    lfirst @ 0= if links @ lfirst ! then
    links @ sel @ = if chosen a.href strcpy drop then
    links @ linking @ = if chosen a.href strcpy drop  found_link then
    a.href empty
  then  after ;
: </a>     flush  link @ if 91 ch  link @ 0 <# #s #> chars  93 ch  0 link !  set_attr then after ;

\ Images: their alternative text, in brackets.
VAL string img.alt  img.alt empty
: alt      ( addr -- )     dup c@ if 91 ch dup dup strlen chars 93 ch then empty ;
: <img>    flush img.alt alt after ;

\ An element's id (and an <a>'s name) goes to idv, where after looks at it.
idv constant a.id  idv constant a.name  idv constant div.id  idv constant span.id
idv constant section.id  idv constant article.id  idv constant p.id  idv constant pre.id
idv constant h1.id  idv constant h2.id  idv constant h3.id  idv constant h4.id
idv constant h5.id  idv constant h6.id  idv constant dt.id  idv constant dd.id
idv constant dl.id  idv constant li.id  idv constant ul.id  idv constant ol.id
idv constant table.id  idv constant tr.id  idv constant td.id  idv constant th.id
idv constant caption.id  idv constant figure.id  idv constant header.id  idv constant nav.id
idv constant main.id  idv constant aside.id  idv constant footer.id  idv constant blockquote.id
idv constant code.id  idv constant em.id  idv constant strong.id  idv constant b.id
idv constant i.id  idv constant tt.id  idv constant var.id  idv constant cite.id
idv constant dfn.id  idv constant samp.id  idv constant kbd.id  idv constant img.id
idv constant body.id  idv constant center.id  idv constant form.id  idv constant address.id

\ Attributes the words above do not read are passed over.
: attrib_not_found ( name -- )  drop ;

\ ---- entities ---------------------------------------------------------------------------
\ The parser decodes every reference but these two, which stand for & and <
\ in the text; &quot; stands for " in attribute values.

2 string quote_s  1 quote_s c!  34 quote_s 1+ c!
: &amp;  " &" ;     : &lt;  " <" ;     : &quot; quote_s ;

\ ---- start ---------------------------------------------------------------------------------

\ The state a document's run starts with; the page shown first.
: fresh    ( -- )
  0 SNAP st fill  1 page !  1 row !  indent set_lcol  -1 wstart !
  0 llen !  0 lextra !  0 sp !  0 blen !  0 npend !  0 abandon !  0 lastmark !  0 fstart !  0 lfirst !
  0 searching !  0 linking !  0 anchoring !  0 resizing !  0 sel !  0 typed !  0 at_end !
  0 npages !  0 valid !  0 pfirst !  tname empty  hl empty  idv empty  set_attr  page_links ;
: open_view ( -- )
  fresh
  1 curr_cit !                   \ mark 0 is the start of the document
  0 save
  mode @ 1 = if 1 anchoring !  1 saved ! then
  mode @ 2 = if 1 resizing ! then
  mode @ if 1000000 else 0 then target !  0 mode !
  page @ target @ < silent !  silent @ 0= if clear then ;

\ Each document is one run of sviewer; a link or the way back ends it and
\ names the next.
: browse   ( -- )          begin open_view sviewer another @ while 0 another ! repeat ;

joined sgml_file strcpy drop
normalize if page_path np strcpy else page_path sgml_file strcpy then drop
browse
bye
