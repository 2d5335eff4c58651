/*
 * Torvex Audio 2 -- the browser's platform layer for the mixer, C side.
 *
 * The library calls SDL_mixer as natively; the browser build routes the calls its emulation
 * lacks, throws on or gets wrong to these functions (t2d2/plataforma_web_internal.h), which
 * fill them with the JavaScript side (web/plataforma_web.js). Sounds are handed to the emulation
 * from memory, the only way it decodes them through Web Audio, where pan and fades live.
 */
#include "platform/web/plataforma_web_internal.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" {
void t2d2web_InstalaAudio();
int t2d2web_TocaCanal(int canal, Mix_Chunk* amostra, int vezes);
int t2d2web_PanCanal(int canal, int esquerda, int direita);
int t2d2web_EsvaiCanal(int canal, int ms);
int t2d2web_TocaMusica(Mix_Music* musica, int vezes);
int t2d2web_EsvaiMusica(int ms);
int t2d2web_VolumeAmostra(Mix_Chunk* amostra, int volume);
int t2d2web_Canais();
void t2d2web_Silencia();
}

namespace {

/* What the mixer was opened with, which the emulation does not report. */
struct Formato {
    bool aberto = false;
    int frequencia = 0;
    Uint16 formato = 0;
    int canais = 0;
} formatoAberto;

/* Reads the rest of a stream into memory; false when it cannot be read whole. */
bool LeTudo(SDL_RWops* rw, std::vector<Uint8>* dados)
{
    long inicio = SDL_RWtell(rw);
    long fim = SDL_RWseek(rw, 0, RW_SEEK_END);
    if (inicio < 0 || fim < inicio || SDL_RWseek(rw, inicio, RW_SEEK_SET) != inicio)
        return false;
    dados->resize(size_t(fim - inicio));
    return dados->empty() || SDL_RWread(rw, dados->data(), dados->size(), 1) == 1;
}

/* Hands a sound in memory to the emulation, which copies it for its decoder. */
Mix_Chunk* CarregaDaMemoria(std::vector<Uint8>& dados)
{
    if (dados.empty() || dados.size() > size_t(INT_MAX)) {
        SDL_SetError("Empty or oversized sound file");
        return nullptr;
    }
    SDL_RWops* memoria = SDL_RWFromConstMem(dados.data(), int(dados.size()));
    return Mix_LoadWAV_RW(memoria, 1);
}

}  // namespace

extern "C" void t2d2web_Cede(void);

extern "C" int t2d2web_Mix_OpenAudio(int frequencia, Uint16 formato, int canais, int amostras)
{
    /* Making the browser's audio context takes a while: the page gets a turn first, so that it
     * and the video start before it do not make one long task. */
    t2d2web_Cede();
    if (Mix_OpenAudio(frequencia, formato, canais, amostras) < 0)
        return -1;
    t2d2web_InstalaAudio();
    formatoAberto = {true, frequencia, formato, canais};
    return 0;
}

extern "C" void t2d2web_Mix_CloseAudio()
{
    t2d2web_Silencia();
    Mix_CloseAudio();
    formatoAberto = Formato();
}

extern "C" int t2d2web_Mix_QuerySpec(int* frequencia, Uint16* formato, int* canais)
{
    if (!formatoAberto.aberto)
        return 0;
    if (frequencia)
        *frequencia = formatoAberto.frequencia;
    if (formato)
        *formato = formatoAberto.formato;
    if (canais)
        *canais = formatoAberto.canais;
    return 1;
}

extern "C" int t2d2web_Mix_AllocateChannels(int canais)
{
    return canais < 0 ? t2d2web_Canais() : Mix_AllocateChannels(canais);
}

extern "C" Mix_Chunk* t2d2web_Mix_LoadWAV_RW(SDL_RWops* rw, int libera)
{
    if (!rw) {
        SDL_SetError("No stream to load a sound from");
        return nullptr;
    }
    std::vector<Uint8> dados;
    bool lido = LeTudo(rw, &dados);
    if (libera)
        SDL_RWclose(rw);
    if (!lido) {
        SDL_SetError("Could not read the sound");
        return nullptr;
    }
    return CarregaDaMemoria(dados);
}

extern "C" Mix_Music* t2d2web_Mix_LoadMUS(const char* arquivo)
{
    SDL_RWops* rw = t2d2web_RWFromFile(arquivo, "rb");
    Mix_Chunk* m = t2d2web_Mix_LoadWAV_RW(rw, 1);
    return reinterpret_cast<Mix_Music*>(m);
}

extern "C" int t2d2web_Mix_PlayChannelTimed(int canal, Mix_Chunk* amostra, int vezes, int)
{
    return t2d2web_TocaCanal(canal, amostra, vezes);
}

extern "C" int t2d2web_Mix_SetPanning(int canal, Uint8 esquerda, Uint8 direita)
{
    return t2d2web_PanCanal(canal, esquerda, direita);
}

extern "C" int t2d2web_Mix_FadeOutChannel(int canal, int ms)
{
    if (canal < 0) {
        int n = 0;
        for (int c = 0; c < t2d2web_Canais(); ++c)
            n += t2d2web_EsvaiCanal(c, ms);
        return n;
    }
    return t2d2web_EsvaiCanal(canal, ms);
}

extern "C" int t2d2web_Mix_PlayMusic(Mix_Music* musica, int vezes)
{
    if (!musica) {
        SDL_SetError("music parameter was NULL");
        return -1;
    }
    return t2d2web_TocaMusica(musica, vezes);
}

extern "C" int t2d2web_Mix_FadeOutMusic(int ms)
{
    if (ms <= 0) {
        Mix_HaltMusic();
        return 1;
    }
    return t2d2web_EsvaiMusica(ms);
}

extern "C" int t2d2web_Mix_VolumeChunk(Mix_Chunk* amostra, int volume)
{
    return t2d2web_VolumeAmostra(amostra, volume);
}

/* The browser decodes Ogg itself, with none of the conversion buffer the native guard protects;
 * the formats are still checked as SDL would, so a file refused natively is refused here. */
extern "C" int t2d2web_SDL_BuildAudioCVT(SDL_AudioCVT* cvt, Uint16, Uint8 canaisOrigem,
                                         int taxaOrigem, Uint16, Uint8 canaisDestino,
                                         int taxaDestino)
{
    if (cvt)
        cvt->needed = 0;
    if (canaisOrigem == 0 || canaisDestino == 0 || taxaOrigem <= 0 || taxaDestino <= 0)
        return -1;
    return canaisOrigem == canaisDestino && taxaOrigem == taxaDestino ? 0 : 1;
}
