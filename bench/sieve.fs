\ sieve.fs - the gforth and pforth twin of sieve.app. Prints 1899.
\ Started as `gforth sieve.fs -e bye` and as `pforth -q sieve.fs` with empty input
\ (pforth reports bye inside an included file as an error).
100 constant times
8190 constant size
create flags0 size allot
: primes ( -- count )
  flags0 size 1 fill
  0 size 0 do
    flags0 i + c@ if
      i dup + 3 + dup i +
      begin dup size < while 0 over flags0 + c! over + repeat
      drop drop 1+
    then
  loop ;
: sieve ( -- count ) 0 times 0 do drop primes loop ;
sieve .
