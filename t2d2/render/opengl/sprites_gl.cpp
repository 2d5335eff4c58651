/*
 * Torvex2D 2 -- sprite sets in the OpenGL back-end: loading, removal and drawing.
 *
 * A loaded set keeps one RGBA surface, square with a power-of-two side, which is uploaded as
 * one texture when the set is first drawn; frames are drawn as textured quads through the state
 * cache of torvex2d2_gl.cpp, queued in the batch of lote_gl.cpp.
 * Depends on the shared loading steps (sprites.cpp) and the bitmasks (bitmask.cpp). Owns the
 * textures and surfaces of the entries it loads.
 */
#include "t2d2/t2d2_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static const char* const MSG_GRADE_INVALIDA =
    "A imagem %s n\xE3o pode ser usada como fonte de sprites de tamanho %ix%i\n.";
static const char* const MSG_EXCEDE_TEXTURA =
    "A imagem excede o limite de %ix%i para uma textura OpenGL no sistema.\n";
static const char* const MSG_SEM_TEMPORARIA =
    "N\xE3o conseguiu criar a imagem tempor\xE1ria ao carregar o sprite set. Arquivo: %s. "
    "Erro: %s.\n";
static const char* const MSG_SEM_BITMASKS =
    "N\xE3o conseguiu criar o vetor de bitmasks ao carregar os sprites do arquivo %s.\n";

/* Per entry: whether the set's picture has no pixel short of full opacity, known from its first
 * draw on. */
static bool opaco[T2D2_MAX_SPRITESETS];

/* A large picture with transparency is known block by block: a frame drawn at its natural size
 * and full opacity then skips its fully transparent blocks and draws its fully opaque ones
 * without blending, which is what blending would have left on screen, at a fraction of a
 * software rasteriser's cost. Blocks are squares of LADO_BLOCO pixels from the picture's top
 * left; the last column and row are cut by the picture's edges. */
static const int LADO_BLOCO = 32;
/* Frames smaller than this many pixels are drawn whole: blocks would cost more than they save. */
static const long MIN_PIXELS_BLOCOS = 256L * 256L;
enum ClasseBloco : Uint8 { TRANSPARENTE, OPACO, MISTO };
struct Blocos {
    Uint8* classe; /* colunas x linhas, row by row; null: the set is drawn whole */
    int colunas, linhas;
};
static Blocos blocos[T2D2_MAX_SPRITESETS];

/* Alpha of every pixel of the rows [y0, y1) and columns [x0, x1) of a 32-bit RGBA surface,
 * ANDed into *todos and ORed into *algum. */
static void AcumulaAlfa(const SDL_Surface* s, int x0, int x1, int y0, int y1, Uint32* todos,
                        Uint32* algum)
{
    Uint32 e = *todos, ou = *algum;
    for (int y = y0; y < y1; ++y) {
        const Uint32* linha = reinterpret_cast<const Uint32*>(
                                  static_cast<const Uint8*>(s->pixels) + size_t(y) * s->pitch) + x0;
        for (int x = 0; x < x1 - x0; ++x) {
            e &= linha[x];
            ou |= linha[x];
        }
    }
    *todos = e;
    *algum = ou;
}

/* The blocks of a set's picture, or null when they cannot be allocated; *opaca tells whether
 * every block is fully opaque. */
static Uint8* ClassificaBlocos(const T2D2_SpriteSet* s, int colunas, int linhas, bool* opaca)
{
    Uint8* classe = static_cast<Uint8*>(malloc(size_t(colunas) * size_t(linhas)));
    if (!classe)
        return nullptr;
    *opaca = true;
    for (int l = 0; l < linhas; ++l) {
        const int y0 = l * LADO_BLOCO, y1 = y0 + LADO_BLOCO < s->altura ? y0 + LADO_BLOCO : s->altura;
        for (int c = 0; c < colunas; ++c) {
            const int x0 = c * LADO_BLOCO;
            const int x1 = x0 + LADO_BLOCO < s->largura ? x0 + LADO_BLOCO : s->largura;
            Uint32 todos = amask, algum = 0;
            AcumulaAlfa(s->imagem, x0, x1, y0, y1, &todos, &algum);
            const Uint8 k = (algum & amask) == 0      ? TRANSPARENTE
                            : (todos & amask) == amask ? OPACO
                                                       : MISTO;
            classe[size_t(l) * colunas + c] = k;
            *opaca = *opaca && k == OPACO;
        }
    }
    return classe;
}

