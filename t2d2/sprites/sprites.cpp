/*
 * Torvex2D 2 -- sprite sets: the loading steps both back-ends share.
 *
 * Finds a set already loaded under a name (and counts one more user), or takes the first free
 * entry of the sprite-set table, stores the name and decodes the file; the back-ends then cut
 * the picture into frames and build what they draw from. Also frees an entry whose load did not
 * complete. Depends on SDL_image and on the table and search of torvex2d2.cpp.
 */
#include "t2d2/t2d2_internal.h"

#include <SDL/SDL_image.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static const char* const MSG_FALHA_CARGA =
    "A fun\xE7\xE3o T2D2_CarregaSPriteset falhou ao carregar o arquivo %s. Erro: %s.\n";
static const char* const MSG_NOME_NULO =
    "A fun\xE7\xE3o T2D2_CarregaSPriteset recebeu um nome de arquivo nulo.\n";
static const char* const MSG_NOME_LONGO =
    "A fun\xE7\xE3o T2D2_CarregaSPriteset recusou um nome de arquivo de %lu bytes. O limite "
    "\xE9 de %i bytes.\n";
#ifdef T2D2_MACOS_BUILD
static const char* const MSG_SPRITE_ZERO = "Sprite inv\xE1lido - 0.\n";
#endif

/* A JPEG with four components comes back from the decoder as 32-bit pixels whose bytes are C,
 * M, Y, K in memory, in the inverted form that Adobe writes, while the surface's masks call them
 * colour and alpha. Turns them into opaque RGB in place, so that K is not taken for alpha. */
static void CmykParaRgb(SDL_Surface* s)
{
    SDL_PixelFormat* f = s->format;
    if (f->BytesPerPixel != 4 || f->Amask == 0)
        return;
    bool trava = SDL_MUSTLOCK(s);
    if (trava && SDL_LockSurface(s) != 0)
        return;
    for (int y = 0; y < s->h; ++y) {
        Uint8* p = static_cast<Uint8*>(s->pixels) + size_t(y) * s->pitch;
        for (int x = 0; x < s->w; ++x, p += 4) {
            const unsigned k = p[3];
            Uint32 v = SDL_MapRGBA(f, Uint8(p[0] * k / 255), Uint8(p[1] * k / 255),
                                   Uint8(p[2] * k / 255), 255);
            memcpy(p, &v, 4);
        }
    }
    if (trava)
        SDL_UnlockSurface(s);
}

/* A grey PNG with a transparent grey level comes back from the decoder as two bytes per pixel,
 * grey then alpha, under a 16-bit colour format that does not describe them. Returns the
 * pixels as a 32-bit RGBA surface (the input is released), or null when memory runs out. */
static SDL_Surface* CinzaAlfaParaRGBA(SDL_Surface* s)
{
    SDL_Surface* rgba = SDL_CreateRGBSurface(SDL_SWSURFACE, s->w, s->h, 32, 0x000000FF,
                                             0x0000FF00, 0x00FF0000, 0xFF000000);
    if (rgba) {
        bool trava = SDL_MUSTLOCK(s);
        if (!trava || SDL_LockSurface(s) == 0) {
            for (int y = 0; y < s->h; ++y) {
                const Uint8* o = static_cast<const Uint8*>(s->pixels) + size_t(y) * s->pitch;
                Uint8* d = static_cast<Uint8*>(rgba->pixels) + size_t(y) * rgba->pitch;
                for (int x = 0; x < s->w; ++x, o += 2, d += 4) {
                    d[0] = d[1] = d[2] = o[0];
                    d[3] = o[1];
                }
            }
            if (trava)
                SDL_UnlockSurface(s);
        }
    }
    SDL_FreeSurface(s);
    return rgba;
}

/* A channel of b bits (0 to 8) widened to 8 as SDL 2 does, v * 255 / (2^b - 1) rounded down:
 * all ones becomes 255. A missing channel reads 0. */
static Uint8 Alarga(Uint32 v, int b)
{
    return b <= 0 ? 0 : Uint8(v * 255 / ((1u << b) - 1));
}

