/*
 * Torvex2D 2 -- tile maps: the map table, loading and sharing, the marker layer and gravity
 * (newer library only).
 *
 * Owns the 32-entry map table and the module flags. Reading the file is mapa_leitura.cpp's;
 * the block pictures are a sprite set (loaded through the bound back-end), which each entry
 * owns one user of.
 */
#include "t2d2/maps/mapa_internal.h"
#include "t2d2/maps/mapa_tiled_internal.h"
#include "t2d2/t2d2_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

bool T2D2M_inicializado = false;
bool T2D2M_encerrando = false;
T2D2M_Mapa mapas[T2D2M_MAX_MAPAS];

static const char* const MSG_ENCERRA = "Apagando os mapas do sistema.\n";

T2D2M_Mapa* t2d2m_Entrada(unsigned id, bool carregado)
{
    if (id == 0 || id > unsigned(T2D2M_MAX_MAPAS))
        return nullptr;
    T2D2M_Mapa* m = &mapas[id - 1];
    return carregado && !m->carregado ? nullptr : m;
}

Sint16* t2d2m_Camada(T2D2M_Mapa* m, unsigned camada)
{
    return camada < unsigned(T2D2M_CAMADAS) ? m->camadas[camada] : nullptr;
}

int t2d2m_BlocoDaCelula(const T2D2M_Mapa* m, int valor)
{
    if (valor >= 0)
        return valor;
    int k = -valor;
    /* Records past the end of the list are end records (the reader leaves them so). */
    if (k >= T2D2M_MAX_ANIMACOES || m->animacoes[k].tipo == -1)
        return 0;
    Sint32 atual = m->animacoes[k].atual;
    return atual >= 0 && atual < T2D2M_MAX_QUADROS ? m->quadros[atual] : 0;
}

void t2d2m_LiberaCamadas(T2D2M_Mapa* m)
{
    for (int c = 0; c < T2D2M_CAMADAS; ++c) {
        free(m->camadas[c]);
        m->camadas[c] = nullptr;
    }
}

/* Frees what an entry holds and leaves it free, as the last removal does. */
static void Esvazia(T2D2M_Mapa* m)
{
    m->usuarios = 0;
    if (m->idSpriteSet != 0) {
        if (T2D2_RemoveSpriteSet)
            T2D2_RemoveSpriteSet(m->idSpriteSet);
        m->idSpriteSet = 0;
    }
    t2d2m_LiberaCamadas(m);
    t2d2m_EsqueceNomes(m);
    m->apelido[0] = '\0';
    m->carregado = false;
}

bool T2D2M_Inicia()
{
    if (T2D2M_inicializado)
        return false;
    for (T2D2M_Mapa& m : mapas) {
        m.carregado = false;
        m.apelido[0] = '\0';
        m.usuarios = 0;
        for (Sint16*& c : m.camadas)
            c = nullptr;
        m.idSpriteSet = 0;
        m.camadaMarcas = -1;
    }
    T2D2M_encerrando = false;
    T2D2M_inicializado = true;
    return true;
}

void T2D2M_Encerra()
{
    if (!T2D2M_inicializado)
        return;
    T2D2M_encerrando = true;
    fputs(MSG_ENCERRA, stdout);
    for (unsigned id = 1; id <= unsigned(T2D2M_MAX_MAPAS); ++id)
        T2D2M_RemoveMapa(id);
    T2D2M_inicializado = false;
}

void T2D2M_RemoveMapa(unsigned id)
{
    T2D2M_Mapa* m = t2d2m_Entrada(id, false);
    if (!m)
        return;
    if (m->usuarios >= 2 && !T2D2M_encerrando) {
        --m->usuarios;
        return;
    }
    Esvazia(m);
}

void t2d2m_EsqueceSpriteSets()
{
    for (T2D2M_Mapa& m : mapas)
        m.idSpriteSet = 0;
}

unsigned T2D2M_ProcuraMapa(const char* apelido)
{
    if (!apelido)
        return 0;
    /* A free entry's empty name must not make "" a handle. */
    for (unsigned i = 0; i < unsigned(T2D2M_MAX_MAPAS); ++i)
        if (mapas[i].carregado && strcmp(mapas[i].apelido, apelido) == 0)
            return i + 1;
    return 0;
}

/* Largest map file read: eight layers of the reader's largest size (32 MiB each) and the
 * largest block graphics (64 MiB), with room for the chunk headers. */
static const long long MAX_ARQUIVO = 8LL * (32LL << 20) + (64LL << 20) + (1LL << 20);

/* The whole file in memory (caller frees), or null when it cannot be read. Only regular files
 * are read (a folder or a device has no size to trust, and a pipe would block the open), and
 * none larger than any map the reader accepts. */
