\ calc.app - vweaver as a desk calculator.
\ vweaver loads this script when it is started without a document name.
\ Type numbers and words at the prompt; results wait on the stack.

: sq    ( n -- n*n )        dup * ;
: cube  ( n -- n*n*n )      dup dup * * ;
: %     ( n pct -- part )   100 */ ;
: avg   ( a b -- mean )     + 2/ ;

\ Show a number in another base; the current base stays as it was.
: .in   ( n base -- )       base @ >r  base !  .  r> base ! ;
: .hex  ( n -- )            16 .in ;
: .oct  ( n -- )            8 .in ;
: .dec  ( n -- )            10 .in ;

: help  ( -- )
  cr ." Type numbers, then words; . prints the top of the stack."
  cr ."   12 sq .       144     square     3 cube .      27     cube"
  cr ."   200 15 % .    30      percent    7 9 avg .     8      average"
  cr ."   255 .hex      ff      in hex     255 .oct      377    in octal"
  cr ."   hex ff .dec   255     in decimal (hex stays)   decimal  back to 10"
  cr ."   .s            the whole stack    words         every word there is"
  cr ."   bye           leave vweaver" cr ;

.( vweaver calculator: type help for its words, bye to leave.)
