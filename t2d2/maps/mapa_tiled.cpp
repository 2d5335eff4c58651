/*
 * Torvex2D 2 -- tile maps: maps made in Tiled, .tmx (XML) and .tmj (JSON) (newer library only).
 *
 * The logic shared by both front-ends: checks the document they give (orientation, sizes,
 * tilesets, references), reads external tilesets, decodes the cells (CSV, ids one by one,
 * base64 plain or compressed with zlib, gzip or zstd; infinite maps flattened to the bounding
 * rectangle of their chunks), turns tile ids with flip flags and animations into block numbers
 * and block animations, and composes the tilesets' pictures into one block picture. The result
 * is the same map entry the FMP reader fills, plus the layers' names, which this unit keeps.
 * Depends on zlib, zstd and SDL (pictures); owns the names table.
 */
#include "t2d2/maps/mapa_tiled_internal.h"
#include "t2d2/t2d2_internal.h"

#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <vector>

SDL_Surface* (*t2d2m_ImagemTileset)(const char* caminho) = t2d2_DecodificaArquivo;

namespace {

const char* const MSG_RECUSA = "O mapa do Tiled %s foi recusado: %s.\n";

const Uint32 FLIP_H = 0x80000000u, FLIP_V = 0x40000000u, FLIP_D = 0x20000000u;
const Uint32 FLAGS = 0xF0000000u;
/* Largest block number a 16-bit cell holds. */
const long MAX_BLOCO = 32767;
/* Largest composed block picture, in pixels (as for an FMP map's own graphics). */
const long MAX_PIXELS = 1L << 24;

std::string nomes[T2D2M_MAX_MAPAS][T2D2M_CAMADAS];

/* Scratch memory kept from one load to the next: fresh memory costs a page fault per page on
 * first touch, as much as decoding the cells it holds. Past RETIDO bytes it is given back after
 * the load. */
struct Rascunho {
    std::unique_ptr<unsigned char[]> dados;
    size_t capacidade = 0;
    unsigned char* Pede(size_t n)
    {
        if (n > capacidade) {
            dados.reset(new (std::nothrow) unsigned char[n]);
            capacidade = dados ? n : 0;
        }
        return dados.get();
    }
    void Devolve()
    {
        const size_t RETIDO = size_t(16) << 20;
        if (capacidade > RETIDO) {
            dados.reset();
            capacidade = 0;
        }
    }
};
Rascunho rascunhoIds, rascunhoBytes;

/* A layer's cells, freed with free() like every map's. A large layer is placed on whole 2 MiB
 * pages where the system offers them: each fresh 4 KiB page costs a fault on first touch, and
 * for a large layer those faults cost more than decoding it. The size is rounded up to whole
 * pages only when that wastes at most an eighth. */
Sint16* NovasCelulas(size_t total, bool zeradas)
{
    size_t bytes = total * sizeof(Sint16);
#if defined(MADV_HUGEPAGE) && defined(__linux__)
    const size_t PAGINA = size_t(2) << 20;
    if (bytes >= PAGINA / 2) {
        size_t inteiro = (bytes + PAGINA - 1) & ~(PAGINA - 1);
        if (inteiro - bytes > bytes / 8)
            inteiro = bytes & ~(PAGINA - 1);
        void* p = nullptr;
        if (inteiro > 0 && posix_memalign(&p, PAGINA, std::max(inteiro, bytes)) == 0) {
            madvise(p, inteiro, MADV_HUGEPAGE); /* only a hint: refused, pages stay small */
            if (zeradas)
                memset(p, 0, bytes);
            return static_cast<Sint16*>(p);
        }
    }
#endif
    return static_cast<Sint16*>(zeradas ? calloc(total, sizeof(Sint16)) : malloc(bytes));
}

/* Thrown nowhere: every step returns false with the reason in the reader's state. */
struct Leitor {
    const char* arquivo;
    std::string motivo;
    bool Falha(const std::string& m)
    {
        motivo = m;
        return false;
    }
};

std::string Pasta(const std::string& caminho)
{
    size_t p = caminho.find_last_of('/');
    return p == std::string::npos ? std::string() : caminho.substr(0, p + 1);
}

std::string Relativo(const std::string& pasta, const std::string& caminho)
{
    return !caminho.empty() && caminho[0] == '/' ? caminho : pasta + caminho;
}

/* ---- Cell data ----------------------------------------------------------------------------- */

/* Base64 with white space anywhere and optional padding into at most capacidade bytes; false
 * for any other byte, a dangling single character or more bytes than fit. */
bool Base64(const char* texto, size_t tamanho, unsigned char* saida, size_t capacidade,
            size_t* escritos)
{
    static signed char valor[256];
    static bool pronto = false;
    if (!pronto) {
        const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        memset(valor, -1, sizeof valor);
        for (int i = 0; i < 64; ++i)
            valor[Uint8(a[i])] = static_cast<signed char>(i);
        valor[Uint8(' ')] = valor[Uint8('\n')] = valor[Uint8('\r')] = valor[Uint8('\t')] = -2;
        valor[Uint8('=')] = -3;
        pronto = true;
    }
    Uint32 acc = 0;
    int bits = 0;
    size_t n = 0, digitos = 0;
    bool fim = false;
    for (size_t i = 0; i < tamanho; ++i) {
        int v = valor[Uint8(texto[i])];
        if (v >= 0 && !fim) {
            acc = acc << 6 | Uint32(v);
            ++digitos;
            if ((bits += 6) >= 8) {
                bits -= 8;
                if (n == capacidade)
                    return false;
                saida[n++] = static_cast<unsigned char>(acc >> bits);
            }
        } else if (v == -3) {
            fim = true;
        } else if (v != -2) {
            return false;
        }
    }
    *escritos = n;
    return digitos % 4 != 1;
}

/* Inflates zlib (janela 15) or gzip (31) data into exactly tamanho bytes: a stream that ends
 * early, holds more or is broken is refused, and nothing past tamanho is ever produced. */
bool Inflate(const unsigned char* in, size_t n, int janela, unsigned char* out, size_t tamanho)
{
    z_stream s = {};
    if (inflateInit2(&s, janela) != Z_OK)
        return false;
    s.next_in = const_cast<unsigned char*>(in);
    s.avail_in = uInt(n);
    s.next_out = out;
    s.avail_out = uInt(tamanho);
    int r = inflate(&s, Z_FINISH);
    bool ok = false;
    if (r == Z_STREAM_END) {
        ok = s.avail_out == 0 && s.avail_in == 0;
    } else if (r == Z_BUF_ERROR && s.avail_out == 0) {
        /* Full but not at the stream's end: longer than the cells. */
        ok = false;
    }
    inflateEnd(&s);
    return ok;
}

/* Decompresses zstd data into exactly tamanho bytes in one call, which never writes past
 * tamanho: a frame that holds more fails as too small a destination, one that holds less
 * returns its shorter size, and trailing bytes that are no frame fail. */
bool Zstd(const unsigned char* in, size_t n, unsigned char* out, size_t tamanho)
{
    size_t r = ZSTD_decompress(out, tamanho, in, n);
    return !ZSTD_isError(r) && r == tamanho;
}

/* CSV ids: numbers separated by commas, white space allowed around them. */
bool Csv(const char* texto, size_t tamanho, Uint32* celulas, long total)
{
    const char* p = texto;
    const char* fim = p + tamanho;
    long n = 0;
    for (;;) {
        while (p < fim && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
        if (p == fim)
            return n == total;
        if (*p < '0' || *p > '9' || n >= total)
            return false;
        unsigned long long v = 0;
        while (p < fim && *p >= '0' && *p <= '9') {
            v = v * 10 + unsigned(*p - '0');
            if (v > 0xFFFFFFFFULL)
                return false;
            ++p;
        }
        celulas[n++] = Uint32(v);
        while (p < fim && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
        if (p < fim) {
            if (*p != ',')
                return false;
            ++p;
            /* A trailing comma after the last id is what Tiled writes between rows only, but
             * one at the very end is harmless. */
        }
    }
}

/* Decodes one chunk (or a whole finite layer) into celulas (largura x altura ids). */
bool DecodificaTrecho(Leitor* l, const T2D2T_Camada& c, const T2D2T_Trecho& t, Uint32* celulas)
{
    long total = t.largura * t.altura;
    if (t.porIds || c.codificacao.empty()) {
        if (long(t.ids.size()) != total)
            return l->Falha("dados da camada com " + std::to_string(t.ids.size()) +
                            " c\xE9lulas em vez de " + std::to_string(total));
        memcpy(celulas, t.ids.data(), size_t(total) * 4);
        return true;
    }
    if (c.codificacao == "csv") {
        if (!c.compressao.empty())
            return l->Falha("CSV comprimido");
        return Csv(t.texto, t.tamanhoTexto, celulas, total)
                   ? true
                   : l->Falha("dados CSV inv\xE1lidos ou curtos");
    }
    size_t tamanho = size_t(total) * 4, n = 0;
    unsigned char* destino = reinterpret_cast<unsigned char*>(celulas);
    if (c.compressao.empty()) {
        /* Plain ids go straight into the cells; past their size the text is refused. */
        if (!Base64(t.texto, t.tamanhoTexto, destino, tamanho, &n) || n != tamanho)
            return l->Falha("dados base64 inv\xE1lidos ou com tamanho errado");
    } else {
        size_t capacidade = t.tamanhoTexto / 4 * 3 + 3;
        unsigned char* bytes = rascunhoBytes.Pede(capacidade);
        if (!bytes)
            return l->Falha("sem mem\xF3ria para os dados");
        if (!Base64(t.texto, t.tamanhoTexto, bytes, capacidade, &n))
            return l->Falha("dados base64 inv\xE1lidos");
        bool ok = c.compressao == "zlib"   ? Inflate(bytes, n, 15, destino, tamanho)
                  : c.compressao == "gzip" ? Inflate(bytes, n, 15 + 16, destino, tamanho)
                  : c.compressao == "zstd" ? Zstd(bytes, n, destino, tamanho)
                                           : l->Falha("compress\xE3o " + c.compressao +
                                                      " desconhecida");
        if (!ok)
            return l->motivo.empty() ? l->Falha("dados " + c.compressao +
                                                " corrompidos, curtos ou longos")
                                     : false;
    }
    /* The file's ids are little-endian, as this machine's own may not be. */
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
    for (long i = 0; i < total; ++i)
        celulas[i] = SDL_Swap32(celulas[i]);
#endif
    return true;
}

/* ---- Tilesets -------------------------------------------------------------------------------- */

/* Reads the external tilesets in place, each relative to the map's folder. */
bool ResolveTilesets(Leitor* l, T2D2T_Documento* d)
{
    std::string pastaMapa = Pasta(l->arquivo);
    for (T2D2T_Tileset& t : d->tilesets) {
        if (t.fonte.empty()) {
            t.pasta = pastaMapa;
            continue;
        }
        std::string caminho = Relativo(pastaMapa, t.fonte);
        size_t tamanho = 0;
        unsigned char* buf = t2d2m_LeArquivoSeguro(caminho.c_str(), &tamanho);
        if (!buf)
            return l->Falha("tileset " + t.fonte + " n\xE3o p\xF4" "de ser lido");
        const char* texto = reinterpret_cast<const char*>(buf);
        size_t i = tamanho >= 3 && memcmp(buf, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
        while (i < tamanho && isspace(buf[i]))
            ++i;
        std::string motivo;
        bool ok = i < tamanho && buf[i] == '{' ? t2d2t_LeTSJ(texto, tamanho, &t, &motivo)
                                               : t2d2t_LeTSX(texto, tamanho, &t, &motivo);
        free(buf);
        if (!ok)
            return l->Falha("tileset " + t.fonte + ": " + motivo);
        t.pasta = Pasta(caminho);
    }
    return true;
}

/* How many ids a tileset spans from its firstgid; image tilesets without a count reach up to
 * the next tileset (the picture, read later, bounds them again). */
long Alcance(const T2D2T_Tileset& t, long proximo)
{
    long n = t.quantidade >= 0 ? t.quantidade : 0;
    for (const T2D2T_Tile& tile : t.tiles)
        if (tile.id + 1 > n)
            n = tile.id + 1;
    if (t.quantidade < 0 && !t.imagem.empty())
        n = proximo - t.firstgid;
    return n < 0 ? 0 : n;
}

/* ---- From ids to blocks ---------------------------------------------------------------------- */

struct Conversor {
    const T2D2T_Documento* d;
    bool variantes;                    /* flips become blocks of their own */
    std::vector<long> inicio, fim;     /* id range of each tileset */
    std::vector<signed char> dono;     /* per id 0 ... MAX_BLOCO: tileset index, -1 none */
    long ultimoBloco = 0;              /* largest id any tileset spans */
    std::map<Uint32, Sint16> valores;  /* cell value of each id with flags in use */
    std::map<Uint32, Sint16> figuras;  /* extra block of each flipped id */
    std::vector<Uint32> variantesUsadas; /* id | flags of each extra block, in block order */
    T2D2M_Mapa* m;
    long nAnimacoes = 0, nQuadros = 0;
};

const T2D2T_Tile* TileDe(const T2D2T_Tileset& t, long indice)
{
    for (const T2D2T_Tile& tile : t.tiles)
        if (tile.id == indice)
            return &tile;
    return nullptr;
}

bool Figura(Leitor* l, Conversor* cv, Uint32 chave, Sint16* bloco);

/* Steps of 1/60 s that a frame of ms milliseconds shows for: rounded, at least one. */
long long Passos(long ms)
{
    long long p = (static_cast<long long>(ms < 0 ? 0 : ms) * 60 + 500) / 1000;
    return p < 1 ? 1 : p;
}

long long Mdc(long long a, long long b)
{
    while (b) {
        long long r = a % b;
        a = b;
        b = r;
    }
    return a;
}

/* The animation of one id with flags, as record k; its frames share the flags. */
bool Animacao(Leitor* l, Conversor* cv, Uint32 chave, const T2D2T_Tileset& t,
              const T2D2T_Tile& tile, Sint16* valor)
{
    if (cv->nAnimacoes + 1 >= T2D2M_MAX_ANIMACOES)
        return l->Falha("anima\xE7\xF5" "es demais (o limite \xE9 255)");
    long k = ++cv->nAnimacoes;
    /* One tick per frame step would need a list entry per step; the common divisor of the
     * frames' steps (at most 255, the record's field) ticks once per entry instead. */
    long long passo = 0;
    for (const T2D2T_Quadro& q : tile.animacao)
        passo = Mdc(passo, Passos(q.duracao));
    long long atraso = passo < 255 ? passo : 255;
    while (passo % atraso != 0)
        --atraso;
    /* Frames are resolved first: one that is itself animated may add its own frames to the
     * list, and this animation's frames must stay together. */
    std::vector<std::pair<int, long long>> blocos;
    long long entradas = 0;
    for (const T2D2T_Quadro& q : tile.animacao) {
        if (q.tile < 0 || q.tile >= cv->fim[size_t(&t - cv->d->tilesets.data())] - t.firstgid)
            return l->Falha("quadro de anima\xE7\xE3o fora do tileset");
        Uint32 frameChave = Uint32(t.firstgid + q.tile) | (chave & FLAGS);
        /* A frame shows its tile's own picture, even when that tile is animated too (the
         * first frame of an animation is usually the tile itself). */
        Sint16 bloco = 0;
        if (!Figura(l, cv, frameChave, &bloco))
            return false;
        long long vezes = Passos(q.duracao) / atraso;
        entradas += vezes;
        if (cv->nQuadros + entradas > T2D2M_MAX_QUADROS)
            return l->Falha("quadros de anima\xE7\xE3o demais (o limite \xE9 2048)");
        blocos.push_back({bloco, vezes});
    }
    long inicio = cv->nQuadros;
    for (const auto& b : blocos)
        for (long long i = 0; i < b.second; ++i)
            cv->m->quadros[cv->nQuadros++] = b.first;
    T2D2M_Animacao* a = &cv->m->animacoes[k];
    a->tipo = 1;
    a->atraso = Uint8(atraso);
    a->contador = Uint8(atraso);
    a->sentido = 0;
    a->atual = a->inicio = Sint32(inicio);
    a->fim = Sint32(cv->nQuadros);
    *valor = Sint16(-k);
    return true;
}

/* The picture of an id with flags: the tile's block, or an extra block for a flipped one. The
 * id is known to lie in a tileset. */
bool Figura(Leitor* l, Conversor* cv, Uint32 chave, Sint16* bloco)
{
    Uint32 id = chave & ~FLAGS;
    if ((chave & FLAGS) == 0) {
        *bloco = Sint16(id);
        return true;
    }
    auto it = cv->figuras.find(chave);
    if (it != cv->figuras.end()) {
        *bloco = it->second;
        return true;
    }
    long n = cv->ultimoBloco + long(cv->variantesUsadas.size()) + 1;
    if (n > MAX_BLOCO)
        return l->Falha("tiles espelhados demais para blocos de 16 bits");
    if ((chave & FLIP_D) && cv->d->larguraTile != cv->d->alturaTile)
        return l->Falha("tile girado num mapa de tiles n\xE3o quadrados");
    cv->variantesUsadas.push_back(chave);
    cv->figuras[chave] = Sint16(n);
    *bloco = Sint16(n);
    return true;
}

/* The cell value of an id with flags: its animation, or its picture's block. */
bool Bloco(Leitor* l, Conversor* cv, Uint32 chave, Sint16* valor)
{
    Uint32 id = chave & ~FLAGS;
    if (id == 0) {
        *valor = 0;
        return true;
    }
    /* Without a composed picture flips cannot be drawn; the 120-degree flag means nothing in
     * orthogonal maps. */
    chave = cv->variantes ? chave & ~0x10000000u : id;
    auto it = cv->valores.find(chave);
    if (it != cv->valores.end()) {
        *valor = it->second;
        return true;
    }
    if (id > Uint32(MAX_BLOCO) || cv->dono[id] < 0)
        return l->Falha("id de tile " + std::to_string(id) +
                        (id > Uint32(MAX_BLOCO) ? " n\xE3o cabe em 16 bits"
                                                : " fora de todos os tilesets"));
    const T2D2T_Tileset& t = cv->d->tilesets[size_t(cv->dono[id])];
    const T2D2T_Tile* tile = TileDe(t, long(id) - t.firstgid);
    bool ok = tile && !tile->animacao.empty() ? Animacao(l, cv, chave, t, *tile, valor)
                                              : Figura(l, cv, chave, valor);
    if (ok)
        cv->valores[chave] = *valor;
    return ok;
}

/* ---- The block picture ------------------------------------------------------------------- */

/* Decodes a tileset picture; null, with the reason noted, when it cannot be loaded. */
SDL_Surface* AbreImagem(Leitor* l, const std::string& caminho)
{
    SDL_Surface* img = t2d2m_ImagemTileset(caminho.c_str());
    if (!img)
        l->Falha("imagem " + caminho + " n\xE3o p\xF4" "de ser carregada");
    return img;
}

/* Tileset pictures already decoded (to count a tileset's tiles), one slot per tileset, kept for
 * composing so that no picture is decoded twice. */
struct Imagens {
    std::vector<SDL_Surface*> s;
    ~Imagens()
    {
        for (SDL_Surface* i : s)
            if (i)
                SDL_FreeSurface(i);
    }
};

/* Tiles across (or down) a picture of that many pixels, as Tiled counts them: a negative
 * spacing may cancel the tile's size, and such a picture holds no tile. */
long TilesNaImagem(long pixels, long tile, const T2D2T_Tileset& t)
{
    long passo = tile + t.espacamento;
    return passo > 0 ? (pixels - t.margem + t.espacamento) / passo : 0;
}

/* A blank RGBA picture, locked for composing: where a surface's pixels live elsewhere than its
 * memory (the browser keeps them on a canvas), only the unlock hands them over. */
SDL_Surface* NovaRGBA(long largura, long altura)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, int(largura), int(altura), 32,
                                          0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
    if (s && SDL_LockSurface(s) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    if (s)
        memset(s->pixels, 0, size_t(s->pitch) * size_t(s->h));
    return s;
}

struct Quadro {
    SDL_Surface* s;
    long colunas, lt, at;
    Uint8* Pixel(long bloco, long x, long y) const
    {
        long f = bloco - 1;
        return static_cast<Uint8*>(s->pixels) + size_t((f / colunas) * at + y) * size_t(s->pitch) +
               size_t((f % colunas) * lt + x) * 4;
    }
};

/* Copies the tile at (sx, sy) of a picture into block bloco, its transparent colour cleared. */
void CopiaTile(const Quadro& q, long bloco, SDL_Surface* img, long sx, long sy,
               const T2D2T_Tileset& t)
{
    for (long y = 0; y < q.at; ++y) {
        const Uint8* o = static_cast<const Uint8*>(img->pixels) + size_t(sy + y) * size_t(img->pitch) +
                         size_t(sx) * 4;
        Uint8* d = q.Pixel(bloco, 0, y);
        for (long x = 0; x < q.lt; ++x, o += 4, d += 4) {
            if (t.temTransparente && o[0] == t.tr && o[1] == t.tg && o[2] == t.tb)
                continue;
            memcpy(d, o, 4);
        }
    }
}

bool ComporTileset(Leitor* l, const Conversor& cv, const Quadro& q, size_t indice,
                   Imagens* imagens)
{
    const T2D2T_Tileset& t = cv.d->tilesets[indice];
    long primeiro = cv.inicio[indice], ultimo = cv.fim[indice];
    if (!t.imagem.empty()) {
        if (t.larguraTile != q.lt || t.alturaTile != q.at)
            return l->Falha("tiles de " + std::to_string(t.larguraTile) + "x" +
                            std::to_string(t.alturaTile) + " num mapa de tiles de " +
                            std::to_string(q.lt) + "x" + std::to_string(q.at));
        SDL_Surface*& img = imagens->s[indice];
        if (!img && !(img = AbreImagem(l, Relativo(t.pasta, t.imagem))))
            return false;
        long passoX = q.lt + t.espacamento, passoY = q.at + t.espacamento;
        long colunas = TilesNaImagem(img->w, q.lt, t);
        for (long id = primeiro; id < ultimo && colunas > 0; ++id) {
            long i = id - t.firstgid;
            long sx = t.margem + (i % colunas) * passoX, sy = t.margem + (i / colunas) * passoY;
            if (sx >= 0 && sy >= 0 && sx + q.lt <= img->w && sy + q.at <= img->h)
                CopiaTile(q, id, img, sx, sy, t);
        }
        SDL_FreeSurface(img);
        img = nullptr;
        return true;
    }
    for (const T2D2T_Tile& tile : t.tiles) {
        long id = t.firstgid + tile.id;
        if (tile.imagem.empty() || id < primeiro || id >= ultimo)
            continue;
        std::string caminho = Relativo(t.pasta, tile.imagem);
        SDL_Surface* img = AbreImagem(l, caminho);
        if (!img)
            return false;
        bool serve = img->w == q.lt && img->h == q.at;
        if (serve)
            CopiaTile(q, id, img, 0, 0, t);
        SDL_FreeSurface(img);
        if (!serve)
            return l->Falha("tile de imagem " + caminho + " com tamanho diferente do mapa");
    }
    return true;
}

/* Draws each flipped variant from its block: the diagonal flip (x and y swapped) first, then
 * the horizontal and the vertical, as Tiled applies them. */
void ComporVariantes(const Conversor& cv, const Quadro& q)
{
    for (size_t v = 0; v < cv.variantesUsadas.size(); ++v) {
        Uint32 chave = cv.variantesUsadas[v];
        long origem = long(chave & ~FLAGS), destino = cv.ultimoBloco + long(v) + 1;
        for (long y = 0; y < q.at; ++y)
            for (long x = 0; x < q.lt; ++x) {
                long xx = chave & FLIP_H ? q.lt - 1 - x : x;
                long yy = chave & FLIP_V ? q.at - 1 - y : y;
                if (chave & FLIP_D)
                    std::swap(xx, yy);
                memcpy(q.Pixel(destino, x, y), q.Pixel(origem, xx, yy), 4);
            }
    }
}

bool Comporimagem(Leitor* l, const Conversor& cv, T2D2M_Graficos* g, Imagens* imagens)
{
    long blocos = cv.ultimoBloco + long(cv.variantesUsadas.size());
    if (blocos < 1)
        blocos = 1; /* a map without tiles still gets a (blank) block picture */
    long lt = cv.d->larguraTile, at = cv.d->alturaTile;
    if (double(blocos) * double(lt) * double(at) > double(MAX_PIXELS))
        return l->Falha("tilesets grandes demais para uma imagem de blocos");
    long colunas = long(std::ceil(std::sqrt(double(blocos))));
    long linhas = (blocos + colunas - 1) / colunas;
    Quadro q = {NovaRGBA(colunas * lt, linhas * at), colunas, lt, at};
    if (!q.s)
        return l->Falha("sem mem\xF3ria para a imagem de blocos");
    for (size_t i = 0; i < cv.d->tilesets.size(); ++i)
        if (!ComporTileset(l, cv, q, i, imagens)) {
            SDL_UnlockSurface(q.s);
            SDL_FreeSurface(q.s);
            return false;
        }
    ComporVariantes(cv, q);
    SDL_UnlockSurface(q.s);
    g->imagem = q.s;
    g->blocos = int(blocos);
    return true;
}

/* ---- The map ------------------------------------------------------------------------------- */

/* Before anything is composed: every image tileset has the map's tile size, and one that does
 * not say how many tiles it holds gets the count its picture gives (as Tiled counts them). */
bool ContaTiles(Leitor* l, T2D2T_Documento* d, Imagens* imagens)
{
    imagens->s.assign(d->tilesets.size(), nullptr);
    for (size_t i = 0; i < d->tilesets.size(); ++i) {
        T2D2T_Tileset& t = d->tilesets[i];
        if (t.imagem.empty())
            continue;
        if (t.larguraTile != d->larguraTile || t.alturaTile != d->alturaTile)
            return l->Falha("tiles de " + std::to_string(t.larguraTile) + "x" +
                            std::to_string(t.alturaTile) + " num mapa de tiles de " +
                            std::to_string(d->larguraTile) + "x" +
                            std::to_string(d->alturaTile));
        if (t.quantidade >= 0)
            continue;
        SDL_Surface* img = imagens->s[i] = AbreImagem(l, Relativo(t.pasta, t.imagem));
        if (!img)
            return false;
        long colunas = TilesNaImagem(img->w, t.larguraTile, t);
        long linhas = TilesNaImagem(img->h, t.alturaTile, t);
        t.quantidade = colunas > 0 && linhas > 0 ? colunas * linhas : 0;
    }
    return true;
}

bool Verifica(Leitor* l, const T2D2T_Documento& d)
{
    if (d.orientacao != "orthogonal")
        return l->Falha("orienta\xE7\xE3o " + (d.orientacao.empty() ? "ausente" : d.orientacao) +
                        " (s\xF3 mapas ortogonais s\xE3o lidos)");
    if (d.camadas.size() > size_t(T2D2M_CAMADAS))
        return l->Falha("mais de 8 camadas de tiles");
    if (d.larguraTile < 1 || d.alturaTile < 1 || d.larguraTile > T2D2T_MAX_TAMANHO_TILE ||
        d.alturaTile > T2D2T_MAX_TAMANHO_TILE)
        return l->Falha("tamanho de tile inv\xE1lido");
    return true;
}

/* The map's size and the offset of its cell (0, 0): the map's own size, or for an infinite
 * map the bounding rectangle of every chunk. */
bool Retangulo(Leitor* l, const T2D2T_Documento& d, long* x0, long* y0, long* largura,
               long* altura)
{
    if (!d.infinito) {
        *x0 = *y0 = 0;
        *largura = d.largura;
        *altura = d.altura;
    } else {
        long long minX = 0, minY = 0, maxX = 0, maxY = 0;
        bool algum = false;
        for (const T2D2T_Camada& c : d.camadas)
            for (const T2D2T_Trecho& t : c.trechos) {
                long long ax = t.x, ay = t.y, bx = ax + t.largura, by = ay + t.altura;
                minX = algum && minX < ax ? minX : ax;
                minY = algum && minY < ay ? minY : ay;
                maxX = algum && maxX > bx ? maxX : bx;
                maxY = algum && maxY > by ? maxY : by;
                algum = true;
            }
        if (!algum)
            return l->Falha("mapa infinito sem nenhum peda\xE7o");
        if (maxX - minX > T2D2T_MAX_CELULAS || maxY - minY > T2D2T_MAX_CELULAS)
            return l->Falha("mapa grande demais");
        *x0 = long(minX);
        *y0 = long(minY);
        *largura = long(maxX - minX);
        *altura = long(maxY - minY);
    }
    if (*largura < 1 || *altura < 1)
        return l->Falha("tamanho do mapa inv\xE1lido");
    if (double(*largura) * double(*altura) > double(T2D2T_MAX_CELULAS) ||
        double(*largura) * double(d.larguraTile) > 2147483647.0 ||
        double(*altura) * double(d.alturaTile) > 2147483647.0)
        return l->Falha("mapa grande demais");
    return true;
}

bool PreparaConversor(Leitor* l, Conversor* cv)
{
    const T2D2T_Documento& d = *cv->d;
    cv->dono.assign(size_t(MAX_BLOCO) + 1, -1);
    for (size_t i = 0; i < d.tilesets.size(); ++i) {
        const T2D2T_Tileset& t = d.tilesets[i];
        long proximo = MAX_BLOCO + 1;
        for (const T2D2T_Tileset& o : d.tilesets)
            if (o.firstgid > t.firstgid && o.firstgid < proximo)
                proximo = o.firstgid;
        long inicio = t.firstgid, fim = t.firstgid + Alcance(t, proximo);
        if (fim > proximo)
            fim = proximo; /* overlapping ranges: the later firstgid owns its ids */
        if (fim > MAX_BLOCO + 1)
            fim = MAX_BLOCO + 1;
        if (inicio > fim)
            fim = inicio;
        cv->inicio.push_back(inicio);
        cv->fim.push_back(fim);
        for (long id = inicio; id < fim; ++id)
            cv->dono[size_t(id)] = static_cast<signed char>(i);
        if (fim - 1 > cv->ultimoBloco)
            cv->ultimoBloco = fim - 1;
    }
    (void)l;
    return true;
}

void Limpa(T2D2M_Mapa* m)
{
    memset(m->animacoes, 0, sizeof m->animacoes);
    memset(m->quadros, 0, sizeof m->quadros);
    for (T2D2M_Animacao& a : m->animacoes)
        a.tipo = -1;
}

bool Le(Leitor* l, const unsigned char* buf, size_t tamanho, T2D2M_Mapa* m,
        T2D2M_Graficos* graficos)
{
    T2D2T_Documento d;
    std::string motivo;
    size_t i = tamanho >= 3 && memcmp(buf, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    while (i < tamanho && isspace(buf[i]))
        ++i;
    const char* texto = reinterpret_cast<const char*>(buf);
    bool ok = buf[i] == '{' ? t2d2t_LeTMJ(texto, tamanho, &d, &motivo)
                            : t2d2t_LeTMX(texto, tamanho, &d, &motivo);
    if (!ok)
        return l->Falha(motivo);
    if (!Verifica(l, d))
        return false;
    long x0, y0, largura, altura;
    if (!Retangulo(l, d, &x0, &y0, &largura, &altura))
        return false;
    /* Ranges past 8 bits of tileset index do not fit the owner table. */
    if (d.tilesets.size() > 127)
        return l->Falha("tilesets demais");
    if (!ResolveTilesets(l, &d))
        return false;

    Imagens imagens;
    if (graficos && !ContaTiles(l, &d, &imagens))
        return false;

    Conversor cv;
    cv.d = &d;
    cv.variantes = graficos != nullptr;
    cv.m = m;
    Limpa(m);
    if (!PreparaConversor(l, &cv))
        return false;
    m->largura = int(largura);
    m->altura = int(altura);
    m->larguraBloco = int(d.larguraTile);
    m->alturaBloco = int(d.alturaTile);
    m->larguraPixels = int(largura * d.larguraTile);
    m->alturaPixels = int(altura * d.alturaTile);

    long total = largura * altura;
    /* One buffer for the ids of every chunk, left uninitialised: decoding fills it whole. */
    long maiorTrecho = 0;
    for (const T2D2T_Camada& camada : d.camadas)
        for (const T2D2T_Trecho& t : camada.trechos)
            maiorTrecho = std::max(maiorTrecho, t.largura * t.altura);
    Uint32* ids = reinterpret_cast<Uint32*>(rascunhoIds.Pede((size_t(maiorTrecho) + 1) * 4));
    if (!ids)
        return l->Falha("sem mem\xF3ria para as camadas");
    /* The cell value of each plain id met so far; NENHUM (no cell holds it: animations are at
     * most -255) for ids not yet converted. */
    const Sint16 NENHUM = -0x8000;
    std::unique_ptr<Sint16[]> rapido(new (std::nothrow) Sint16[size_t(MAX_BLOCO) + 1]);
    if (!rapido)
        return l->Falha("sem mem\xF3ria para as camadas");
    std::fill_n(rapido.get(), size_t(MAX_BLOCO) + 1, NENHUM);
    for (size_t c = 0; c < d.camadas.size(); ++c) {
        const T2D2T_Camada& camada = d.camadas[c];
        /* A finite layer's one chunk writes every cell; chunks may leave gaps to stay empty. */
        Sint16* celulas = NovasCelulas(size_t(total), d.infinito);
        if (!celulas)
            return l->Falha("sem mem\xF3ria para as camadas");
        m->camadas[c] = celulas;
        nomes[m - mapas][c] = camada.nome;
        for (const T2D2T_Trecho& t : camada.trechos) {
            if (!DecodificaTrecho(l, camada, t, ids))
                return false;
            for (long y = 0; y < t.altura; ++y) {
                Sint16* linha = celulas + (t.y - y0 + y) * largura + (t.x - x0);
                const Uint32* origem = ids + y * t.largura;
                for (long x = 0; x < t.largura; ++x) {
                    Uint32 g = origem[x];
                    /* One test covers both an id past 16 bits and one not yet seen. */
                    Sint16 r = rapido[g & Uint32(MAX_BLOCO)];
                    if ((g > Uint32(MAX_BLOCO)) | (r == NENHUM)) {
                        if (!Bloco(l, &cv, g, &r))
                            return false;
                        if (g <= Uint32(MAX_BLOCO))
                            rapido[g] = r;
                    }
                    linha[x] = r;
                }
            }
        }
    }
    return !graficos || Comporimagem(l, cv, graficos, &imagens);
}

} // namespace

bool t2d2m_LeTiled(const unsigned char* buf, size_t tamanho, const char* arquivo, T2D2M_Mapa* m,
                   T2D2M_Graficos* graficos)
{
    if (graficos) {
        graficos->imagem = nullptr;
        graficos->blocos = 0;
    }
    t2d2m_EsqueceNomes(m);
    Leitor l = {arquivo ? arquivo : "", std::string()};
    bool ok = buf && t2d2m_EhTiled(buf, tamanho) && Le(&l, buf, tamanho, m, graficos);
    rascunhoIds.Devolve();
    rascunhoBytes.Devolve();
    if (!ok) {
        printf(MSG_RECUSA, l.arquivo, l.motivo.empty() ? "n\xE3o \xE9 um mapa" : l.motivo.c_str());
        t2d2m_LiberaCamadas(m);
        t2d2m_EsqueceNomes(m);
        return false;
    }
    return true;
}

void t2d2m_EsqueceNomes(const T2D2M_Mapa* m)
{
    for (std::string& n : nomes[m - mapas])
        n.clear();
}

unsigned char* t2d2m_LeArquivoSeguro(const char* arquivo, size_t* tamanho)
{
    *tamanho = 0;
    FILE* f = fopen(arquivo, "rb");
    if (!f)
        return nullptr;
    struct stat st;
    unsigned char* buf = nullptr;
    /* Only a regular file has a size to trust; a pipe or device could feed bytes forever. */
    if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
        static_cast<unsigned long long>(st.st_size) <= T2D2T_MAX_ARQUIVO) {
        size_t n = size_t(st.st_size);
        buf = static_cast<unsigned char*>(malloc(n + 1));
        if (buf && fread(buf, 1, n, f) == n) {
            buf[n] = 0;
            *tamanho = n;
        } else {
            free(buf);
            buf = nullptr;
        }
    }
    fclose(f);
    return buf;
}

int T2D2M_CamadaPorNome(unsigned id, const char* nome)
{
    T2D2M_Mapa* m = t2d2m_Entrada(id, true);
    /* FMP layers have no names: the empty name would find them. */
    if (!m || !nome || !*nome)
        return -1;
    for (int c = 0; c < T2D2M_CAMADAS; ++c)
        if (m->camadas[c] && nomes[id - 1][c] == nome)
            return c;
    return -1;
}