/* On a set's first draw, in one pass over its picture (the RGBA texture surface, magenta
 * already removed): whether it is fully opaque, and the blocks of large frames with
 * transparency. Known on the first draw rather than at load, so that the start does not pay
 * for pictures that are never drawn (collision pictures) or not yet. */
static void ConheceTransparencia(unsigned id, const T2D2_SpriteSet* s)
{
    SDL_Surface* img = s->imagem;
    bool trava = SDL_MUSTLOCK(img);
    if (trava && SDL_LockSurface(img) != 0)
        return;
    Uint8* classe = nullptr;
    bool opaca = false;
    const int colunas = (s->largura + LADO_BLOCO - 1) / LADO_BLOCO;
    const int linhas = (s->altura + LADO_BLOCO - 1) / LADO_BLOCO;
    if (long(s->spLargura) * s->spAltura >= MIN_PIXELS_BLOCOS)
        classe = ClassificaBlocos(s, colunas, linhas, &opaca);
    if (!classe) {
        Uint32 todos = amask, algum = 0;
        AcumulaAlfa(img, 0, s->largura, 0, s->altura, &todos, &algum);
        opaca = (todos & amask) == amask;
    } else if (opaca) {
        /* Drawn whole and unblended: the blocks would add nothing. */
        free(classe);
        classe = nullptr;
    }
    opaco[id - 1] = opaca;
    if (classe)
        blocos[id - 1] = {classe, colunas, linhas};
    if (trava)
        SDL_UnlockSurface(img);
}

/* Whether a surface has 4 bytes per pixel laid out as R, G, B, A in memory, the layout that
 * OpenGL reads as GL_RGBA with GL_UNSIGNED_BYTE. */
static bool EhRGBA(const SDL_Surface* s)
{
    const SDL_PixelFormat* f = s->format;
    return f->BytesPerPixel == 4 && f->Rmask == rmask && f->Gmask == gmask && f->Bmask == bmask &&
           f->Amask == amask;
}

static bool LadoPotenciaDeDois(int lado)
{
    for (int p = 16; p <= 1024; p *= 2)
        if (lado == p)
            return true;
    return false;
}

/* Copies the decoded picture into the top-left corner of a texture surface. RGBA pixels are
 * copied row by row; every other format goes through SDL's blit, which converts it, with the
 * source's alpha copied rather than blended and colour-keyed pixels left transparent. */
static void CopiaParaTextura(SDL_Surface* origem, SDL_Surface* destino)
{
    if (EhRGBA(origem)) {
        bool travaO = SDL_MUSTLOCK(origem), travaD = SDL_MUSTLOCK(destino);
        if (travaO)
            SDL_LockSurface(origem);
        if (travaD)
            SDL_LockSurface(destino);
        size_t bytes = size_t(origem->w) * 4;
        for (int y = 0; y < origem->h; ++y)
            memcpy(static_cast<Uint8*>(destino->pixels) + size_t(y) * destino->pitch,
                   static_cast<const Uint8*>(origem->pixels) + size_t(y) * origem->pitch, bytes);
        if (travaD)
            SDL_UnlockSurface(destino);
        if (travaO)
            SDL_UnlockSurface(origem);
        return;
    }
    SDL_SetAlpha(origem, 0, SDL_ALPHA_OPAQUE);
    SDL_Rect r = {0, 0, Uint16(origem->w), Uint16(origem->h)};
    SDL_BlitSurface(origem, nullptr, destino, &r);
}

void MagentaParaPontoTransparente(SDL_Surface* surface)
{
    /* Only 32-bit pixels are read as 32-bit values; narrower ones would be read past. */
    if (!surface || surface->format->BytesPerPixel != 4)
        return;
    bool trava = SDL_MUSTLOCK(surface);
    if (trava && SDL_LockSurface(surface) != 0)
        return;
    const Uint32 cor = SDL_MapRGBA(surface->format, 255, 0, 255, 255);
    for (int y = 0; y < surface->h; ++y) {
        Uint32* linha =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + size_t(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if (linha[x] == cor)
                linha[x] = 0;
    }
    if (trava)
        SDL_UnlockSurface(surface);
}

/* Turns opaque magenta into transparent black in the rectangle [x0, x1) x [y0, y1) of a 32-bit
 * surface. */
static void MagentaNaRegiao(SDL_Surface* img, int x0, int y0, int x1, int y1, Uint32 magenta)
{
    for (int y = y0; y < y1; ++y) {
        Uint32* linha =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(img->pixels) + size_t(y) * img->pitch);
        for (int x = x0; x < x1; ++x)
            if (linha[x] == magenta)
                linha[x] = 0;
    }
}

