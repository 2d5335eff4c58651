// libFuzzer target of the library's public API used in hostile orders: the input is a program
// of steps (loads of good and broken files, removals, draws with live, stale and made-up
// handles, clip areas, fonts, collisions, maps, markers, moves, actors and their events, sounds,
// restarts of the library in between). After every step the tables are checked against each
// other and against what the steps were handed: user counts, names and free entries. Built for
// both variants: with T2D2_MACOS_BUILD the maps and actors take part too. Runs on the software
// back-end with SDL's dummy video and audio drivers, so no display is needed.
#include "t2d2/t2d2_internal.h"
#include "t2d2/torvex2d2.h"
#include "ta2/torvexaudio2.h"
#include "ta2/torvexaudio2_internal.h"
#ifdef T2D2_MACOS_BUILD
#include "mapa_apoio.h"
#include "t2d2/maps/mapa_internal.h"
#include "t2d2/t2d2_ator.h"
#include "t2d2/t2d2_primitivas.h"
#endif

#include <SDL/SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The input, read a byte or a number at a time; zeros once it is used up.
struct Leitor {
    const uint8_t* d;
    size_t n, p = 0;
    bool Fim() const { return p >= n; }
    uint8_t B() { return p < n ? d[p++] : 0; }
    int I(int lo, int hi) { return lo + int((unsigned(B()) | unsigned(B()) << 8) % unsigned(hi - lo + 1)); }
    // Mostly small numbers, sometimes near the edges of what the library takes.
    int Coord()
    {
        switch (B() % 8) {
        case 0: return -I(0, 5000);
        case 1: return I(-100000, 100000);
        default: return I(-300, 600);
        }
    }
};

std::string pasta;
std::vector<std::string> figuras;  // pictures: good ones, broken ones, absent ones
std::vector<std::string> sons;
std::vector<std::string> arqFontes;
std::vector<std::string> mapasArq;

void Grava(const std::string& nome, const std::string& bytes)
{
    FILE* f = fopen(nome.c_str(), "wb");
    if (f) {
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
}

std::string Le(const std::string& nome)
{
    std::string r;
    if (FILE* f = fopen(nome.c_str(), "rb")) {
        char buf[4096];
        size_t k;
        while ((k = fread(buf, 1, sizeof buf, f)) > 0)
            r.append(buf, k);
        fclose(f);
    }
    return r;
}

// A picture of w x h with a pattern of opaque and transparent pixels, as a BMP file.
void Figura(const std::string& nome, int w, int h)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x000000FF, 0x0000FF00,
                                          0x00FF0000, 0xFF000000);
    if (!s)
        return;
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
                ((x / 3 + y / 5) % 3) ? 0xFF204080u + Uint32(x * 7 + y) : 0u;
    SDL_UnlockSurface(s);
    SDL_SaveBMP(s, nome.c_str());
    SDL_FreeSurface(s);
}

