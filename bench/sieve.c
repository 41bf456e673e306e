/* sieve.c - the C twin of sieve.app: the byte sieve of the odd numbers 3 ..
 * 16383, 8190 flags, counted 100 times. Prints 1899. */
#include <stdio.h>
#include <string.h>

#define SIZE 8190
static volatile int times = 100;   /* read at run time */
static char flags[SIZE];

static int primes(void) {
    int count = 0;
    memset(flags, 1, SIZE);
    for (int i = 0; i < SIZE; ++i) {
        if (!flags[i]) continue;
        int prime = i + i + 3;
        for (int k = i + prime; k < SIZE; k += prime) flags[k] = 0;
        ++count;
    }
    return count;
}

int main(void) {
    int count = 0;
    for (int t = 0; t < times; ++t) count = primes();
    printf("%d\n", count);
    return 0;
}