#if defined(__SSE2__)
/* Four pixels' bits from lane order (pixel 0 in bit 0) to the mask's order (pixel 0 highest). */
static const Uint8 INVERTE4[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
#endif

/* One pass over a frame's pixels: its bitmask, and opaque magenta turned into transparent
 * black. A pixel is solid when it is not magenta and its alpha (the top byte of the library's
 * RGBA pixels) is not 0, as the bitmask module decides; magenta is not solid before or after
 * it becomes transparent black, so the bits are those of a mask built after the magenta pass.
 * Whole words go four pixels at a time where SSE2 is there; the rest pixel by pixel. */
static void MagentaEMascaraDoQuadro(SDL_Surface* img, int x0, int y0, T2D2_BitMask* m,
                                    Uint32 magenta)
{
    for (int l = 0; l < m->altura; ++l) {
        Uint32* linha = reinterpret_cast<Uint32*>(static_cast<Uint8*>(img->pixels) +
                                                  size_t(y0 + l) * img->pitch) + x0;
        Uint32* destino = m->mask + size_t(l) * m->ldwords;
        int c0 = 0, w = 0;
#if defined(__SSE2__)
        const __m128i vMagenta = _mm_set1_epi32(int(magenta));
        const __m128i vAlfa = _mm_set1_epi32(int(0xFF000000u)), zero = _mm_setzero_si128();
        for (; c0 + 32 <= m->largura; c0 += 32, ++w) {
            Uint32 palavra = 0;
            for (int g = 0; g < 8; ++g) {
                __m128i* p = reinterpret_cast<__m128i*>(linha + c0 + 4 * g);
                const __m128i v = _mm_loadu_si128(p);
                const __m128i ehMagenta = _mm_cmpeq_epi32(v, vMagenta);
                const __m128i semAlfa = _mm_cmpeq_epi32(_mm_and_si128(v, vAlfa), zero);
                const int transparentes =
                    _mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(ehMagenta, semAlfa)));
                palavra |= Uint32(INVERTE4[~transparentes & 15]) << (28 - 4 * g);
                if (_mm_movemask_ps(_mm_castsi128_ps(ehMagenta)) != 0)
                    _mm_storeu_si128(p, _mm_andnot_si128(ehMagenta, v));
            }
            destino[w] = palavra;
        }
#endif
        for (; c0 < m->largura; c0 += 32, ++w) {
            const int n = m->largura - c0 < 32 ? m->largura - c0 : 32;
            Uint32* px = linha + c0;
            Uint32 palavra = 0;
            for (int i = 0; i < n; ++i) {
                const Uint32 v = px[i];
                const bool ehMagenta = v == magenta;
                palavra |= Uint32(!ehMagenta & ((v >> 24) != 0)) << (31 - i);
                if (ehMagenta)
                    px[i] = 0;
            }
            destino[w] = palavra;
        }
    }
}

/* Magenta removal and the frames' bitmasks of a loaded set, in one pass over the picture; the
 * texture-sized rest of the surface is transparent black already. Pixels in no whole frame
 * (columns or rows left over) only lose their magenta. */
static void MagentaEMascaras(T2D2_SpriteSet* s)
{
    SDL_Surface* img = s->imagem;
    bool trava = SDL_MUSTLOCK(img);
    if (trava && SDL_LockSurface(img) != 0)
        return;
    const Uint32 magenta = SDL_MapRGBA(img->format, 255, 0, 255, 255);
    const int largura = s->matrizX * s->spLargura, altura = s->matrizY * s->spAltura;
    for (int y = 0; y < s->matrizY; ++y)
        for (int x = 0; x < s->matrizX; ++x) {
            T2D2_BitMask* m = s->bmask[y * s->matrizX + x];
            if (m && m->mask)
                MagentaEMascaraDoQuadro(img, x * s->spLargura, y * s->spAltura, m, magenta);
        }
    MagentaNaRegiao(img, largura, 0, s->largura, altura, magenta);
    MagentaNaRegiao(img, 0, altura, s->largura, s->altura, magenta);
    if (trava)
        SDL_UnlockSurface(img);
}