/* SDL 1.2 widens the channels of a 16-bit picture by shifting (31 becomes 248), SDL 2 by
 * scaling (255): the same file would differ between them, and on SDL 1.2 its magenta would
 * not be taken as transparent. Such a picture becomes 32-bit RGBA here, widened as SDL 2 does,
 * the input released. Null when memory runs out. Other formats are returned as they are. */
static SDL_Surface* AlargaCanais(SDL_Surface* s)
{
    const SDL_PixelFormat* f = s->format;
    /* A colour-keyed picture is left to SDL's conversion, which makes its key transparent (the
     * browser's SDL does not show the key). */
    if (f->palette || f->BytesPerPixel != 2 || (s->flags & SDL_SRCCOLORKEY))
        return s;
    SDL_Surface* rgba = SDL_CreateRGBSurface(SDL_SWSURFACE, s->w, s->h, 32, 0x000000FF,
                                             0x0000FF00, 0x00FF0000, 0xFF000000);
    bool trava = SDL_MUSTLOCK(s);
    if (rgba && (!trava || SDL_LockSurface(s) == 0)) {
        for (int y = 0; y < s->h; ++y) {
            const Uint16* o = reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(s->pixels) +
                                                              size_t(y) * s->pitch);
            Uint8* d = static_cast<Uint8*>(rgba->pixels) + size_t(y) * rgba->pitch;
            for (int x = 0; x < s->w; ++x, d += 4) {
                const Uint32 v = o[x];
                d[0] = Alarga((v & f->Rmask) >> f->Rshift, 8 - f->Rloss);
                d[1] = Alarga((v & f->Gmask) >> f->Gshift, 8 - f->Gloss);
                d[2] = Alarga((v & f->Bmask) >> f->Bshift, 8 - f->Bloss);
                d[3] = f->Amask ? Alarga((v & f->Amask) >> f->Ashift, 8 - f->Aloss) : 255;
            }
        }
        if (trava)
            SDL_UnlockSurface(s);
    } else if (rgba) {
        SDL_FreeSurface(rgba);
        rgba = nullptr;
    }
    SDL_FreeSurface(s);
    return rgba;
}

#ifdef T2D2_MACOS_BUILD
/* The decoded picture as a 32-bit surface with bytes R, G, B, A; the input is released. The
 * conversion carries the source's alpha over and turns a colour key into transparency. */
static SDL_Surface* ConverteRGBA(SDL_Surface* s)
{
    SDL_Surface* modelo = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0x000000FF, 0x0000FF00,
                                               0x00FF0000, 0xFF000000);
    SDL_Surface* rgba = modelo ? SDL_ConvertSurface(s, modelo->format, SDL_SWSURFACE) : nullptr;
    if (modelo)
        SDL_FreeSurface(modelo);
    SDL_FreeSurface(s);
    return rgba;
}
#endif

/* Decodes a picture file; null (SDL's error set) when it cannot be read. */
static SDL_Surface* DecodificaArquivo(const char* arquivo)
{
    SDL_RWops* rw = SDL_RWFromFile(arquivo, "rb");
    if (!rw)
        return nullptr;
    bool jpeg = IMG_isJPG(rw) != 0, png = IMG_isPNG(rw) != 0;
    SDL_RWclose(rw);
    /* By name, so that formats known only by their extension (TGA) load too. */
    SDL_Surface* s = IMG_Load(arquivo);
    if (s && jpeg)
        CmykParaRgb(s);
    if (s && png && s->format->BytesPerPixel == 2)
        s = CinzaAlfaParaRGBA(s);
    if (s)
        s = AlargaCanais(s);
#ifdef T2D2_MACOS_BUILD
    if (s)
        s = ConverteRGBA(s);
#endif
    return s;
}

SDL_Surface* t2d2_DecodificaArquivo(const char* arquivo)
{
    return DecodificaArquivo(arquivo);
}

#ifdef T2D2_MACOS_BUILD
/* A picture handed over by t2d2_CarregaSpriteSetSuperficie, taken by the next fresh load
 * instead of decoding a file. */
static SDL_Surface* imagemPronta = nullptr;

