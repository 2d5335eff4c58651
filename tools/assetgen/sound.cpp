// Asset generator -- the sounds: heartbeat (WAV), death (OGG Vorbis) and the looping music.
//
// Everything is synthesised sample by sample. The music is built on a circular buffer: notes and
// echoes that run past the end continue at the start, so the loop has no seam and no click.
#include "assets.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace ag {

namespace {

// Sample rate shared by both writers and every synthesiser below; times in seconds become sample
// counts through it.
constexpr int kTaxa = 44100;
constexpr float kPi = 3.14159265f;

// Writes 16-bit mono PCM behind a 44-byte RIFF header and returns false if the open, any write or
// the close fails.
bool GravaWav(const std::string& caminho, const std::vector<float>& mono) {
    FILE* f = std::fopen(caminho.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", caminho.c_str());
        return false;
    }
    // Both helpers emit little-endian bytes, as RIFF requires, whatever the host's byte order.
    auto u32 = [&](uint32_t v) {
        unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](uint16_t v) {
        unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    // Two bytes per sample; the 33075-sample heartbeat, for example, gives 66150 data bytes.
    uint32_t dados = uint32_t(mono.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size counts everything after this field: "WAVE", the 24-byte fmt chunk and the
    // 8-byte data header (36 in all), plus the data.
    u32(36 + dados);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kTaxa);
    // Byte rate is the rate times the block align, 44100 × 2 = 88200; block align 2 and 16 bits
    // per sample follow.
    u32(kTaxa * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dados);
    for (float s : mono) {
        // Clamping first keeps v × 32767 within int16 range, so loud samples saturate instead of
        // wrapping around.
        float v = s < -1 ? -1 : (s > 1 ? 1 : s);
        u16(uint16_t(int16_t(std::lround(v * 32767.0f))));
    }
    // ferror is sticky, so a failed fwrite anywhere above shows up here.
    bool ok = std::ferror(f) == 0;
    if (std::fclose(f) != 0) ok = false;
    return ok;
}

// Encodes interleaved float samples as OGG Vorbis (VBR at the given quality).
bool GravaOgg(const std::string& caminho, const std::vector<float>& amostras, int canais, float qualidade) {
    FILE* f = std::fopen(caminho.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", caminho.c_str());
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, canais, kTaxa, qualidade) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(f);
        std::fprintf(stderr, "assetgen: the Vorbis encoder refused its settings\n");
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", "Zentrivo");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x5A454E54);  // fixed serial: the same bytes on every run
    ogg_page og;
    ogg_packet op, cab, cabComent, cabCodigo;
    // The three header packets must open the stream in this order; the flush puts them on their
    // own pages before any audio page.
    vorbis_analysis_headerout(&vd, &vc, &cab, &cabComent, &cabCodigo);
    ogg_stream_packetin(&os, &cab);
    ogg_stream_packetin(&os, &cabComent);
    ogg_stream_packetin(&os, &cabCodigo);
    while (ogg_stream_flush(&os, &og)) {
        std::fwrite(og.header, 1, og.header_len, f);
        std::fwrite(og.body, 1, og.body_len, f);
    }
    // A frame is one sample per channel; the input is interleaved, so channel c of frame k sits at
    // k × canais + c.
    size_t quadros = amostras.size() / canais, pos = 0;
    bool fim = false;
    while (!fim) {
        size_t n = std::min<size_t>(4096, quadros - pos);
        if (n == 0) {
            // Writing zero frames tells the encoder the input is over, so it emits its last
            // packets and an end-of-stream page; empty input reaches this on the first pass.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < canais; ++c) buf[c][i] = amostras[(pos + i) * canais + c];
            vorbis_analysis_wrote(&vd, int(n));
            pos += n;
        }
        // Every block the encoder has ready is drained after each write, so pages go out as input
        // arrives.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    std::fwrite(og.header, 1, og.header_len, f);
                    std::fwrite(og.body, 1, og.body_len, f);
                    // The outer loop ends only once the end-of-stream page, produced after the
                    // zero-length write, has been written.
                    if (ogg_page_eos(&og)) fim = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    bool ok = std::ferror(f) == 0;
    if (std::fclose(f) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "assetgen: failed writing %s\n", caminho.c_str());
    return ok;
}

// Deterministic white noise in [-1, 1].
struct Ruido {
    // Xorshift state: a non-zero seed never becomes zero, and each new Ruido starts from this
    // seed, so every sound is identical on every run.
    uint32_t s = 0x12345678u;
    float operator()() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Keeps the top 24 bits, 0..16777215, and maps them linearly from -1 up to just under 1.
        return (s >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
};

// A low thump whose pitch falls, with a soft click of filtered noise on top.
void Baque(std::vector<float>& out, size_t inicio, float f0, float f1, float dur, float amp, Ruido& rn) {
    // Adds into out rather than overwriting, so thumps and other layers overlap; samples past the
    // end of out are dropped.
    float fase = 0, lp = 0;
    size_t n = size_t(dur * kTaxa);
    for (size_t i = 0; i < n && inicio + i < out.size(); ++i) {
        float t = float(i) / kTaxa;
        // Pitch glides exponentially from f0 toward f1 with a time constant of 1/18 s; for the
        // "lub", 95 Hz has fallen to about 56 Hz at t = 0.1.
        float f = f1 + (f0 - f1) * std::exp(-t * 18.0f);
        // Integrating the phase keeps the wave continuous while f changes, which sin(2π f t) would
        // not.
        fase += 2 * kPi * f / kTaxa;
        // A rise of about 2.5 ms (rate 400) times a decay of rate 11, so the thump starts from
        // zero without a click.
        float env = (1 - std::exp(-t * 400.0f)) * std::exp(-t * 11.0f);
        // One-pole low-pass of the noise; rn belongs to the caller, so successive calls continue
        // one noise sequence.
        lp += 0.08f * (rn() - lp);
        float clique = lp * std::exp(-t * 70.0f) * 1.6f;
        float s = std::sin(fase) + 0.35f * std::sin(2 * fase) * std::exp(-t * 25.0f);
        out[inicio + i] += amp * (env * s + clique);
    }
}

bool GravaBatida(const std::string& pasta) {
    // 0.75 s is 33075 samples; the "dub" starts at sample 11466 and ends at about 0.71 s, inside
    // the buffer.
    std::vector<float> s(size_t(0.75f * kTaxa), 0.0f);
    Ruido rn;
    Baque(s, 0, 95, 48, 0.5f, 0.8f, rn);                          // "lub"
    Baque(s, size_t(0.26f * kTaxa), 110, 58, 0.45f, 0.6f, rn);    // "dub"
    // tanh soft-clips the overlapping beats and bounds the output to ±0.85.
    for (float& v : s) v = std::tanh(v * 1.3f) * 0.85f;
    return GravaWav(pasta + "/batida.wav", s);
}

bool GravaMorte(const std::string& pasta) {
    const float dur = 1.8f;
    std::vector<float> s(size_t(dur * kTaxa), 0.0f);
    Ruido rn;
    float fase = 0, fase2 = 0, lp = 0, lpR = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kTaxa;
        // The robot powering down: a buzzy tone sliding from 700 Hz to 40 Hz.
        float f = 40 + 660 * std::exp(-t * 2.6f);
        // At t = 1.8 s the exponential term is down to about 6 Hz, so the slide ends near 46 Hz.
        fase += 2 * kPi * f / kTaxa;
        fase2 += 2 * kPi * f * 1.5f / kTaxa;
        // tanh(4 sin) squares off the wave, which gives the buzz; the second oscillator runs at
        // 1.5 times the frequency.
        float quadrada = std::tanh(4 * std::sin(fase)) * 0.5f + 0.25f * std::sin(fase2);
        // The filter coefficient falls from 0.45 to about 0.06 over the sound, so the tone grows
        // duller as it drops.
        lp += (0.05f + 0.4f * std::exp(-t * 2.0f)) * (quadrada - lp);
        float env = std::min(1.0f, t * 60) * std::exp(-t * 1.4f);
        // Crackle of the impact.
        lpR += 0.3f * (rn() - lpR);
        // rn() exceeds 0.6 for about a fifth of the samples, so the crackle jumps at random
        // between full and 0.3 level.
        float estalo = lpR * std::exp(-t * 9.0f) * (rn() > 0.6f ? 1.0f : 0.3f);
        s[i] = 0.55f * env * lp + 0.45f * estalo;
    }
    // The thump is mixed in after the tone and draws on the same noise generator.
    Baque(s, 0, 120, 35, 0.8f, 0.7f, rn);
    for (float& v : s) v = std::tanh(v * 1.2f) * 0.9f;
    return GravaOgg(pasta + "/morreu.ogg", s, 1, 0.4f);
}

// ---- Music ----------------------------------------------------------------------------------

constexpr float kBpm = 96;
constexpr int kCompassos = 12;
constexpr float kBatida = 60.0f / kBpm;
constexpr size_t kLoop = size_t(kCompassos * 4 * kBatida * kTaxa + 0.5f);

// Equal temperament: MIDI note 69 gives 440 Hz, 57 gives 220 Hz, and each step multiplies by
// 2^(1/12).
float Freq(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

// Adds a note to the stereo loop, wrapping around its end.
template <class Voz>
void Nota(std::vector<float>& l, std::vector<float>& r, float inicio, float dur, float pan, Voz voz) {
    size_t i0 = size_t(inicio * kTaxa), n = size_t(dur * kTaxa);
    // Equal-power pan: -1 gives only left, 0 gives about 0.707 on both sides, 1 gives only right.
    float gl = std::cos((pan + 1) * kPi / 4), gr = std::sin((pan + 1) * kPi / 4);
    for (size_t i = 0; i < n; ++i) {
        float v = voz(float(i) / kTaxa);
        // The modulo folds samples past the loop's end back to its start, which keeps the loop
        // seamless.
        size_t k = (i0 + i) % kLoop;
        l[k] += v * gl;
        r[k] += v * gr;
    }
}

bool GravaMusica(const std::string& pasta) {
    std::vector<float> l(kLoop, 0.0f), r(kLoop, 0.0f);
    // A minor progression, three bars per chord: Am, F, G, Em (MIDI notes).
    const int acordes[4][4] = {{57, 60, 64, 69}, {53, 57, 60, 65}, {55, 59, 62, 67}, {52, 55, 59, 64}};
    const int baixos[4] = {45, 41, 43, 40};
    const float compasso = 4 * kBatida;
    for (int c = 0; c < 4; ++c) {
        // Each chord holds three bars of 2.5 s, so the four chords fill exactly the 30 s loop.
        float t0 = c * 3 * compasso, dur = 3 * compasso;
        // Pad: slightly detuned soft saws, swelling in and out, overlapping the next chord.
        for (int k = 0; k < 4; ++k) {
            float f = Freq(acordes[c][k]);
            for (int d = -1; d <= 1; d += 2) {
                float fd = f * (1 + d * 0.0035f);
                // The 1.5 s tail overlaps the next chord; for the last chord it wraps onto the
                // start of the loop.
                Nota(l, r, t0, dur + 1.5f, d * 0.5f, [=](float t) {
                    // Rises over the first 1.8 s and falls to zero over the last 1.8 s of the 9 s
                    // note; the max clamp stops it going negative.
                    float env = std::min(1.0f, t / 1.8f) * std::min(1.0f, std::max(0.0f, (dur + 1.5f - t) / 1.8f));
                    float s = 0;
                    // Six harmonics weighted 1/(0.7h² + 0.3): 1 for h = 1, about 0.32 for h = 2;
                    // the phase offset h shapes the wave.
                    for (int h = 1; h <= 6; ++h) s += std::sin(2 * kPi * fd * h * t + h) / (h * h * 0.7f + 0.3f);
                    return 0.022f * env * s;
                });
            }
        }
        // Bass in a heartbeat rhythm: two pulses at the start of every bar.
        for (int b = 0; b < 3; ++b)
            for (int p = 0; p < 2; ++p) {
                float f = Freq(baixos[c]);
                // The second, softer pulse lands half a beat (0.3125 s) after the first.
                float ti = t0 + b * compasso + p * kBatida * 0.5f;
                float a = p == 0 ? 0.30f : 0.20f;
                Nota(l, r, ti, 1.2f, 0.0f, [=](float t) {
                    float env = (1 - std::exp(-t * 200)) * std::exp(-t * 4.5f);
                    return a * env * (std::sin(2 * kPi * f * t) + 0.3f * std::sin(4 * kPi * f * t));
                });
            }
        // Bell arpeggio in eighth notes, alternating sides.
        const int padrao[8] = {0, 2, 1, 3, 2, 1, 3, 2};
        for (int b = 0; b < 3; ++b)
            for (int e = 0; e < 8; ++e) {
                // In each chord exactly one bar, where c + b leaves remainder 2 mod 3, drops its
                // last four eighths: bar 2 for chords 0 and 3, bar 1 for chord 1, bar 0 for chord
                // 2.
                if ((c + b) % 3 == 2 && e >= 4) continue;  // breathing space
                // padrao picks chord tones by index, and + 12 lifts them an octave.
                float f = Freq(acordes[c][padrao[e]] + 12);
                float ti = t0 + b * compasso + e * kBatida * 0.5f;
                float pan = (e % 2) ? 0.6f : -0.6f;
                Nota(l, r, ti, 1.6f, pan, [=](float t) {
                    float env = (1 - std::exp(-t * 300)) * std::exp(-t * 3.2f);
                    return 0.07f * env * (std::sin(2 * kPi * f * t) + 0.25f * std::sin(2 * kPi * f * 2.01f * t) * std::exp(-t * 6));
                });
            }
    }
    // Ping-pong echo of the whole mix, computed on the loop itself (two passes settle it).
    const size_t atraso = size_t(kBatida * 0.75f * kTaxa);
    std::vector<float> el(kLoop, 0.0f), er(kLoop, 0.0f);
    // In the first pass, indices below the delay read positions near the end that are still zero;
    // the second pass recomputes them with those echoes in place.
    for (int passo = 0; passo < 2; ++passo)
        for (size_t i = 0; i < kLoop; ++i) {
            // The delay is 0.75 of a beat, 0.46875 s, truncated to 20671 samples; for i below it,
            // j wraps to the loop's end.
            size_t j = (i + kLoop - atraso) % kLoop;
            // Each side echoes the other side's dry signal plus its echo, so repeats alternate
            // sides, each 0.35 of the one before.
            el[i] = 0.35f * (r[j] + er[j]);
            er[i] = 0.35f * (l[j] + el[j]);
        }
    // The game plays the music at 10 % volume: bring its peak near full scale.
    float pico = 1e-6f;
    // The tiny nonzero starting peak keeps the gain finite if the mix is silent.
    for (size_t i = 0; i < kLoop; ++i)
        pico = std::max(pico, std::max(std::fabs(l[i] + el[i]), std::fabs(r[i] + er[i])));
    const float ganho = 0.9f / pico;
    // Interleaved left/right frames, the layout GravaOgg reads for two channels.
    std::vector<float> est(kLoop * 2);
    for (size_t i = 0; i < kLoop; ++i) {
        est[2 * i] = (l[i] + el[i]) * ganho;
        est[2 * i + 1] = (r[i] + er[i]) * ganho;
    }
    return GravaOgg(pasta + "/bgmusic.ogg", est, 2, 0.3f);
}

}  // namespace

void TarefasSons(const std::string& pasta, const Adiciona& add) {
    // Each closure holds its own copy of the folder path, so it stays valid after this function
    // returns.
    add("bgmusic.ogg", [pasta] { return GravaMusica(pasta); });
    add("morreu.ogg", [pasta] { return GravaMorte(pasta); });
    add("batida.wav", [pasta] { return GravaBatida(pasta); });
}

}  // namespace ag