/* Texture name of each entry whose pixels are not uploaded yet (0: none pending). */
static GLuint semPixels[T2D2_MAX_SPRITESETS];

/* Uploads the texture of a set on its first draw. The texture is bound and set behind the
 * state cache's back, which is then told so. */
static void GaranteTextura(unsigned id, T2D2_SpriteSet* s)
{
    if (semPixels[id - 1] == 0 || semPixels[id - 1] != s->textura)
        return;
    semPixels[id - 1] = 0;
    SDL_Surface* img = s->imagem;
    /* The quads queued were meant for the texture bound now. */
    t2d2gl_Descarrega();
    glBindTexture(GL_TEXTURE_2D, s->textura);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, img->w, img->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 img->pixels);
    registraTextura(s->textura, GL_CLAMP, GL_LINEAR);
    ConheceTransparencia(id, s);
}

/* Pixels of each entry's texture surface when this module allocated them (null: the surface
 * owns its pixels); freed after the surface. */
static void* pixelsProprios[T2D2_MAX_SPRITESETS];

/* A pot x pot RGBA surface of transparent black for entry id, or null with SDL's error set.
 * Its pixels come from calloc, whose large blocks are fresh pages that the system zeroes when
 * first touched: only the corner the picture fills is touched (a 2200x900 picture in a
 * 4096x4096 surface), where SDL would clear all 64 MB at once. */
static SDL_Surface* SuperficieDeTextura(unsigned id, int pot)
{
    void* px = calloc(size_t(pot) * size_t(pot), 4);
    if (!px)
        return SDL_CreateRGBSurface(SDL_SWSURFACE, pot, pot, 32, rmask, gmask, bmask, amask);
    SDL_Surface* t = SDL_CreateRGBSurfaceFrom(px, pot, pot, 32, pot * 4, rmask, gmask, bmask, amask);
    if (!t) {
        free(px);
        return nullptr;
    }
    pixelsProprios[id - 1] = px;
    return t;
}

/* Empties the entry (t2d2_DesfazCarga) and frees the pixels this module gave its surface. */
static void Esvazia(unsigned id)
{
    free(blocos[id - 1].classe);
    blocos[id - 1] = {nullptr, 0, 0};
    opaco[id - 1] = false;
    t2d2_DesfazCarga(id);
    free(pixelsProprios[id - 1]);
    pixelsProprios[id - 1] = nullptr;
}

/* Undoes a load that failed after the file was decoded. */
static unsigned Recusa(unsigned id)
{
    Esvazia(id);
    return 0;
}

unsigned T2D2GL_CarregaSpriteSet(const char* arquivo, int largura, int altura)
{
    /* Without a context no texture can be made, and the next start would empty the entry
     * without freeing it. */
    if (!inicializado)
        return 0;
    bool novo = false;
    unsigned id = t2d2_ComecaCarga(arquivo, &novo);
    if (id == 0 || !novo)
        return id;
    T2D2_SpriteSet* s = &sprites[id - 1];

    if (largura == 0 || altura == 0) {
        s->spLargura = s->largura;
        s->spAltura = s->altura;
        s->matrizX = s->matrizY = 1;
    } else {
        /* Negative sizes are as unusable as sizes that divide neither side. */
        if (largura < 0 || altura < 0 || (s->largura % largura != 0 && s->altura % altura != 0)) {
            printf(MSG_GRADE_INVALIDA, arquivo, largura, altura);
            return Recusa(id);
        }
        s->spLargura = largura;
        s->spAltura = altura;
        s->matrizX = s->largura / largura;
        s->matrizY = s->altura / altura;
    }

    SDL_Surface* img = s->imagem;
    bool usaDireto = img->w == img->h && LadoPotenciaDeDois(img->w) && EhRGBA(img) &&
                     img->pitch == img->w * 4;
    if (!usaDireto) {
        int maior = img->w > img->h ? img->w : img->h;
        if (maior > maxtexsize) {
            printf(MSG_EXCEDE_TEXTURA, int(maxtexsize), int(maxtexsize));
            return Recusa(id);
        }
        int pot = 4;
        while (pot < maior)
            pot *= 2;
        /* A decoded RGBA picture that already has the texture's size (2048x2048, say) would be
         * copied byte for byte into a surface just like it: it is kept instead. */
        if (img->w != pot || img->h != pot || !EhRGBA(img) || img->pitch != pot * 4) {
            SDL_Surface* textura = SuperficieDeTextura(id, pot);
            if (!textura) {
                printf(MSG_SEM_TEMPORARIA, arquivo, SDL_GetError());
                return Recusa(id);
            }
            CopiaParaTextura(img, textura);
            SDL_FreeSurface(img);
            s->imagem = img = textura;
        }
    }
    s->larguraTextura = img->w;
    s->alturaTextura = img->h;

    s->bmask = T2D2_CriaVetorBitMasks(img, s->spLargura, s->spAltura, s->largura, s->altura);
    if (!s->bmask) {
        printf(MSG_SEM_BITMASKS, arquivo);
        return Recusa(id);
    }
    MagentaEMascaras(s);
    s->usuarios = 1;

    /* The name now, the pixels on the first draw: a set that is never drawn (a collision
     * picture) never takes texture memory. */
    glGenTextures(1, &s->textura);
    s->texturaLigada = true;
    semPixels[id - 1] = s->textura;
    return id;
}

