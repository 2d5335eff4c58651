/*
 * Torvex Audio 2 -- sound effects and music over SDL_mixer.
 *
 * Depends on SDL's audio subsystem and SDL_mixer, and on the video surface the graphics library
 * opened (only its width, read at start, to pan effects by screen position).
 * Owns the mixer while started, the effect and music tables with every sample and music piece
 * loaded into them, and the two volumes.
 */
#include "torvexaudio2_internal.h"

#include <SDL/SDL.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

bool TA2_inicializado = false;
unsigned volMusica = 100;
unsigned volEfeitos = 100;
int lTela = -1;
TA2_Efeito efeitos[TA2_MAX_EFEITOS];
TA2_Musica musicas[TA2_MAX_MUSICAS];

/* ---- Messages (Latin-1) ------------------------------------------------------------------ */

static const char* const MSG_FALHA_SDL =
    "N\xE3o conseguiu iniciar a Torvex Audio 2 (subseistema SDL). Erro do sistema: %s\n";
static const char* const MSG_FALHA_MIXER =
    "N\xE3o conseguiu iniciar a Torvex Audio 2 (formato de \xE1udio). Erro do sistema: %s\n";
static const char* const MSG_VOLUME_PARADO =
    "Aten\xE7\xE3o: tentativa de mudar o volume do \xE1udio sem iniciar o sistema de \xE1udio!";
static const char* const MSG_EFEITOS_CHEIO =
    "Estourou o limite de efeitos sonoros carregados no sistema. ";
static const char* const MSG_MUSICAS_CHEIO =
    "Estourou o limite de m\xFAsicas carregadas no sistema. ";
static const char* const MSG_ERRO_CARGA = "Erro ao carregar o arquivo %s.\n";
static const char* const MSG_CARREGOU_EFEITO = "Carregou o efeito %s.\n";
static const char* const MSG_CARREGOU_MUSICA = "Carregou a m\xFAsica %s.\n";
static const char* const MSG_NOME_LONGO =
    "Erro ao carregar o arquivo: o nome tem %lu bytes, o m\xE1ximo \xE9 %d (come\xE7"
    "a por %.64s).\n";
static const char* const MSG_NOME_NULO = "Erro ao carregar o arquivo: nome nulo.\n";

/* ---- Mixer settings ---------------------------------------------------------------------- */

enum {
    FREQUENCIA = 44100,
    CANAIS_SAIDA = 2,
    AMOSTRAS_BUFFER = 2048
};

/* ---- Table entries ----------------------------------------------------------------------- */

static TA2_Efeito* entradaEfeito(unsigned id)
{
    return id >= 1 && id <= TA2_MAX_EFEITOS ? &efeitos[id - 1] : nullptr;
}

static TA2_Musica* entradaMusica(unsigned id)
{
    return id >= 1 && id <= TA2_MAX_MUSICAS ? &musicas[id - 1] : nullptr;
}

static void esvaziaEfeito(TA2_Efeito* e)
{
    if (e->efeito)
        Mix_FreeChunk(e->efeito);
    e->efeito = nullptr;
    e->apelido[0] = '\0';
    e->usuarios = 0;
}

static void esvaziaMusica(TA2_Musica* m)
{
    if (m->musica)
        Mix_FreeMusic(m->musica);
    m->musica = nullptr;
    m->apelido[0] = '\0';
    m->usuarios = 0;
}

/* A name must fit an entry's apelido with its NUL; says why when it does not. */
static bool nomeCabe(const char* arquivo)
{
    if (!arquivo) {
        printf("%s", MSG_NOME_NULO);
        return false;
    }
    size_t n = strlen(arquivo);
    if (n < TA2_MAX_APELIDO)
        return true;
    printf(MSG_NOME_LONGO, static_cast<unsigned long>(n), TA2_MAX_APELIDO - 1, arquivo);
    return false;
}

/* ---- Pan arithmetic ---------------------------------------------------------------------- */

void ta2_Panoramica(int posicao, Uint8* esquerda, Uint8* direita)
{
    if (posicao < -100)
        posicao = -100;
    if (posicao > 100)
        posicao = 100;
    *esquerda = static_cast<Uint8>((100 - posicao) * 254 / 200);
    *direita = static_cast<Uint8>((posicao + 100) * 254 / 200);
}

