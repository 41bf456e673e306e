/* fib.c - the C twin of fib.app, the limit the language is measured
 * against: recursive fib of 32 (7,049,155 calls). Prints 2178309. */
#include <stdio.h>

static volatile int n = 32;   /* read at run time: the compiler cannot fold the calls away */

static int fib(int k) { return k > 1 ? fib(k - 1) + fib(k - 2) : k; }

int main(void) {
    printf("%d\n", fib(n));
    return 0;
}