void T2D2GL_RemoveSpriteSet(unsigned id)
{
    T2D2_SpriteSet* s = t2d2_EntradaSprite(id);
    if (!s || t2d2_RetiraUsuario(s))
        return;
    semPixels[id - 1] = 0;
    if (s->texturaLigada && s->textura != 0) {
        /* Queued quads may still read the texture. */
        t2d2gl_Descarrega();
        glDeleteTextures(1, &s->textura);
        /* A deleted name may be handed out again; the cache must not think it bound. */
        resetaGL();
    }
    s->textura = 0;
    s->texturaLigada = false;
    Esvazia(id);
}

/* The entry of a drawable frame: a loaded set with a texture and indice below its frame count;
 * its pixels are uploaded if this is its first draw. */
static T2D2_SpriteSet* QuadroDesenhavel(unsigned id, unsigned indice)
{
    T2D2_SpriteSet* s = t2d2_EntradaSprite(id);
    if (!s || s->textura == 0 || s->matrizX <= 0 || s->matrizY <= 0)
        return nullptr;
    if (indice >= unsigned(s->matrizX) * unsigned(s->matrizY))
        return nullptr;
    GaranteTextura(id, s);
    return s;
}

/* Texture rectangle of a frame, and the state every draw asks for. */
struct RetanguloTextura {
    float x0, y0, x1, y1;
};

/* Whether a quad puts the frame at its natural size, upright and unmirrored, on whole pixels
 * that floats hold exactly: each pixel centre then falls on a texel centre. */
static bool TamanhoNatural(const T2D2_SpriteSet* s, const int* x, const int* y)
{
    const int limite = 1 << 24;
    for (int k = 0; k < 4; ++k)
        if (x[k] <= -limite || x[k] >= limite || y[k] <= -limite || y[k] >= limite)
            return false;
    return x[0] == x[3] && x[1] == x[2] && y[0] == y[1] && y[2] == y[3] &&
           x[1] - x[0] == s->spLargura && y[3] - y[0] == s->spAltura;
}

/* The top-left pixel of frame indice in the set's picture. */
static void OrigemDoQuadro(const T2D2_SpriteSet* s, unsigned indice, int* x, int* y)
{
    *x = s->spLargura * int(indice % unsigned(s->matrizX));
    *y = s->spAltura * int(indice / unsigned(s->matrizX));
}

/* natural: the quad is one of TamanhoNatural's; alfa: the opacity it is drawn with; branco:
 * the colour is white. Where texel centres are sampled exactly, nearest filtering reads the
 * very texels that linear filtering would weigh alone, and clamping to the edge texels reads
 * the same ones as clamping to the border; a fully opaque texel drawn fully opaque replaces the
 * pixel whether blended or not; a texture modulated by opaque white is the texture itself.
 * porBlocos: the caller draws by blocks and sets blending itself. */
