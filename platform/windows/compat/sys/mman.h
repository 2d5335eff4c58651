/* Windows (mingw-w64): stands in for <sys/mman.h>, which Windows lacks.
 * The one user, the Tiled reader, asks the kernel for huge pages on large layers only where
 * MADV_HUGEPAGE exists: with this header it does not, and layers take plain heap memory.
 * Only the Windows build's include path holds this folder. */
#ifndef T2D2_WINDOWS_SYS_MMAN_H
#define T2D2_WINDOWS_SYS_MMAN_H
#endif