std::string Wav(int amostras)
{
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string dados(size_t(amostras) * 4, '\0');
    for (size_t i = 0; i < dados.size(); ++i)
        dados[i] = char(i * 37);
    return "RIFF" + u32(uint32_t(36 + dados.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(2) +
           u32(44100) + u32(44100 * 4) + u16(4) + u16(16) + "data" + u32(uint32_t(dados.size())) +
           dados;
}

// The files the steps load, written once into a folder of their own.
void Prepara()
{
    char modelo[] = "/tmp/fuzz_api_XXXXXX";
    if (!mkdtemp(modelo))
        abort();
    pasta = modelo;
    const int tamanhos[][2] = {{32, 32}, {64, 16}, {1, 1}, {48, 30}, {128, 128}, {7, 300}};
    for (auto& t : tamanhos) {
        std::string n = pasta + "/f" + std::to_string(t[0]) + "x" + std::to_string(t[1]) + ".png";
        Figura(n, t[0], t[1]);
        figuras.push_back(n);
    }
    std::string boa = Le(figuras[0]);
    Grava(pasta + "/vazia.png", "");
    Grava(pasta + "/metade.png", boa.substr(0, boa.size() / 2));
    std::string lixo(boa.size(), '\0');
    for (size_t i = 0; i < lixo.size(); ++i)
        lixo[i] = char(i * 131 + 7);
    Grava(pasta + "/lixo.png", lixo);
    figuras.push_back(pasta + "/vazia.png");
    figuras.push_back(pasta + "/metade.png");
    figuras.push_back(pasta + "/lixo.png");
    figuras.push_back(pasta + "/nao_existe.png");
    figuras.push_back("./" + figuras[0].substr(1));  // the same file under another spelling
    arqFontes = {figuras[4], figuras[0], pasta + "/vazia.png", pasta + "/nao_existe.png"};

    std::string wav = Wav(2000);
    Grava(pasta + "/som.wav", wav);
    Grava(pasta + "/curto.wav", wav.substr(0, 30));
    sons = {pasta + "/som.wav", pasta + "/curto.wav", pasta + "/vazia.png", pasta + "/lixo.png",
            pasta + "/nao_existe.wav", figuras[0]};

#ifdef T2D2_MACOS_BUILD
    // Maps of 16 x 16 blocks: one with markers and walls, one tall and thin, broken copies.
    t2d2test::MapaTeste m;
    m.largura = 12;
    m.altura = 9;
    std::vector<int16_t> corpo(size_t(m.largura * m.altura)), marcas(corpo.size());
    for (size_t i = 0; i < corpo.size(); ++i) {
        corpo[i] = int16_t(i % 5 == 0 ? 1 + i % 7 : 0);
        marcas[i] = int16_t(i % 11 == 3 ? 20 + i % 3 : (i % 13 == 0 ? -1 : 0));
    }
    m.camadas[0] = corpo;
    m.camadas[1] = marcas;
    m.animacoes.push_back({-1, 2, 0, 0, 0, 0, 2});
    m.quadros = {1, 2, 3};
    t2d2test::Bytes b = t2d2test::EscreveFMP(m);
    std::string fmp(b.begin(), b.end());
    Grava(pasta + "/m1.fmp", fmp);
    t2d2test::MapaTeste fino;
    fino.largura = 1;
    fino.altura = 40;
    fino.larguraBloco = 8;
    fino.alturaBloco = 4;
    fino.le = false;
    fino.camadas[0] = std::vector<int16_t>(40, 2);
    b = t2d2test::EscreveFMP(fino);
    Grava(pasta + "/m2.fmp", std::string(b.begin(), b.end()));
    Grava(pasta + "/m3.fmp", fmp.substr(0, fmp.size() / 2));
    std::string torto = fmp;
    for (size_t i = 8; i < torto.size(); i += 5)
        torto[i] = char(torto[i] ^ 0x5A);
    Grava(pasta + "/m4.fmp", torto);
    mapasArq = {pasta + "/m1.fmp", pasta + "/m2.fmp", pasta + "/m3.fmp", pasta + "/m4.fmp",
                pasta + "/vazia.png", pasta + "/nao_existe.fmp"};
#endif
}

// Time passes only when the library would sleep.
Uint32 agora = 0;
Uint32 Agora() { return agora; }
void Dorme(Uint32 ms) { agora += ms; }

// What the steps were handed and not yet given back.
std::map<unsigned, int> meusSprites, minhasFontes, meusEfeitos, minhasMusicas;
#ifdef T2D2_MACOS_BUILD
std::map<unsigned, int> meusMapas;
std::vector<T2D2A_Ator*> atores;
#endif
bool iniciada = false, audio = false, reinicio = false;
long execucoes = 0, reinicioAudio = 0, ultimoReinicio = 0;

[[noreturn]] void Falha(const char* o_que, unsigned i)
{
    fprintf(stderr, "table inconsistency: %s (entry %u)\n", o_que, i);
    abort();
}

// The tables against each other and against what the steps hold.
void Confere()
{
    for (unsigned i = 0; i < T2D2_MAX_SPRITESETS; ++i) {
        const T2D2_SpriteSet& s = sprites[i];
        bool usado = s.usuarios > 0;
        if (usado != (s.apelido[0] != 0) || usado != (s.imagem != nullptr))
            Falha("sprite set: users, name and picture disagree", i + 1);
        if (usado && T2D2_ProcuraSpriteSet(s.apelido) != i + 1)
            Falha("sprite set: its name finds another entry", i + 1);
        if (usado && s.matrizX > 0 && s.matrizY > 0 && !s.bmask)
            Falha("sprite set: frames without masks", i + 1);
        auto m = meusSprites.find(i + 1);
        if (m != meusSprites.end() && int(s.usuarios) < m->second)
            Falha("sprite set: fewer users than loads not removed", i + 1);
    }
    for (unsigned i = 0; i < T2D2_MAX_FONTES; ++i) {
        const T2D2_Fonte& f = ::fontes[i];
        bool usado = f.usuarios > 0;
        if (usado != (f.apelido[0] != 0))
            Falha("font: users and name disagree", i + 1);
        if (usado && (f.idSpriteSet == 0 || f.idSpriteSet > T2D2_MAX_SPRITESETS ||
                      sprites[f.idSpriteSet - 1].usuarios == 0))
            Falha("font: its picture is not loaded", i + 1);
        auto m = minhasFontes.find(i + 1);
        if (m != minhasFontes.end() && f.usuarios < m->second)
            Falha("font: fewer users than loads not removed", i + 1);
    }
    for (unsigned i = 0; i < TA2_MAX_EFEITOS; ++i) {
        const TA2_Efeito& e = efeitos[i];
        bool usado = e.efeito != nullptr;
        if (usado != (e.usuarios > 0) || usado != (e.apelido[0] != 0))
            Falha("effect: sample, users and name disagree", i + 1);
        auto m = meusEfeitos.find(i + 1);
        if (m != meusEfeitos.end() && e.usuarios < m->second)
            Falha("effect: fewer users than loads not removed", i + 1);
    }
    for (unsigned i = 0; i < TA2_MAX_MUSICAS; ++i) {
        const TA2_Musica& e = musicas[i];
        bool usado = e.musica != nullptr;
        if (usado != (e.usuarios > 0) || usado != (e.apelido[0] != 0))
            Falha("music: piece, users and name disagree", i + 1);
        auto m = minhasMusicas.find(i + 1);
        if (m != minhasMusicas.end() && e.usuarios < m->second)
            Falha("music: fewer users than loads not removed", i + 1);
    }
#ifdef T2D2_MACOS_BUILD
    for (unsigned i = 0; i < T2D2M_MAX_MAPAS; ++i) {
        const T2D2M_Mapa& m = mapas[i];
        if (m.carregado != (m.usuarios > 0) || m.carregado != (m.apelido[0] != 0))
            Falha("map: loaded, users and name disagree", i + 1);
        if (m.carregado && T2D2M_ProcuraMapa(m.apelido) != i + 1)
            Falha("map: its name finds another entry", i + 1);
        if (m.carregado && m.idSpriteSet &&
            (m.idSpriteSet > T2D2_MAX_SPRITESETS || sprites[m.idSpriteSet - 1].usuarios == 0))
            Falha("map: its block pictures are not loaded", i + 1);
        auto k = meusMapas.find(i + 1);
        if (k != meusMapas.end() && m.usuarios < k->second)
            Falha("map: fewer users than loads not removed", i + 1);
    }
    for (int t = 0; t < T2D2A_MAX_TIPOS; ++t) {
        const T2D2A_Tipo* tipo = T2D2A_PegaTipo(t);
        if (!tipo || !tipo->idSpriteSet)
            continue;
        if (tipo->idSpriteSet > T2D2_MAX_SPRITESETS || sprites[tipo->idSpriteSet - 1].usuarios == 0)
            Falha("actor type: its sprite set is not loaded", unsigned(t));
        for (int k = 0; k < tipo->numSons && k < T2D2A_MAX_SONS; ++k)
            if (tipo->sons[k] && (tipo->sons[k] > TA2_MAX_EFEITOS || !efeitos[tipo->sons[k] - 1].efeito))
                Falha("actor type: a sound is not loaded", unsigned(t));
    }
#endif
}

// A handle: one the steps hold, one they gave back, or any number.
unsigned Handle(Leitor& l, const std::map<unsigned, int>& meus, unsigned maximo)
{
    switch (l.B() % 4) {
    case 0:
    case 1:
        if (!meus.empty()) {
            auto it = meus.begin();
            std::advance(it, l.B() % meus.size());
            return it->first;
        }
        return 1;
    case 2: return unsigned(l.I(0, int(maximo) + 1));
    default: return unsigned(l.I(0, 65535)) * 65537u;
    }
}

void Solta(std::map<unsigned, int>& meus, unsigned id)
{
    auto it = meus.find(id);
    if (it != meus.end() && --it->second == 0)
        meus.erase(it);
}

void Inicia()
{
    iniciada = T2D2_Inicia(320, 240, T2D2_JANELA, T2D2_DESENHO_PADRAO, "fuzz");
#ifdef T2D2_MACOS_BUILD
    if (iniciada) {
        T2D2M_Inicia();
        T2D2A_Inicia();
        T2D2P_Inicia();
    }
#endif
}

// Shutdown forgets every sprite set and font; the map and actor modules are stopped first,
// or (modulos false) left running, as a careless program leaves them.
void Encerra(bool modulos = true)
{
#ifdef T2D2_MACOS_BUILD
    if (modulos) {
        for (T2D2A_Ator* a : atores)
            delete a;
        atores.clear();
        T2D2A_Encerra();
        T2D2M_Encerra();
        meusMapas.clear();
    }
#else
    (void)modulos;
#endif
    T2D2_Encerra();
    iniciada = false;
    meusSprites.clear();
    minhasFontes.clear();
}

void Passo(Leitor& l)
{
    int passo = l.B() % 24;
    // The drawing entry points are bound by a start: a program calls them only in between.
    if (!iniciada && passo != 0 && passo != 10 && passo != 11)
        passo = 10;
    switch (passo) {
    case 0:  // restart, sometimes with the audio part too
        // A restart costs tens of milliseconds (SDL's video comes down and up): one run in 64
        // restarts, once (and the first run, so that a run replayed alone does the same).
        if (reinicio || (execucoes != 1 && execucoes - ultimoReinicio < 64))
            break;
        reinicio = true;
        ultimoReinicio = execucoes;
        if (iniciada)
            Encerra(l.B() % 3 != 0);
        // Closing the mixer waits for its thread, a good part of a second's tenth: the audio
        // part restarts in one run of 256 at most (and in the first, so that a run replayed
        // alone does what it did in the campaign).
        if (l.B() % 4 == 0 && (execucoes == 1 || execucoes - reinicioAudio >= 256)) {
            reinicioAudio = execucoes;
            TA2_Encerra();
            meusEfeitos.clear();
            minhasMusicas.clear();
            audio = TA2_Inicia();
        }
        Inicia();
        break;
    case 1:
    case 2: {
        const std::string& f = figuras[l.B() % figuras.size()];
        int w = l.B() % 4 == 0 ? 0 : l.I(-2, 70), h = l.B() % 4 == 0 ? 0 : l.I(-2, 70);
        if (unsigned id = T2D2_CarregaSpriteSet(f.c_str(), w, h))
            ++meusSprites[id];
        break;
    }
    case 3: {
        unsigned id = Handle(l, meusSprites, T2D2_MAX_SPRITESETS);
        // A set that a map, a font or an actor type took is theirs: removing it is the
        // program's error, which the library cannot tell from a rightful removal.
        if (id >= 1 && id <= T2D2_MAX_SPRITESETS && sprites[id - 1].usuarios > 0 &&
            !meusSprites.count(id))
            break;
        T2D2_RemoveSpriteSet(id);
        Solta(meusSprites, id);
        break;
    }
    case 4:
    case 5: {
        unsigned id = Handle(l, meusSprites, T2D2_MAX_SPRITESETS);
        unsigned q = unsigned(l.I(0, 40));
        int x = l.Coord(), y = l.Coord();
        switch (l.B() % 4) {
        case 0: T2D2_DesenhaSprite(id, q, x, y); break;
        case 1: {
            int xs[4] = {x, l.Coord(), l.Coord(), l.Coord()}, ys[4] = {y, l.Coord(), l.Coord(), l.Coord()};
            T2D2_DesenhaSpriteEfeito(id, q, xs, ys, l.B(), l.B(), l.B(), l.B());
            break;
        }
#ifdef T2D2_MACOS_BUILD
        case 2: T2D2_DesenhaSpriteCentro(id, q, x, y, l.I(-5, 400), l.I(-5, 400)); break;
        default:
            T2D2_DesenhaSpriteCentroEfeito(id, q, x, y, l.I(-5, 400), l.I(-5, 400), l.B(), l.B(),
                                           l.B(), l.B());
            break;
#else
        default: T2D2_DesenhaSprite(id, q, x, y); break;
#endif
        }
        break;
    }
    case 6:
        if (l.B() % 3)
            T2D2_LimitaAreaDesenho(l.Coord(), l.Coord(), l.Coord(), l.Coord());
        else
            T2D2_LiberaAreaDesenho();
        break;
    case 7: {
        int op = l.B() % 4;
        if (op == 0) {
            const std::string& f = arqFontes[l.B() % arqFontes.size()];
            if (unsigned id = T2D2_CarregaFonte(f.c_str(), l.I(-1, 40)))
                ++minhasFontes[id];
        } else if (op == 1) {
            unsigned id = Handle(l, minhasFontes, T2D2_MAX_FONTES);
            T2D2_RemoveFonte(id);
            Solta(minhasFontes, id);
        } else {
            unsigned id = Handle(l, minhasFontes, T2D2_MAX_FONTES);
            char texto[24];
            size_t n = l.B() % sizeof texto;
            for (size_t i = 0; i < n; ++i)
                texto[i] = char(l.B() | 1);
            texto[n] = 0;
            int w = 0, h = 0;
            if (op == 2)
                T2D2_DesenhaTexto(id, l.Coord(), l.Coord(), texto, unsigned(l.I(0, 3)));
            else
                {
                T2D2_DimensoesTexto(id, texto, &w, &h);
#ifdef T2D2_MACOS_BUILD
                T2D2_AlturaFonte(id, &h);
#endif
            }
        }
        break;
    }
    case 8: {
        unsigned a = Handle(l, meusSprites, T2D2_MAX_SPRITESETS);
        unsigned b = Handle(l, meusSprites, T2D2_MAX_SPRITESETS);
        T2D2_ColidiuSprites(a, unsigned(l.I(0, 20)), l.Coord(), l.Coord(), b, unsigned(l.I(0, 20)),
                            l.Coord(), l.Coord());
        break;
    }
    case 9:
        T2D2_LimpaTela();
        T2D2_Sincroniza(Uint8(l.B()));
        break;
    case 10: {
        int op = l.B() % 3;
        if (op == 0) {
            const std::string& f = sons[l.B() % sons.size()];
            if (unsigned id = TA2_CarregaEfeito(f.c_str()))
                ++meusEfeitos[id];
        } else if (op == 1) {
            unsigned id = Handle(l, meusEfeitos, TA2_MAX_EFEITOS);
            if (id >= 1 && id <= TA2_MAX_EFEITOS && efeitos[id - 1].usuarios > 0 &&
                !meusEfeitos.count(id))
                break;  // an actor type's sound, as above
            TA2_RemoveEfeito(id);
            Solta(meusEfeitos, id);
        } else {
            unsigned id = Handle(l, meusEfeitos, TA2_MAX_EFEITOS);
#ifdef T2D2_MACOS_BUILD
            int canal = TA2_TocaEfeitoVezes(id, l.I(-300, 300), l.I(-2, 3));
            if (l.B() % 2)
                TA2_FadeEfeito(canal, l.I(0, 50));
#else
            TA2_TocaEfeito(id, l.I(-300, 300));
#endif
        }
        break;
    }
    case 11: {
        int op = l.B() % 3;
        if (op == 0) {
            const std::string& f = sons[l.B() % sons.size()];
            if (unsigned id = TA2_CarregaMusica(f.c_str()))
                ++minhasMusicas[id];
        } else if (op == 1) {
            unsigned id = Handle(l, minhasMusicas, TA2_MAX_MUSICAS);
            TA2_RemoveMusica(id);
            Solta(minhasMusicas, id);
        } else {
            TA2_TocaMusica(Handle(l, minhasMusicas, TA2_MAX_MUSICAS), l.I(-2, 3));
            TA2_AjustaVolume(unsigned(l.I(0, 200)), unsigned(l.I(0, 200)));
        }
        break;
    }
#ifdef T2D2_MACOS_BUILD
    case 12:
    case 13: {
        const std::string& f = mapasArq[l.B() % mapasArq.size()];
        int blocos = l.B() % 3;
        const char* arqBlocos = blocos == 0 ? nullptr : figuras[l.B() % figuras.size()].c_str();
        if (unsigned id = T2D2M_CarregaMapa(f.c_str(), arqBlocos))
            ++meusMapas[id];
        break;
    }
    case 14: {
        unsigned id = Handle(l, meusMapas, T2D2M_MAX_MAPAS);
        T2D2M_RemoveMapa(id);
        Solta(meusMapas, id);
        break;
    }
    case 15: {
        unsigned id = Handle(l, meusMapas, T2D2M_MAX_MAPAS);
        int camada = l.I(-1, 8);
        switch (l.B() % 6) {
        case 0: T2D2M_DefineMarcas(id, camada, l.I(-40, 40)); break;
        case 1: {
            int x = 0, y = 0;
            if (T2D2M_ProcuraMarca(id, l.I(-3, 30), &x, &y))
                for (int i = 0; i < 8 && T2D2M_ProcuraProximaMarca(id, &x, &y); ++i) {
                }
            break;
        }
        case 2: T2D2M_ColidiuMarca(id, l.Coord(), l.Coord(), l.I(-5, 100), l.I(-5, 100), l.I(-3, 30)); break;
        case 3: T2D2M_AlteraBloco(id, unsigned(camada), l.I(-2, 14), l.I(-2, 42), unsigned(l.I(0, 40))); break;
        case 4:
            T2D2M_PosicionaMapa(id, l.Coord(), l.Coord());
            T2D2M_DivisorCamada(id, unsigned(camada), l.I(-1, 4));
            T2D2M_DesenhaCamada(id, unsigned(camada), l.Coord(), l.Coord(), l.I(-5, 330), l.I(-5, 250));
            T2D2M_AnimaMapa(id);
            break;
        default: {
            T2D2M_DefineGravidade(id, l.I(-100, 2000), l.I(-10, 1000));
            double d = 0;
            T2D2M_CalculaQueda(id, l.I(-5, 200), &d);
            break;
        }
        }
        break;
    }
    case 16: {
        unsigned id = Handle(l, meusMapas, T2D2M_MAX_MAPAS);
        int dx = l.Coord(), dy = l.Coord();
        T2D2M_MoveNoMapa(id, l.Coord(), l.Coord(), l.I(-2, 60), l.I(-2, 60), &dx, &dy, l.I(0, 1));
        break;
    }
    case 17: {
        // An actor type: its picture, a box, animations and sounds of the pool.
        int tipo = l.I(-2, 130);
        if (l.B() % 4 == 0) {
            T2D2A_RemoveAtor(tipo);
            break;
        }
        T2D2A_Animacao anims[3] = {};
        int n = l.I(0, 3);
        for (int i = 0; i < n; ++i) {
            anims[i].quantidade = unsigned(l.I(0, 33));
            anims[i].tempo = l.I(-1, 5);
            for (int k = 0; k < T2D2A_MAX_QUADROS; ++k)
                anims[i].quadros[k] = l.I(-1, 12);
        }
        const char* nomesSons[3] = {sons[l.B() % sons.size()].c_str(), sons[l.B() % sons.size()].c_str(),
                                    sons[l.B() % sons.size()].c_str()};
        T2D2A_CarregaAtor(tipo, figuras[l.B() % figuras.size()].c_str(), l.I(-1, 40), l.I(-1, 40),
                          l.I(-5, 40), l.I(-5, 40), l.I(-5, 40), l.I(-5, 40), n ? anims : nullptr,
                          l.B() % 2 != 0, nomesSons, l.I(0, 3), nullptr, n);
        break;
    }
    case 18: {
        if (atores.size() < 64) {
            if (T2D2A_Ator* a = T2D2A_CriaAtor(l.I(-2, 130), l.Coord(), l.Coord(), l.I(-400, 400))) {
                a->estado = l.I(0, 5);
                a->colideMapa = l.B() % 2;
                a->usaGravidade = l.B() % 2;
                atores.push_back(a);
            }
        }
        break;
    }
    case 19:
    case 20: {
        if (atores.empty())
            break;
        T2D2A_Ator* a = atores[l.B() % atores.size()];
        unsigned mapa = Handle(l, meusMapas, T2D2M_MAX_MAPAS);
        switch (l.B() % 10) {
        case 0: T2D2A_AtualizaAtor(a, mapa, l.I(-5, 330), l.I(-5, 250)); break;
        case 1: T2D2A_DesenhaAtor(a, mapa, l.Coord(), l.Coord()); break;
        case 2: T2D2A_ColidiuAtores(a, atores[l.B() % atores.size()]); break;
        case 3: T2D2A_ColidiuMarca(a, mapa, l.I(-3, 30)); break;
        case 4: T2D2A_CentraMapa(a, mapa, l.I(-5, 330), l.I(-5, 250)); break;
        case 5: T2D2A_MudaEstado(a, l.I(-3, 8)); T2D2A_MudaAnimacao(a, l.I(-3, 70)); break;
        case 6: T2D2A_Pula(a, l.I(-500, 500)); T2D2A_ChamaFuncao(a, l.I(-3, 3)); break;
        case 7: T2D2A_TocaSomTela(a, unsigned(l.I(0, 45)), mapa); T2D2A_TocaSom(a, unsigned(l.I(0, 45)), l.I(-200, 200)); break;
        case 8: {
            T2D2A_Evento e{l.I(-3, 40), l.I(-5, 5), l.Coord(), l.Coord(), l.I(-5, 5)};
            if (l.B() % 2)
                T2D2A_EnviaEvento(a, &e);
            else
                T2D2A_EnviaEventoGlobal(&e);
            T2D2A_Evento r;
            while (l.B() % 2 && T2D2A_RecebeEvento(a, &r)) {
            }
            if (l.B() % 4 == 0)
                T2D2A_LimpaEventos(a);
            T2D2A_RecebeEventoGlobal(&r);
            break;
        }
        default: {
            size_t k = l.B() % atores.size();
            delete atores[k];
            atores.erase(atores.begin() + long(k));
            break;
        }
        }
        break;
    }
    case 21: {
        int x = l.Coord(), y = l.Coord();
        switch (l.B() % 4) {
        case 0: T2D2P_Linha(x, y, l.Coord(), l.Coord(), 1, 2, 3); break;
        case 1: T2D2P_RetanguloPreenchidoAlfa(x, y, l.Coord(), l.Coord(), 1, 2, 3, l.B()); break;
        case 2: T2D2P_Circulo(x, y, l.I(-5, 400), 1, 2, 3); break;
        default: T2D2P_ElipsePreenchida(x, y, l.I(-5, 400), l.I(-5, 400), 1, 2, 3); break;
        }
        break;
    }
#endif
    default: {
        // Searches by name and the screen's size.
        const std::string& f = figuras[l.B() % figuras.size()];
        T2D2_ProcuraSpriteSet(f.c_str());
        TA2_ProcuraEfeito(sons[l.B() % sons.size()].c_str());
#ifdef T2D2_MACOS_BUILD
        int w, h;
        T2D2_DimensoesTela(&w, &h);
        T2D2_DimensoesSprite(Handle(l, meusSprites, T2D2_MAX_SPRITESETS), &w, &h);
#endif
        break;
    }
    }
}

// Everything the steps left is given back through the public removals, so that every run starts
// from empty tables without the cost of a restart; then the tables must be empty.
void Esvazia()
{
#ifdef T2D2_MACOS_BUILD
    for (T2D2A_Ator* a : atores)
        delete a;
    atores.clear();
    for (int t = 0; t < T2D2A_MAX_TIPOS; ++t)
        T2D2A_RemoveAtor(t);
    for (unsigned id = 1; id <= T2D2M_MAX_MAPAS; ++id)
        while (mapas[id - 1].usuarios > 0)
            T2D2M_RemoveMapa(id);
    meusMapas.clear();
#endif
    for (unsigned id = 1; id <= T2D2_MAX_FONTES; ++id)
        while (::fontes[id - 1].usuarios > 0)
            T2D2_RemoveFonte(id);
    for (unsigned id = 1; id <= T2D2_MAX_SPRITESETS; ++id)
        while (sprites[id - 1].usuarios > 0)
            T2D2_RemoveSpriteSet(id);
    for (unsigned id = 1; id <= TA2_MAX_EFEITOS; ++id)
        while (efeitos[id - 1].usuarios > 0)
            TA2_RemoveEfeito(id);
    for (unsigned id = 1; id <= TA2_MAX_MUSICAS; ++id)
        while (musicas[id - 1].usuarios > 0)
            TA2_RemoveMusica(id);
    meusSprites.clear();
    minhasFontes.clear();
    meusEfeitos.clear();
    minhasMusicas.clear();
    Confere();
    for (unsigned i = 0; i < T2D2_MAX_SPRITESETS; ++i)
        if (sprites[i].usuarios || sprites[i].imagem)
            Falha("sprite set: left after every removal", i + 1);
    for (const TA2_Efeito& e : efeitos)
        if (e.efeito)
            Falha("effect: left after every removal", unsigned(&e - efeitos) + 1);
}

long passos = 0;

void Conta()
{
    fprintf(stderr, "fuzz_api: %ld API steps in %ld runs\n", passos, execucoes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    Leitor l{dados, tamanho};
    // The library stays started from run to run: a start and a shutdown cost more than a whole
    // run's steps. A run restarts it once at most.
    if (!TA2_inicializado)
        audio = TA2_Inicia();
    if (!iniciada)
        Inicia();
    reinicio = false;
    ++execucoes;
    for (int n = 0; !l.Fim() && n < 200; ++n, ++passos) {
        Passo(l);
        Confere();
    }
    Esvazia();
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The library's messages would drown libFuzzer's own.
    if (!getenv("FUZZ_API_LOG") && !freopen("/dev/null", "w", stdout))
        return 0;
    Prepara();
    t2d2_relogio = {&Agora, &Dorme};
    atexit(Conta);
    return 0;
}
