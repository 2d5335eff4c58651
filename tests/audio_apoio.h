// Support shared by the audio tests: WAV files written in the test, a scratch folder, and a
// listener on the mixer's final output (what would reach the speakers).
#ifndef AUDIO_APOIO_H
#define AUDIO_APOIO_H

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace audioteste {

inline void Poe32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s += char((v >> (8 * i)) & 0xFF);
}

inline void Poe16(std::string& s, uint16_t v)
{
    s += char(v & 0xFF);
    s += char(v >> 8);
}

inline std::string Bloco(const char* tag, const std::string& dados)
{
    std::string s(tag, 4);
    Poe32(s, uint32_t(dados.size()));
    return s + dados;
}

inline std::string Formato(uint16_t bits, uint16_t canais = 2, uint32_t taxa = 44100,
                           uint16_t codigo = 1)
{
    std::string f;
    uint16_t bloco = uint16_t(canais * bits / 8);
    Poe16(f, codigo);
    Poe16(f, canais);
    Poe32(f, taxa);
    Poe32(f, taxa * bloco);
    Poe16(f, bloco);
    Poe16(f, bits);
    return Bloco("fmt ", f);
}

// Interleaved stereo frames of signed 16-bit samples, all frames equal.
inline std::string DadosConstantes(size_t quadros, int16_t esquerda, int16_t direita)
{
    std::string d;
    d.reserve(quadros * 4);
    for (size_t i = 0; i < quadros; ++i) {
        Poe16(d, uint16_t(esquerda));
        Poe16(d, uint16_t(direita));
    }
    return Bloco("data", d);
}

inline std::string Riff(const std::vector<std::string>& blocos)
{
    std::string corpo = "WAVE";
    for (const std::string& b : blocos)
        corpo += b;
    std::string s = "RIFF";
    Poe32(s, uint32_t(corpo.size()));
    return s + corpo;
}

// A 44.1 kHz stereo 16-bit WAV whose every frame is (esquerda, direita).
inline std::string WavConstante(size_t quadros, int16_t esquerda, int16_t direita)
{
    return Riff({Formato(16), DadosConstantes(quadros, esquerda, direita)});
}

// Recomputes the checksum of the Ogg page that starts at byte inicio (after an edit).
inline void RefazCrcOgg(std::string& ogg, size_t inicio)
{
    auto byte = [&](size_t i) { return uint8_t(ogg[inicio + i]); };
    size_t tamanho = 27 + byte(26);
    for (size_t i = 0; i < byte(26); ++i)
        tamanho += byte(27 + i);
    for (int i = 22; i < 26; ++i)
        ogg[inicio + i] = 0;
    uint32_t crc = 0;
    for (size_t i = 0; i < tamanho; ++i) {
        crc ^= uint32_t(byte(i)) << 24;
        for (int b = 0; b < 8; ++b)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i)
        ogg[inicio + 22 + i] = char((crc >> (8 * i)) & 0xFF);
}

inline std::string Le(const std::string& caminho)
{
    std::string s;
    FILE* f = fopen(caminho.c_str(), "rb");
    if (!f)
        return s;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    fclose(f);
    return s;
}

inline bool Grava(const std::string& caminho, const std::string& bytes)
{
    FILE* f = fopen(caminho.c_str(), "wb");
    if (!f)
        return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

// A scratch folder removed with its files at the end of the program.
inline const std::string& PastaTemporaria()
{
    static std::string pasta = [] {
        char modelo[] = "/tmp/ta2teste.XXXXXX";
        const char* p = mkdtemp(modelo);
        std::string s = p ? p : "/tmp";
        if (p) {
            static std::string apagar;
            apagar = "rm -rf '" + s + "'";
            atexit([] { if (system(apagar.c_str()) != 0) {} });
        }
        return s;
    }();
    return pasta;
}

// Listens to the mixer's final output through its post-mix hook. Buffers are counted and the
// stereo frames of the latest non-silent buffers are kept, under the audio lock.
class Ouvinte {
public:
    void Instala()
    {
        SDL_LockAudio();
        buffers_ = 0;
        quadros_.clear();
        SDL_UnlockAudio();
        Mix_SetPostMix(&Ouvinte::Recebe, this);
    }
    void Remove() { Mix_SetPostMix(nullptr, nullptr); }
    // Forgets what was heard so far.
    void Zera()
    {
        SDL_LockAudio();
        buffers_ = 0;
        quadros_.clear();
        SDL_UnlockAudio();
    }
    int Buffers()
    {
        SDL_LockAudio();
        int n = buffers_;
        SDL_UnlockAudio();
        return n;
    }
    // Stereo frames (left, right) of every non-silent buffer heard since Zera.
    std::vector<std::pair<int16_t, int16_t>> Quadros()
    {
        SDL_LockAudio();
        auto q = quadros_;
        SDL_UnlockAudio();
        return q;
    }
    // Waits until n more buffers have been mixed, or about five seconds; false on time-out.
    bool EsperaBuffers(int n)
    {
        int alvo = Buffers() + n;
        for (int i = 0; i < 1000; ++i) {
            if (Buffers() >= alvo)
                return true;
            SDL_Delay(5);
        }
        return false;
    }

private:
    static void Recebe(void* dono, Uint8* fluxo, int tamanho)
    {
        Ouvinte* o = static_cast<Ouvinte*>(dono);
        ++o->buffers_;
        const int16_t* s = reinterpret_cast<const int16_t*>(fluxo);
        int n = tamanho / 4;
        bool silencio = true;
        for (int i = 0; i < n * 2 && silencio; ++i)
            silencio = s[i] == 0;
        if (silencio || o->quadros_.size() > 200000)
            return;
        for (int i = 0; i < n; ++i)
            o->quadros_.emplace_back(s[2 * i], s[2 * i + 1]);
    }
    int buffers_ = 0;
    std::vector<std::pair<int16_t, int16_t>> quadros_;
};

}  // namespace audioteste

#endif