/* Linear from -100 at the left edge to 100 at the right edge; without a known width there is
 * no edge to measure against and the sound stays centred. */
int ta2_PosicaoTela(int x, int largura)
{
    if (largura <= 0)
        return 0;
    if (x < 0)
        x = 0;
    if (x > largura)
        x = largura;
    return static_cast<int>(static_cast<long long>(x) * 200 / largura) - 100;
}

/* Plays a sample on the first free channel with the given pan levels. The audio lock keeps the
 * mixer from rendering the new channel before its panning is in place. */
static int tocaCanal(unsigned id, int posicao, int vezes)
{
    TA2_Efeito* e = entradaEfeito(id);
    if (!e || !e->efeito || !TA2_inicializado)
        return 0;
    Uint8 esquerda, direita;
    ta2_Panoramica(posicao, &esquerda, &direita);
    SDL_LockAudio();
    int canal = Mix_PlayChannelTimed(-1, e->efeito, vezes, -1);
    if (canal >= 0)
        Mix_SetPanning(canal, esquerda, direita);
    SDL_UnlockAudio();
    return canal;
}

/* ---- WAV music guard --------------------------------------------------------------------- */

static Uint32 le32(const Uint8* b)
{
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<Uint32>(b[3]) << 24);
}

static Uint16 le16(const Uint8* b)
{
    return static_cast<Uint16>(b[0] | (b[1] << 8));
}

/* Walks a RIFF WAVE file's chunks exactly as SDL_mixer 1.2's WAV music reader does (chunk after
 * chunk, no pad bytes): "LIST" and "fact" chunks, then the format, then chunks up to "data".
 * That reader frees the format block twice when the chunk after the skipped ones is not
 * "fmt ", reads past a format chunk shorter than 16 bytes, and loops forever when no "data"
 * chunk follows. True only when the walk reaches "data" through a PCM 8/16-bit format. */
static bool wavPercorrivel(SDL_RWops* rw, Sint64 tamanho)
{
    Sint64 pos = 12;
    Uint8 h[8];
    Uint32 n;
    for (;;) {
        if (pos + 8 > tamanho || SDL_RWread(rw, h, 8, 1) != 1)
            return false;
        pos += 8;
        n = le32(h + 4);
        if (n > tamanho - pos)
            return false;
        if (memcmp(h, "LIST", 4) != 0 && memcmp(h, "fact", 4) != 0)
            break;
        pos += n;
        SDL_RWseek(rw, static_cast<int>(pos), RW_SEEK_SET);
    }
    Uint8 f[16];
    if (memcmp(h, "fmt ", 4) != 0 || n < sizeof f || SDL_RWread(rw, f, sizeof f, 1) != 1)
        return false;
    Uint16 codigo = le16(f), canais = le16(f + 2), bits = le16(f + 14);
    if (codigo != 1 || canais == 0 || le32(f + 4) == 0 || (bits != 8 && bits != 16))
        return false;
    pos += n;
    for (;;) {
        SDL_RWseek(rw, static_cast<int>(pos), RW_SEEK_SET);
        if (pos + 8 > tamanho || SDL_RWread(rw, h, 8, 1) != 1)
            return false;
        pos += 8;
        n = le32(h + 4);
        if (n > INT_MAX)
            return false;
        if (memcmp(h, "data", 4) == 0)
            return true;
        pos += n;
    }
}

/* ---- Ogg Vorbis music guard -------------------------------------------------------------- */

/* Ogg's page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, starting at 0. */
static Uint32 crcOgg(Uint32 crc, const Uint8* p, size_t n)
{
    static Uint32 tabela[256];
    if (!tabela[1])
        for (Uint32 i = 0; i < 256; ++i) {
            Uint32 r = i << 24;
            for (int b = 0; b < 8; ++b)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            tabela[i] = r;
        }
    for (size_t i = 0; i < n; ++i)
        crc = (crc << 8) ^ tabela[((crc >> 24) ^ p[i]) & 0xFF];
    return crc;
}

/* Length of the Ogg page at p (header and body) when it is complete and its checksum holds;
 * 0 otherwise. */
