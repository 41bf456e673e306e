\ fib.app - recursive Fibonacci: fib(32) makes 7,049,155 calls.
\ Prints 2178309.
32 constant n
: fib ( n -- fib[n] ) dup 1 > if dup 1- fib swap 2 - fib + then ;
n fib .
bye
