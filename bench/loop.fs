\ loop.fs - the gforth and pforth twin of loop.app. Their cells are 64 bits
\ wide, so the sum is cut to 32 bits at the end, as vweaver's cell wraps.
\ Prints -2014260032.
\ Started as `gforth loop.fs -e bye` and as `pforth -q loop.fs` with empty input
\ (pforth reports bye inside an included file as an error).
10000000 constant n
: sum-up ( -- sum ) 0 n 0 do i + loop ;
: wrap32 ( n -- n' ) 4294967295 and dup 2147483647 > if 4294967296 - then ;
sum-up wrap32 .
