/* Reads back one frame of any SDL 1.2 program, for the examples' gallery: loaded with
 * LD_PRELOAD, it counts the frames a program shows (SDL_GL_SwapBuffers under OpenGL, SDL_Flip
 * and SDL_UpdateRect on software surfaces) and, just before frame CAPTURA_QUADRO is shown,
 * writes the picture to CAPTURA_ARQUIVO as a binary PPM. The program itself is not changed. */
/* For RTLD_NEXT; SDL's own flags may have defined it already. */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <SDL/SDL.h>
#include <SDL/SDL_opengl.h>

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

static int quadros;
static int feito;

/* The frame number to take (default 30) and the file to write, or 0 when nothing is asked. */
static int Pedido(const char** arquivo)
{
    const char* q = getenv("CAPTURA_QUADRO");
    *arquivo = getenv("CAPTURA_ARQUIVO");
    if (feito || !*arquivo)
        return 0;
    return q ? atoi(q) : 30;
}

static void GravaPpm(const char* arquivo, int l, int a, const unsigned char* rgb, int passo,
                     int deBaixo)
{
    FILE* f = fopen(arquivo, "wb");
    if (!f)
        return;
    fprintf(f, "P6\n%d %d\n255\n", l, a);
    for (int y = 0; y < a; ++y)
        fwrite(rgb + (size_t)(deBaixo ? a - 1 - y : y) * passo, 1, (size_t)l * 3, f);
    fclose(f);
    feito = 1;
}

static void CapturaGl(void)
{
    const char* arquivo;
    int alvo = Pedido(&arquivo);
    if (!alvo || ++quadros < alvo)
        return;
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    unsigned char* rgb = malloc((size_t)v[2] * v[3] * 3);
    if (!rgb)
        return;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(v[0], v[1], v[2], v[3], GL_RGB, GL_UNSIGNED_BYTE, rgb);
    GravaPpm(arquivo, v[2], v[3], rgb, v[2] * 3, 1);
    free(rgb);
}

static void CapturaSuperficie(SDL_Surface* s)
{
    const char* arquivo;
    int alvo = Pedido(&arquivo);
    if (!s || (s->flags & SDL_OPENGL) || !alvo || ++quadros < alvo)
        return;
    SDL_PixelFormat rgb24 = {0};
    rgb24.BitsPerPixel = 24;
    rgb24.BytesPerPixel = 3;
    rgb24.Rmask = 0x0000FF;
    rgb24.Gmask = 0x00FF00;
    rgb24.Bmask = 0xFF0000;
    rgb24.Gshift = 8;
    rgb24.Bshift = 16;
    SDL_Surface* c = SDL_ConvertSurface(s, &rgb24, SDL_SWSURFACE);
    if (!c)
        return;
    SDL_LockSurface(c);
    GravaPpm(arquivo, c->w, c->h, c->pixels, c->pitch, 0);
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
}

void SDL_GL_SwapBuffers(void)
{
    static void (*real)(void);
    if (!real)
        real = (void (*)(void))dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
    CapturaGl();
    real();
}

int SDL_Flip(SDL_Surface* s)
{
    static int (*real)(SDL_Surface*);
    if (!real)
        real = (int (*)(SDL_Surface*))dlsym(RTLD_NEXT, "SDL_Flip");
    CapturaSuperficie(s);
    return real(s);
}

void SDL_UpdateRect(SDL_Surface* s, Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    static void (*real)(SDL_Surface*, Sint32, Sint32, Uint32, Uint32);
    if (!real)
        real = (void (*)(SDL_Surface*, Sint32, Sint32, Uint32, Uint32))dlsym(RTLD_NEXT,
                                                                            "SDL_UpdateRect");
    if (x == 0 && y == 0 && w == 0 && h == 0)
        CapturaSuperficie(s);
    real(s, x, y, w, h);
}
