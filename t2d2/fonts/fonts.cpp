/*
 * Torvex2D 2 -- bitmap fonts.
 *
 * A font is a sprite set of 16 x 16 square glyph cells whose frame number is the character
 * code. Each glyph is measured once at load (left offset and pen advance) so text is drawn
 * proportionally. Depends on the dispatched sprite operations (so it works in both back-ends)
 * and on the transparency test of the bitmasks. Owns the entries of the font table.
 */
#include "t2d2/t2d2_internal.h"

#include <climits>
#include <cstdio>
#include <cstring>

/* ---- Messages (Latin-1) ---------------------------------------------------------------- */

static const char* const MSG_NAO_ABRIU = "N\xE3o conseguir abrir a fonte do arquivo %s.\n";
static const char* const MSG_DIMENSOES =
    "As dimens\xF5" "es da fonte s\xE3o inv\xE1lidas. utilize um arquivo de %lldx%lld pixels, com "
    "as fontes numa matriz 16x16.\n";
static const char* const MSG_SEM_DIMENSOES =
    "Falhou ao procurar as dimens\xF5" "es do texto %s com a fonte %s.\n";

/* Glyph cells per row and per column of a font picture. */
enum { CELULAS = 16 };

/* ---- Helpers ---------------------------------------------------------------------------- */

/* The font entry of a handle, or null when the handle is 0 or past the table. */
static T2D2_Fonte* Entrada(unsigned id)
{
    if (id == 0 || id > T2D2_MAX_FONTES)
        return nullptr;
    return &fontes[id - 1];
}

/* Whether column x of the cell whose top-left pixel is (x0, y0) has no ink. */
static bool ColunaEmBranco(SDL_Surface* img, int x0, int y0, int x, int t)
{
    for (int y = 0; y < t; ++y)
        if (!PontoTransparente(img, x0 + x, y0 + y))
            return false;
    return true;
}

/* Spacing added after a glyph's ink, growing with the cell size. */
static int Espacamento(int t)
{
    if (t < 32)
        return 1;
    if (t < 64)
        return 2;
    return 3;
}

/* Fills the offsets and advances of every glyph from the picture's pixels. */
static void MedeGlifos(T2D2_Fonte* f, SDL_Surface* img)
{
    const int t = f->tamanhoFonte;
    SDL_LockSurface(img);
    for (int linha = 0; linha < CELULAS; ++linha) {
        for (int coluna = 0; coluna < CELULAS; ++coluna) {
            const int c = CELULAS * linha + coluna;
            const int x0 = coluna * t, y0 = linha * t;
            int primeira = -1;
            for (int x = 0; x < t && primeira < 0; ++x)
                if (!ColunaEmBranco(img, x0, y0, x, t))
                    primeira = x;
            if (primeira < 0) {
                f->deslocamentos[c] = 0;
                f->larguras[c] = t;
                continue;
            }
            f->deslocamentos[c] = primeira;
            int ultima = -1;
            for (int x = primeira + 1; x < t && ultima < 0; ++x)
                if (ColunaEmBranco(img, x0, y0, x, t))
                    ultima = x;
            if (ultima < 0) {
                f->larguras[c] = t - primeira;
            } else {
                ultima += Espacamento(t);
                f->larguras[c] = ultima <= t ? ultima - primeira : t - primeira;
            }
        }
    }
    SDL_UnlockSurface(img);
    /* The space is fixed whatever its cell holds. */
    f->larguras[' '] = t / 2;
    f->deslocamentos[' '] = 0;
}

/* Empties a font entry's name and sprite set reference. */
static void Esvazia(T2D2_Fonte* f)
{
    f->apelido[0] = '\0';
    f->idSpriteSet = 0;
}

/* ---- Public functions ------------------------------------------------------------------- */

unsigned T2D2_ProcuraFonte(const char* apelido)
{
    if (!apelido)
        return 0;
    for (unsigned i = 0; i < T2D2_MAX_FONTES; ++i)
        if (strcmp(fontes[i].apelido, apelido) == 0)
            return i + 1;
    return 0;
}

