/*
 * Torvex2D 2 -- the browser flavour's stand-in for zstd (see zlib.h beside it): compressed
 * layers are refused before a decoder runs; this only lets the shared reader compile.
 */
#ifndef T2D2WEB_ZSTD_H
#define T2D2WEB_ZSTD_H

#include <stddef.h>

static inline size_t ZSTD_decompress(void*, size_t, const void*, size_t) { return (size_t)-1; }
static inline unsigned ZSTD_isError(size_t r) { return r == (size_t)-1; }

#endif
