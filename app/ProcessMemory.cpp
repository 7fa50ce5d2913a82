#include "app/ProcessMemory.h"

#include <cstdlib> // tells whether the C library is glibc
#ifdef __GLIBC__
#include <malloc.h>
#endif

void returnLargeBlocksOnFree()
{
#ifdef __GLIBC__
    // glibc serves blocks above this size from their own mappings, but raises
    // the limit up to 32 MB whenever such a block is freed: a screen-sized
    // grab then lands in the heap, or in another thread's arena, and stays
    // there. Setting the limit, at its usual value, stops the raising.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void returnFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