unsigned t2d2_CarregaSpriteSetSuperficie(const char* apelido, SDL_Surface* imagem, int largura,
                                         int altura)
{
    imagemPronta = imagem;
    unsigned id = T2D2_CarregaSpriteSet ? T2D2_CarregaSpriteSet(apelido, largura, altura) : 0;
    /* Not taken: the name was already loaded, or the load stopped before decoding. */
    if (imagemPronta)
        SDL_FreeSurface(imagemPronta);
    imagemPronta = nullptr;
    return id;
}
#endif

/* The picture of a fresh load: the one handed over in memory, else the file's, decoded ahead
 * when that was asked for. */
static SDL_Surface* ImagemDaCarga(const char* arquivo)
{
#ifdef T2D2_MACOS_BUILD
    if (imagemPronta) {
        SDL_Surface* s = imagemPronta;
        imagemPronta = nullptr;
        return s;
    }
#endif
    return t2d2_DecodificaAntecipado(arquivo);
}

unsigned t2d2_ComecaCarga(const char* arquivo, bool* novo)
{
    *novo = false;
    if (!arquivo) {
        fputs(MSG_NOME_NULO, stdout);
        return 0;
    }
    /* A name that does not fit the entry whole would be stored cut short, and two different
     * long paths would then share one entry. */
    size_t tamanho = strlen(arquivo);
    if (tamanho >= size_t(T2D2_TAMANHO_APELIDO)) {
        printf(MSG_NOME_LONGO, (unsigned long)tamanho, int(T2D2_TAMANHO_APELIDO) - 1);
        return 0;
    }

    /* The search also matches free entries, whose name is empty: only a set in use is shared. */
    unsigned id = T2D2_ProcuraSpriteSet(arquivo);
    if (id != 0 && sprites[id - 1].imagem) {
        sprites[id - 1].usuarios++;
        return id;
    }

    T2D2_SpriteSet* s = nullptr;
    for (unsigned i = 0; i < T2D2_MAX_SPRITESETS && !s; ++i)
        if (!sprites[i].imagem) {
            s = &sprites[i];
            id = i + 1;
        }
    if (!s)
        return 0;

    memcpy(s->apelido, arquivo, tamanho + 1);
    s->imagem = ImagemDaCarga(arquivo);
    if (!s->imagem) {
        printf(MSG_FALHA_CARGA, arquivo, SDL_GetError());
        s->apelido[0] = '\0';
        return 0;
    }
    s->largura = s->imagem->w;
    s->altura = s->imagem->h;
    s->bmask = nullptr;
    s->usuarios = 0;
    *novo = true;
    return id;
}

void t2d2_LiberaBitMasks(T2D2_SpriteSet* s)
{
    if (!s || !s->bmask)
        return;
    int n = s->matrizX > 0 && s->matrizY > 0 ? s->matrizX * s->matrizY : 0;
    for (int i = 0; i < n; ++i)
        T2D2_RemoveBitMask(s->bmask[i]);
    free(s->bmask);
    s->bmask = nullptr;
}

bool t2d2_RetiraUsuario(T2D2_SpriteSet* s)
{
    if (s->usuarios > 1 && !c_shutdown) {
        --s->usuarios;
        return true;
    }
    s->usuarios = 0;
    return false;
}

void t2d2_DesfazCarga(unsigned id)
{
    T2D2_SpriteSet* s = t2d2_EntradaSprite(id);
    if (!s)
        return;
    t2d2_LiberaBitMasks(s);
    if (s->imagem)
        SDL_FreeSurface(s->imagem);
    s->imagem = nullptr;
    s->apelido[0] = '\0';
    s->usuarios = 0;
}

#ifdef T2D2_MACOS_BUILD
bool T2D2_DimensoesSprite(unsigned id, int* largura, int* altura)
{
    if (id == 0) {
        fputs(MSG_SPRITE_ZERO, stdout);
        return false;
    }
    T2D2_SpriteSet* s = t2d2_EntradaSprite(id);
    if (!s)
        return false;
    bool carregado = render == T2D2_DESENHO_OPENGL ? s->textura != 0 : s->imagem != nullptr;
    if (!carregado)
        return false;
    if (largura)
        *largura = s->spLargura;
    if (altura)
        *altura = s->spAltura;
    return true;
}
#endif
