/*
 * Torvex2D 2 -- the browser flavour's stand-in for zlib, which has no build for the page.
 *
 * The Tiled readers are compiled for the browser as they are; the browser's JSON front-end
 * (platform/web/mapa_tiled_web.cpp) refuses compressed layers before any decoder runs, so these only
 * let the shared reader compile, and fail if ever reached. Nothing here exists in a native build.
 */
#ifndef T2D2WEB_ZLIB_H
#define T2D2WEB_ZLIB_H

typedef unsigned int uInt;
typedef unsigned char Bytef;

typedef struct {
    Bytef* next_in;
    uInt avail_in;
    Bytef* next_out;
    uInt avail_out;
} z_stream;

enum { Z_OK = 0, Z_STREAM_END = 1, Z_STREAM_ERROR = -2, Z_DATA_ERROR = -3, Z_BUF_ERROR = -5,
       Z_FINISH = 4 };

static inline int inflateInit2(z_stream*, int) { return Z_STREAM_ERROR; }
static inline int inflate(z_stream*, int) { return Z_STREAM_ERROR; }
static inline int inflateEnd(z_stream*) { return Z_OK; }

#endif