static unsigned char* LeArquivo(const char* arquivo, size_t* tamanho)
{
    struct stat st;
    if (stat(arquivo, &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    FILE* f = fopen(arquivo, "rb");
    if (!f)
        return nullptr;
    unsigned char* buf = nullptr;
    long long n = -1;
    if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= MAX_ARQUIVO)
        n = st.st_size;
    if (n >= 0) {
        buf = static_cast<unsigned char*>(malloc(n > 0 ? size_t(n) : 1));
        if (buf && fread(buf, 1, size_t(n), f) != size_t(n)) {
            free(buf);
            buf = nullptr;
        }
    }
    fclose(f);
    *tamanho = n > 0 ? size_t(n) : 0;
    return buf;
}

/* The sprite set of the block pictures: the named picture cut into blocks, or the map's own
 * graphics registered under the map's name. 0 when neither loads. */
static unsigned CarregaBlocos(const T2D2M_Mapa* m, const char* arquivoBlocos,
                              T2D2M_Graficos* graficos)
{
    if (!T2D2_CarregaSpriteSet)
        return 0;
    if (arquivoBlocos)
        return T2D2_CarregaSpriteSet(arquivoBlocos, m->larguraBloco, m->alturaBloco);
    if (!graficos->imagem)
        return 0;
    SDL_Surface* imagem = graficos->imagem;
    graficos->imagem = nullptr;
    return t2d2_CarregaSpriteSetSuperficie(m->apelido, imagem, m->larguraBloco, m->alturaBloco);
}

bool t2d2m_EhTiled(const unsigned char* buf, size_t tamanho)
{
    size_t i = tamanho >= 3 && memcmp(buf, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    while (i < tamanho && (buf[i] == ' ' || buf[i] == '\t' || buf[i] == '\r' || buf[i] == '\n'))
        ++i;
    return i < tamanho && (buf[i] == '<' || buf[i] == '{');
}

unsigned T2D2M_CarregaMapa(const char* arquivo, const char* arquivoBlocos)
{
    if (!arquivo)
        return 0;
    /* A name that does not fit whole would be stored cut short and shared by mistake. */
    size_t tamanhoNome = strlen(arquivo);
    if (tamanhoNome >= size_t(T2D2M_TAMANHO_APELIDO))
        return 0;

    unsigned id = T2D2M_ProcuraMapa(arquivo);
    if (id != 0 && mapas[id - 1].carregado) {
        mapas[id - 1].usuarios++;
        return id;
    }
    id = 0;
    for (unsigned i = 0; i < unsigned(T2D2M_MAX_MAPAS) && id == 0; ++i)
        if (!mapas[i].carregado)
            id = i + 1;
    if (id == 0)
        return 0;
    T2D2M_Mapa* m = &mapas[id - 1];
    memcpy(m->apelido, arquivo, tamanhoNome + 1);

    size_t tamanho = 0;
    unsigned char* buf = LeArquivo(arquivo, &tamanho);
    T2D2M_Graficos graficos = {nullptr, 0};
    T2D2M_Graficos* pedido = arquivoBlocos ? nullptr : &graficos;
    /* Maps made in Tiled are text, which no FMP container starts with. */
    bool tiled = buf && t2d2m_EhTiled(buf, tamanho);
    bool lido = buf && (tiled
                            ? t2d2m_LeTiled(buf, tamanho, arquivo, m, pedido)
                            : t2d2m_LeFMP(buf, tamanho, m, pedido));
    free(buf);
    if (lido)
        m->idSpriteSet = CarregaBlocos(m, arquivoBlocos, &graficos);
    if (graficos.imagem)
        SDL_FreeSurface(graficos.imagem);
    if (!lido || m->idSpriteSet == 0) {
        Esvazia(m);
        return 0;
    }

    /* Tiled maps scroll every layer with the view, as Tiled shows them. */
    for (int& d : m->divisores)
        d = tiled ? 1 : 0;
    m->usuarios = 1;
    m->x = m->y = 0;
    m->camadaMarcas = -1;
    m->buscaAtiva = false;
    m->gravidade = m->velocidadeMaxima = 0.0;
    m->carregado = true;
    return id;
}

bool T2D2M_DimensoesMapa(unsigned id, int* largura, int* altura)
{
    T2D2M_Mapa* m = t2d2m_Entrada(id, true);
    if (!m)
        return false;
    if (largura)
        *largura = m->larguraPixels;
    if (altura)
        *altura = m->alturaPixels;
    return true;
}

void T2D2M_PosicionaMapa(unsigned id, int x, int y)
{
    if (T2D2M_Mapa* m = t2d2m_Entrada(id, true)) {
        m->x = x;
        m->y = y;
    }
}

bool T2D2M_PegaPosicaoMapa(unsigned id, int* x, int* y)
{
    T2D2M_Mapa* m = t2d2m_Entrada(id, true);
    if (!m)
        return false;
    if (x)
        *x = m->x;
    if (y)
        *y = m->y;
    return true;
}

void T2D2M_DivisorCamada(unsigned id, unsigned camada, int divisor)
{
    T2D2M_Mapa* m = t2d2m_Entrada(id, true);
    if (m && camada < unsigned(T2D2M_CAMADAS))
        m->divisores[camada] = divisor;
}

/* ---- Marker layer ------------------------------------------------------------------------ */

bool T2D2M_DefineMarcas(unsigned id, int camada, int codigoBase)
{
    T2D2M_Mapa* m = t2d2m_Entrada(id, false);
    if (!m || camada < -1 || camada >= T2D2M_CAMADAS)
        return false;
    m->camadaMarcas = camada;
    m->codigoBase = codigoBase;
    m->buscaAtiva = false;
    return true;
}

int T2D2M_PegaCamadaMarcas(unsigned id)
{
    T2D2M_Mapa* m = t2d2m_Entrada(id, false);
    return m ? m->camadaMarcas : -1;
}

/* The marker layer of a loaded map, or null when the handle, the choice or the layer fails. */
static Sint16* CamadaMarcas(unsigned id, T2D2M_Mapa** mapa)
{
    T2D2M_Mapa* m = t2d2m_Entrada(id, true);
    if (!m || m->camadaMarcas < 0)
        return nullptr;
    *mapa = m;
    return t2d2m_Camada(m, unsigned(m->camadaMarcas));
}

/* Scans the marker layer from cell inicio for codigo; the hit's index, or -1. */
static long ProcuraDesde(const T2D2M_Mapa* m, const Sint16* c, long inicio, int codigo)
{
    long total = long(m->largura) * m->altura;
    const Sint16 valor = t2d2m_ValorMarca(m, codigo);
    for (long i = inicio < 0 ? 0 : inicio; i < total; ++i)
        if (c[i] == valor)
            return i;
    return -1;
}

static void CentroDaCelula(const T2D2M_Mapa* m, long i, int* x, int* y)
{
    if (x)
        *x = int(i % m->largura) * m->larguraBloco + m->larguraBloco / 2;
    if (y)
        *y = int(i / m->largura) * m->alturaBloco + m->alturaBloco / 2;
}

bool T2D2M_ProcuraMarca(unsigned id, int codigo, int* x, int* y)
{
    T2D2M_Mapa* m = nullptr;
    Sint16* c = CamadaMarcas(id, &m);
    if (!c)
        return false;
    long i = ProcuraDesde(m, c, 0, codigo);
    if (i < 0)
        return false;
    CentroDaCelula(m, i, x, y);
    m->buscaAtiva = true;
    m->codigoBusca = codigo;
    m->indiceBusca = int(i);
    return true;
}

bool T2D2M_ProcuraProximaMarca(unsigned id, int* x, int* y)
{
    T2D2M_Mapa* m = nullptr;
    Sint16* c = CamadaMarcas(id, &m);
    if (!c || !m->buscaAtiva)
        return false;
    long i = ProcuraDesde(m, c, long(m->indiceBusca) + 1, m->codigoBusca);
    if (i < 0) {
        m->buscaAtiva = false;
        return false;
    }
    CentroDaCelula(m, i, x, y);
    m->indiceBusca = int(i);
    return true;
}

bool T2D2M_ColidiuMarca(unsigned id, int x, int y, int largura, int altura, int codigo)
{
    T2D2M_Mapa* m = nullptr;
    Sint16* c = CamadaMarcas(id, &m);
    if (!c)
        return false;
    const Sint16 valor = t2d2m_ValorMarca(m, codigo);
    const long long lb = m->larguraBloco, ab = m->alturaBloco;
    const long long c0 = t2d2m_BlocoDoPixel(x, lb);
    const long long c1 = t2d2m_BlocoDoPixel(static_cast<long long>(x) + largura - 1, lb);
    const long long r0 = t2d2m_BlocoDoPixel(y, ab);
    const long long r1 = t2d2m_BlocoDoPixel(static_cast<long long>(y) + altura - 1, ab);
    for (long long r = r0 < 0 ? 0 : r0; r <= r1 && r < m->altura; ++r)
        for (long long col = c0 < 0 ? 0 : c0; col <= c1 && col < m->largura; ++col)
            if (c[r * m->largura + col] == valor)
                return true;
    return false;
}

void T2D2M_AlteraBloco(unsigned id, unsigned camada, int coluna, int linha, unsigned codigo)
{
    T2D2M_Mapa* m = t2d2m_Entrada(id, true);
    Sint16* c = m ? t2d2m_Camada(m, camada) : nullptr;
    if (!c || coluna < 0 || coluna >= m->largura || linha < 0 || linha >= m->altura)
        return;
    c[long(linha) * m->largura + coluna] = Sint16(Uint16(codigo + unsigned(m->codigoBase)));
}

/* ---- Gravity ------------------------------------------------------------------------------ */

bool T2D2M_DefineGravidade(unsigned id, double gravidade, double velocidadeMaxima)
{
    T2D2M_Mapa* m = t2d2m_Entrada(id, true);
    if (!m)
        return false;
    m->gravidade = gravidade;
    m->velocidadeMaxima = velocidadeMaxima;
    return true;
}

bool T2D2M_CalculaQueda(unsigned id, int quadros, double* deslocamento)
{
    T2D2M_Mapa* m = nullptr;
    if (!CamadaMarcas(id, &m) || m->gravidade == 0.0)
        return false;
    double t = quadros / 60.0;
    double d = m->gravidade * t * t;
    double teto = m->velocidadeMaxima / 60.0;
    if (deslocamento)
        *deslocamento = d > teto ? teto : d;
    return true;
}
