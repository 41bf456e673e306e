\ sieve.app - the byte sieve: the primes among the odd numbers 3 .. 16383,
\ 8190 flags, counted 100 times. Prints 1899.
100 constant times
8190 constant size
size string flags
flags 8 + constant flags0    \ the flags follow the data block's 8-byte header
: primes ( -- count )
  1 size flags0 fill
  0 size 0 do
    flags0 i + c@ if
      i dup + 3 + dup i +
      begin dup size < while 0 over flags0 + c! over + repeat
      drop drop 1+
    then
  loop ;
: sieve ( -- count ) 0 times 0 do drop primes loop ;
sieve .
bye