unsigned T2D2_CarregaFonte(const char* arquivo, int dimensao)
{
    /* The picture is loaded through the bound back-end, which needs an open video mode. */
    if (!arquivo || !inicializado)
        return 0;
    /* The search also matches free entries, whose name is empty: only a font in use is
     * shared. */
    unsigned h = T2D2_ProcuraFonte(arquivo);
    if (h != 0 && fontes[h - 1].idSpriteSet != 0) {
        ++fontes[h - 1].usuarios;
        return h;
    }
    unsigned livre = 0;
    for (unsigned i = 0; i < T2D2_MAX_FONTES && livre == 0; ++i)
        if (fontes[i].idSpriteSet == 0)
            livre = i + 1;
    if (livre == 0)
        return 0;
    T2D2_Fonte* f = &fontes[livre - 1];

    /* A name too long for the entry is refused by the sprite-set load below; the copy is only
     * bounded here so that it never runs past the field. */
    snprintf(f->apelido, sizeof f->apelido, "%s", arquivo);
    f->tamanhoFonte = dimensao;
    f->idSpriteSet = T2D2_CarregaSpriteSet(arquivo, dimensao, dimensao);
    if (f->idSpriteSet == 0) {
        printf(MSG_NAO_ABRIU, arquivo);
        Esvazia(f);
        return 0;
    }

    /* The picture must be 16 x 16 cells of dimensao pixels, and the sprite set must be cut that
     * way: a set shared with an earlier load under another frame size would draw the wrong
     * frames for character codes. */
    const long long lado = 16LL * dimensao;
    const T2D2_SpriteSet* s = t2d2_EntradaSprite(f->idSpriteSet);
    SDL_Surface* img = s ? s->imagem : nullptr;
    if (!img || dimensao < 1 || img->w != lado || img->h != lado || s->matrizX != CELULAS ||
        s->matrizY != CELULAS || img->format->BytesPerPixel != 4) {
        printf(MSG_DIMENSOES, lado, lado);
        T2D2_RemoveSpriteSet(f->idSpriteSet);
        Esvazia(f);
        return 0;
    }

    MedeGlifos(f, img);
    f->usuarios = 1;
    return livre;
}

void T2D2_RemoveFonte(unsigned id)
{
    T2D2_Fonte* f = Entrada(id);
    if (!f)
        return;
    if (f->usuarios > 1 && !c_shutdown) {
        --f->usuarios;
        return;
    }
    if (f->idSpriteSet != 0) {
        T2D2_RemoveSpriteSet(f->idSpriteSet);
        Esvazia(f);
    }
    f->usuarios = 0;
}

bool T2D2_DimensoesTexto(unsigned idFonte, const char* texto, int* largura, int* altura)
{
    const T2D2_Fonte* f = Entrada(idFonte);
    if (!f || f->idSpriteSet == 0 || !texto)
        return false;
    if (altura)
        *altura = f->tamanhoFonte;
    /* Summed wide and capped: a text of millions of characters must not overflow. */
    long long larg = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(texto); *p; ++p)
        if (larg < INT_MAX)
            larg += f->larguras[*p];
    if (largura)
        *largura = larg < INT_MAX ? int(larg) : INT_MAX;
    return true;
}

#ifdef T2D2_MACOS_BUILD
bool T2D2_AlturaFonte(unsigned idFonte, int* altura)
{
    return T2D2_DimensoesTexto(idFonte, "", nullptr, altura);
}
#endif

bool T2D2_DesenhaTexto(unsigned identificador, int x, int y, const char* texto,
                       unsigned alinhamento)
{
    const T2D2_Fonte* f = Entrada(identificador);
    if (!f || !texto)
        return false;
    int largura = 0;
    if (!T2D2_DimensoesTexto(identificador, texto, &largura, nullptr)) {
        printf(MSG_SEM_DIMENSOES, texto, f->apelido);
        return false;
    }
    /* The pen moves in wide arithmetic; a glyph whose place lies beyond int is off any screen
     * and is skipped rather than wrapped back onto it. */
    long long posicao = x;
    if (alinhamento == T2D2_CENTRALIZADO)
        posicao = (long long)x - largura / 2;
    else if (alinhamento == T2D2_DIREITA_ALINHADO)
        posicao = (long long)x - largura;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(texto); *p; ++p) {
        long long gx = posicao - f->deslocamentos[*p];
        if (gx >= INT_MIN && gx <= INT_MAX)
            T2D2_DesenhaSprite(f->idSpriteSet, *p, int(gx), y);
        posicao += f->larguras[*p];
    }
    return true;
}