static size_t paginaOgg(const Uint8* p, size_t resto)
{
    if (resto < 27 || memcmp(p, "OggS", 4) != 0 || resto < 27u + p[26])
        return 0;
    size_t cabecalho = 27u + p[26], corpo = 0;
    for (unsigned i = 0; i < p[26]; ++i)
        corpo += p[27 + i];
    if (resto - cabecalho < corpo)
        return 0;
    static const Uint8 zeros[4] = {0, 0, 0, 0};
    Uint32 crc = crcOgg(0, p, 22);
    crc = crcOgg(crc, zeros, 4);
    crc = crcOgg(crc, p + 26, cabecalho + corpo - 26);
    return crc == le32(p + 22) ? cabecalho + corpo : 0;
}

/* SDL_mixer 1.2 plays Ogg music through a conversion buffer sized by SDL_BuildAudioCVT for
 * each stream's channels and rate, and writes into it even when that call refused the format
 * (a rate of 2^31 Hz or more, more channels than SDL converts): a heap overflow. Every Vorbis
 * stream in the file (every beginning-of-stream page, found by resynchronising on checksummed
 * pages as libogg does) must therefore have a format SDL converts to the mixer's. */
static bool oggConvertivel(SDL_RWops* rw, Sint64 tamanho)
{
    int freq = 0, canais = 0;
    Uint16 formato = 0;
    if (tamanho <= 0 || !Mix_QuerySpec(&freq, &formato, &canais))
        return false;
    std::vector<Uint8> dados(static_cast<size_t>(tamanho));
    if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0 || SDL_RWread(rw, dados.data(), dados.size(), 1) != 1)
        return false;
    const Uint8* p = dados.data();
    size_t n = dados.size(), pos = 0;
    bool achou = false;
    while (pos < n) {
        size_t pagina = paginaOgg(p + pos, n - pos);
        if (!pagina) {
            const void* proxima = memchr(p + pos + 1, 'O', n - pos - 1);
            pos = proxima ? static_cast<const Uint8*>(proxima) - p : n;
            continue;
        }
        const Uint8* pacote = p + pos + 27 + p[pos + 26];
        size_t corpo = pagina - 27 - p[pos + 26];
        if ((p[pos + 5] & 0x02) && corpo >= 16 && memcmp(pacote, "\x01vorbis", 7) == 0) {
            /* libvorbis keeps the 32-bit rate in a long; SDL_mixer hands it over as an int. */
            int taxa = static_cast<int>(le32(pacote + 12));
            SDL_AudioCVT cvt;
            if (pacote[11] == 0 || taxa <= 0 ||
                SDL_BuildAudioCVT(&cvt, AUDIO_S16, pacote[11], taxa, formato,
                                  static_cast<Uint8>(canais), freq) < 0)
                return false;
            achou = true;
        }
        pos += pagina;
    }
    return achou;
}

static bool extensaoOgg(const char* arquivo)
{
    const char* ponto = strrchr(arquivo, '.');
    return ponto && SDL_strcasecmp(ponto, ".ogg") == 0;
}

/* Whether a file may be handed to Mix_LoadMUS: RIFF WAVE files and Ogg files (by content or by
 * name, as the mixer picks its reader) only when their reader can get through them safely;
 * anything else goes to the mixer's own readers. */
static bool musicaSegura(const char* arquivo)
{
    SDL_RWops* rw = SDL_RWFromFile(arquivo, "rb");
    if (!rw)
        return false;
    bool segura = true;
    Sint64 tamanho = SDL_RWseek(rw, 0, RW_SEEK_END);
    Uint8 cab[12] = {0};
    if (tamanho >= 4 && SDL_RWseek(rw, 0, RW_SEEK_SET) == 0)
        SDL_RWread(rw, cab, 1, sizeof cab);
    if (tamanho >= 12 && memcmp(cab, "RIFF", 4) == 0 && memcmp(cab + 8, "WAVE", 4) == 0)
        segura = wavPercorrivel(rw, tamanho);
    else if (memcmp(cab, "OggS", 4) == 0 || extensaoOgg(arquivo))
        segura = oggConvertivel(rw, tamanho);
    SDL_RWclose(rw);
    return segura;
}

