/* loop.c - the C twin of loop.app: 10^7 passes of a counted loop adding
 * its index, the sum wrapping to 32 bits. Prints -2014260032. */
#include <stdint.h>
#include <stdio.h>

static volatile int32_t n = 10000000;   /* read at run time */

int main(void) {
    uint32_t sum = 0;
    for (int32_t i = 0; i < n; ++i) sum += (uint32_t)i;
    printf("%d\n", (int32_t)sum);
    return 0;
}
