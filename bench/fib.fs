\ fib.fs - the gforth and pforth twin of fib.app. Prints 2178309.
\ Started as `gforth fib.fs -e bye` and as `pforth -q fib.fs` with empty input
\ (pforth reports bye inside an included file as an error).
32 constant n
: fib ( n -- fib[n] ) dup 1 > if dup 1- recurse swap 2 - recurse + then ;
n fib .
