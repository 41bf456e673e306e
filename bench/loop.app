\ loop.app - 10^7 passes of a counted loop adding its index.
\ The sum 49999995000000 wraps to the 32-bit cell -2014260032.
10000000 constant n
: sum-up ( -- sum ) 0 n 0 do i + loop ;
sum-up .
bye