/* ---- Start and stop ---------------------------------------------------------------------- */

void TA2_Reset()
{
    for (TA2_Efeito& e : efeitos) {
        e.usuarios = 0;
        e.apelido[0] = '\0';
        e.tempo = 0;
        e.efeito = nullptr;
    }
    for (TA2_Musica& m : musicas) {
        m.usuarios = 0;
        m.apelido[0] = '\0';
        m.tempo = 0;
        m.musica = nullptr;
    }
    volMusica = 100;
    volEfeitos = 100;
}

bool TA2_Inicia()
{
    if (TA2_inicializado)
        return true;
    TA2_Reset();
    if (SDL_WasInit(SDL_INIT_AUDIO))
        return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        printf(MSG_FALHA_SDL, SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(FREQUENCIA, AUDIO_S16LSB, CANAIS_SAIDA, AMOSTRAS_BUFFER) < 0) {
        /* Quitting the subsystem may overwrite the error that explains the failure. */
        char erro[512];
        snprintf(erro, sizeof erro, "%s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        printf(MSG_FALHA_MIXER, erro);
        return false;
    }
    TA2_inicializado = true;
    TA2_AjustaVolume(100, 100);
    /* Sound needs no screen: without one the audio part still starts, and screen-x panning
     * stays centred. */
    const SDL_Surface* tela = SDL_GetVideoSurface();
    lTela = tela ? tela->w : -1;
    return true;
}

/* Every entry is emptied, whatever its user count: a sample still held after the mixer closes
 * could never be freed, since the next start empties the tables without freeing. */
void TA2_Encerra()
{
    if (!TA2_inicializado)
        return;
    if (Mix_PlayingMusic())
        Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (unsigned id = 1; id <= TA2_MAX_EFEITOS; ++id) {
        TA2_RemoveEfeito(id);
        esvaziaEfeito(entradaEfeito(id));
    }
    for (unsigned id = 1; id <= TA2_MAX_MUSICAS; ++id) {
        TA2_RemoveMusica(id);
        esvaziaMusica(entradaMusica(id));
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    TA2_inicializado = false;
}

void TA2_Sincroniza()
{
}

bool TA2_AjustaVolume(unsigned musica, unsigned efeitos)
{
    if (!TA2_inicializado) {
        printf("%s", MSG_VOLUME_PARADO);
        return false;
    }
    volMusica = musica > 100 ? 100 : musica;
    volEfeitos = efeitos > 100 ? 100 : efeitos;
    Mix_Volume(-1, static_cast<int>(volEfeitos * 128 / 100));
    Mix_VolumeMusic(static_cast<int>(volMusica * 128 / 100));
    return true;
}

/* ---- Sound effects ----------------------------------------------------------------------- */

unsigned TA2_ProcuraEfeito(const char* apelido)
{
    if (!apelido)
        return 0;
    for (unsigned i = 0; i < TA2_MAX_EFEITOS; ++i)
        if (strcmp(efeitos[i].apelido, apelido) == 0 && efeitos[i].efeito)
            return i + 1;
    return 0;
}

unsigned TA2_CarregaEfeito(const char* arquivo)
{
    if (!nomeCabe(arquivo))
        return 0;
    unsigned h = TA2_ProcuraEfeito(arquivo);
    if (h) {
        ++efeitos[h - 1].usuarios;
        return h;
    }
    unsigned i = 0;
    while (i < TA2_MAX_EFEITOS && efeitos[i].efeito)
        ++i;
    if (i == TA2_MAX_EFEITOS) {
        printf("%s", MSG_EFEITOS_CHEIO);
        return 0;
    }
    SDL_RWops* rw = SDL_RWFromFile(arquivo, "rb");
    Mix_Chunk* amostra = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!amostra) {
        printf(MSG_ERRO_CARGA, arquivo);
        return 0;
    }
    TA2_Efeito& e = efeitos[i];
    e.efeito = amostra;
    strcpy(e.apelido, arquivo);
    printf(MSG_CARREGOU_EFEITO, arquivo);
    e.usuarios = 1;
    return i + 1;
}

void TA2_RemoveEfeito(unsigned id)
{
    TA2_Efeito* e = entradaEfeito(id);
    if (!e)
        return;
    if (e->usuarios > 1)
        --e->usuarios;
    else
        esvaziaEfeito(e);
}

int TA2_TocaEfeito(unsigned id, int posicao)
{
    return tocaCanal(id, posicao, 0);
}

int TA2_TocaEfeitoTela(unsigned id, int posicao)
{
    return tocaCanal(id, ta2_PosicaoTela(posicao, lTela), 0);
}

/* The mixer's channel calls walk its channel array, which is gone once it closes. */
void TA2_PausaEfeitos()
{
    if (!TA2_inicializado)
        return;
    /* SDL_mixer marks a paused channel with the tick count, so a pause in SDL's very first
     * millisecond would mark nothing and be lost. */
    while (SDL_GetTicks() == 0)
        SDL_Delay(1);
    Mix_Pause(-1);
}

void TA2_ContinuaEfeitos()
{
    if (TA2_inicializado)
        Mix_Resume(-1);
}

#ifdef T2D2_MACOS_BUILD
int TA2_TocaEfeitoVezes(unsigned id, int posicao, int vezes)
{
    return tocaCanal(id, posicao, vezes < -1 ? -1 : vezes);
}

/* A negative canal is a failed play, not "every channel"; a fade of 0 ms would make the mixer
 * divide by the fade length, so it stops the channel at once instead. */
void TA2_FadeEfeito(int canal, int tempo)
{
    if (!TA2_inicializado || canal < 0 || canal >= Mix_AllocateChannels(-1))
        return;
    if (tempo > 0)
        Mix_FadeOutChannel(canal, tempo);
    else
        Mix_HaltChannel(canal);
}
#endif

/* ---- Music ------------------------------------------------------------------------------- */

unsigned TA2_ProcuraMusica(const char* apelido)
{
    if (!apelido)
        return 0;
    for (unsigned i = 0; i < TA2_MAX_MUSICAS; ++i)
        if (strcmp(musicas[i].apelido, apelido) == 0 && musicas[i].musica)
            return i + 1;
    return 0;
}

/* A closed mixer is refused here, as the effect loader refuses it: the music readers would
 * accept some files without one, and the next start would drop them unfreed. */
unsigned TA2_CarregaMusica(const char* arquivo)
{
    if (!nomeCabe(arquivo))
        return 0;
    unsigned h = TA2_ProcuraMusica(arquivo);
    if (h) {
        ++musicas[h - 1].usuarios;
        return h;
    }
    unsigned i = 0;
    while (i < TA2_MAX_MUSICAS && musicas[i].musica)
        ++i;
    if (i == TA2_MAX_MUSICAS) {
        printf("%s", MSG_MUSICAS_CHEIO);
        return 0;
    }
    Mix_Music* musica = TA2_inicializado && musicaSegura(arquivo) ? Mix_LoadMUS(arquivo) : nullptr;
    if (!musica) {
        printf(MSG_ERRO_CARGA, arquivo);
        return 0;
    }
    TA2_Musica& m = musicas[i];
    m.musica = musica;
    strcpy(m.apelido, arquivo);
    printf(MSG_CARREGOU_MUSICA, arquivo);
    m.usuarios = 1;
    return i + 1;
}

void TA2_RemoveMusica(unsigned id)
{
    TA2_Musica* m = entradaMusica(id);
    if (!m)
        return;
    if (m->usuarios > 1)
        --m->usuarios;
    else
        esvaziaMusica(m);
}

bool TA2_TocaMusica(unsigned id, int vezes)
{
    TA2_Musica* m = entradaMusica(id);
    if (!m || !m->musica || !TA2_inicializado)
        return false;
    return Mix_PlayMusic(m->musica, vezes < -1 ? -1 : vezes) == 0;
}

void TA2_PausaMusica()
{
    if (TA2_inicializado)
        Mix_PauseMusic();
}

void TA2_ContinuaMusica()
{
    if (TA2_inicializado)
        Mix_ResumeMusic();
}

void TA2_FadeMusica(unsigned tempo)
{
    if (TA2_inicializado)
        Mix_FadeOutMusic(tempo > INT_MAX ? INT_MAX : static_cast<int>(tempo));
}