static RetanguloTextura PreparaQuadro(const T2D2_SpriteSet* s, unsigned id, unsigned indice,
                                      bool natural, Uint8 alfa, bool branco, bool porBlocos = false)
{
    int xImg, yImg;
    OrigemDoQuadro(s, indice, &xImg, &yImg);
    double posx = double(xImg) / s->larguraTextura, posy = double(yImg) / s->alturaTextura;
    double largura = double(s->spLargura) / s->larguraTextura;
    double altura = double(s->spAltura) / s->alturaTextura;

    const bool exato = natural && t2d2gl_economias;
    setaTexturizacao(true);
    setaTextura(s->textura);
    if (!porBlocos)
        alteraBlend(!(exato && alfa == 255 && opaco[id - 1]));
    modoBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (exato && t2d2gl_bordaDaTextura)
        modoWrapTextura(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    else
        modoWrapTextura(GL_CLAMP, GL_CLAMP);
    if (exato)
        modoFiltragem(GL_NEAREST, GL_NEAREST);
    else
        modoFiltragem(GL_LINEAR, GL_LINEAR);
    modoAmbienteTextura(branco && alfa == 255 && t2d2gl_economias ? GL_REPLACE : GL_MODULATE);
    return {float(posx), float(posy), float(posx + largura), float(posy + altura)};
}

/* One textured quad, queued in the batch: the frame's corners top-left, top-right,
 * bottom-right, bottom-left. */
static void Quad(const RetanguloTextura& t, const float* x, const float* y, Uint8 r, Uint8 g,
                 Uint8 b, Uint8 a)
{
    t2d2gl_Quad(x, y, t.x0, t.y0, t.x1, t.y1, r, g, b, a);
}

/* Whether frame indice of s, at its natural size with its top left at (x, y) and drawn fully
 * opaque, goes by blocks; if so the screen's size is put in *largura and *altura. */
static bool VaiPorBlocos(unsigned id, bool natural, Uint8 alfa, int* largura, int* altura)
{
    return natural && alfa == 255 && t2d2gl_economias && blocos[id - 1].classe &&
           t2d2gl_TelaPropria(largura, altura);
}

/* Blocks [primeira, ultima] of the block rows from linha on, all of one class. */
struct Faixa {
    int primeira, ultima, linha;
};

/* Draws frame indice of s at its natural size and full opacity with its top left at (x, y) on a
 * largura x altura screen, block by block: runs of opaque blocks unblended, then runs of mixed
 * blocks blended. Transparent blocks, which blending would leave unchanged, and the part off
 * screen, which OpenGL would discard, are not sent. */
static void DesenhaPorBlocos(unsigned id, const T2D2_SpriteSet* s, unsigned indice, int x, int y,
                             int largura, int altura, Uint8 r, Uint8 g, Uint8 b)
{
    const Blocos& bl = blocos[id - 1];
    int xImg, yImg;
    OrigemDoQuadro(s, indice, &xImg, &yImg);
    /* The frame's part on screen, in picture pixels; 64-bit so positions far off cannot wrap. */
    const long long dx = (long long)x - xImg, dy = (long long)y - yImg;
    const long long px0 = xImg + (x < 0 ? -(long long)x : 0), py0 = yImg + (y < 0 ? -(long long)y : 0);
    const long long px1 = xImg + std::min<long long>(s->spLargura, (long long)largura - x);
    const long long py1 = yImg + std::min<long long>(s->spAltura, (long long)altura - y);
    if (px0 >= px1 || py0 >= py1)
        return;
    /* Texture coordinates of picture pixel edges; exact, the texture's sides being powers of 2. */
    const double du = 1.0 / s->larguraTextura, dv = 1.0 / s->alturaTextura;
    const int c0 = int(px0 / LADO_BLOCO), c1 = int((px1 - 1) / LADO_BLOCO);
    const int l0 = int(py0 / LADO_BLOCO), l1 = int((py1 - 1) / LADO_BLOCO);
    /* Runs of one class are grown down while the next row has the very same run, so that a
     * wall or a clearing goes as a few large rectangles rather than a row of strips. */
    std::vector<Faixa> abertas, seguintes;
    for (Uint8 classe : {Uint8(OPACO), Uint8(MISTO)}) {
        auto emite = [&](const Faixa& f, int ultimaLinha) {
            const long long xa = std::max<long long>(px0, (long long)f.primeira * LADO_BLOCO);
            const long long xb = std::min<long long>(px1, (long long)(f.ultima + 1) * LADO_BLOCO);
            const long long ya = std::max<long long>(py0, (long long)f.linha * LADO_BLOCO);
            const long long yb = std::min<long long>(py1, (long long)(ultimaLinha + 1) * LADO_BLOCO);
            alteraBlend(classe == MISTO);
            const float sx0 = float(xa + dx), sx1 = float(xb + dx);
            const float sy0 = float(ya + dy), sy1 = float(yb + dy);
            const float vx[4] = {sx0, sx1, sx1, sx0}, vy[4] = {sy0, sy0, sy1, sy1};
            t2d2gl_Quad(vx, vy, float(xa * du), float(ya * dv), float(xb * du), float(yb * dv),
                        r, g, b, 255);
        };
        abertas.clear();
        for (int l = l0; l <= l1 + 1; ++l) {
            seguintes.clear();
            size_t k = 0;
            const Uint8* linha = l <= l1 ? bl.classe + size_t(l) * bl.colunas : nullptr;
            for (int c = c0; linha && c <= c1; ++c) {
                if (linha[c] != classe)
                    continue;
                const int inicio = c;
                while (c < c1 && linha[c + 1] == classe)
                    ++c;
                /* Runs of the row above that start further left end here. */
                while (k < abertas.size() && abertas[k].primeira < inicio)
                    emite(abertas[k++], l - 1);
                if (k < abertas.size() && abertas[k].primeira == inicio && abertas[k].ultima == c)
                    seguintes.push_back(abertas[k++]);
                else
                    seguintes.push_back({inicio, c, l});
            }
            while (k < abertas.size())
                emite(abertas[k++], l - 1);
            abertas.swap(seguintes);
        }
    }
}

bool T2D2GL_DesenhaSprite(unsigned id, unsigned indice, int x, int y)
{
    T2D2_SpriteSet* s = QuadroDesenhavel(id, indice);
    if (!s)
        return false;
    /* Sums in 64 bits: a position near the int limits must not wrap to the other side. */
    const long long xd = (long long)x + s->spLargura, yb = (long long)y + s->spAltura;
    const bool natural = x > -(1 << 24) && xd < (1 << 24) && y > -(1 << 24) && yb < (1 << 24);
    int largura = 0, altura = 0;
    const bool porBlocos = VaiPorBlocos(id, natural, 255, &largura, &altura);
    RetanguloTextura t = PreparaQuadro(s, id, indice, natural, 255, true, porBlocos);
    if (porBlocos) {
        DesenhaPorBlocos(id, s, indice, x, y, largura, altura, 255, 255, 255);
        return true;
    }
    const float direita = float(xd);
    const float base = float(yb);
    const float vx[4] = {float(x), direita, direita, float(x)};
    const float vy[4] = {float(y), float(y), base, base};
    Quad(t, vx, vy, 255, 255, 255, 255);
    return true;
}

bool T2D2GL_DesenhaSpriteEfeito(unsigned id, unsigned indice, int* x, int* y, Uint8 r, Uint8 g,
                                Uint8 b, Uint8 a)
{
    if (!x || !y)
        return false;
    T2D2_SpriteSet* s = QuadroDesenhavel(id, indice);
    if (!s)
        return false;
    const bool natural = TamanhoNatural(s, x, y);
    int largura = 0, altura = 0;
    const bool porBlocos = VaiPorBlocos(id, natural, a, &largura, &altura);
    RetanguloTextura t = PreparaQuadro(s, id, indice, natural, a, r == 255 && g == 255 && b == 255,
                                       porBlocos);
    if (porBlocos) {
        DesenhaPorBlocos(id, s, indice, x[0], y[0], largura, altura, r, g, b);
        return true;
    }
    const float vx[4] = {float(x[0]), float(x[1]), float(x[2]), float(x[3])};
    const float vy[4] = {float(y[0]), float(y[1]), float(y[2]), float(y[3])};
    Quad(t, vx, vy, r, g, b, a);
    return true;
}

#ifdef T2D2_MACOS_BUILD
bool T2D2GL_DesenhaSpriteCentroEfeito(unsigned id, unsigned indice, double x, double y,
                                      int largura, int altura, Uint8 r, Uint8 g, Uint8 b,
                                      Uint8 a)
{
    int esquerda = int(x - (largura / 2)), direita = int(largura + (x - largura / 2));
    int topo = int(y - (altura / 2)), base = int(altura + (y - altura / 2));
    int vx[4] = {esquerda, direita, direita, esquerda};
    int vy[4] = {topo, topo, base, base};
    return T2D2GL_DesenhaSpriteEfeito(id, indice, vx, vy, r, g, b, a);
}

bool T2D2GL_DesenhaSpriteCentro(unsigned id, unsigned indice, double x, double y, int largura,
                                int altura)
{
    return T2D2GL_DesenhaSpriteCentroEfeito(id, indice, x, y, largura, altura, 255, 255, 255,
                                            255);
}
#endif
