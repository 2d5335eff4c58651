// The macOS-build additions of Torvex Audio 2 on a real SDL_mixer (SDL_AUDIODRIVER=dummy):
// repeated effects and channel fades, plus the panning they share with the other variant.
#include "audio_apoio.h"
#include "ta2/torvexaudio2_internal.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#ifndef T2D2_MACOS_BUILD
#error "this test needs the macOS-build library variant"
#endif

using namespace audioteste;

namespace {

// Each test starts the library on SDL's dummy driver and writes two constant WAVs whose channels
// both hold 20000, so any panned level shows up directly in the mixed output; TearDown stops the
// library and frees them.
class AudioMacos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument 0 keeps a driver already chosen in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_TRUE(TA2_Inicia());
        // 441 frames at 44100 Hz last 10 ms; the 88200 frames of longo.wav last 2 s, longer than
        // any wait below.
        curto_ = TA2_CarregaEfeito(Arquivo("curto.wav", WavConstante(441, 20000, 20000)).c_str());
        longo_ = TA2_CarregaEfeito(Arquivo("longo.wav", WavConstante(88200, 20000, 20000)).c_str());
        ASSERT_NE(curto_, 0u);
        ASSERT_NE(longo_, 0u);
    }
    void TearDown() override { TA2_Encerra(); }

    static std::string Arquivo(const std::string& nome, const std::string& bytes)
    {
        std::string caminho = PastaTemporaria() + "/" + nome;
        EXPECT_TRUE(Grava(caminho, bytes));
        return caminho;
    }

    unsigned curto_ = 0, longo_ = 0;
};

// A 10 ms sample: after a few 46 ms mixer buffers only a repeating channel still plays.
TEST_F(AudioMacos, RepeatedEffectsPlayTheirCountOrUntilStopped)
{
    struct Caso {
        const char* nome;
        int vezes;
        bool aindaToca;
    };
    // vezes 0 plays once and 2 plays three times, 30 ms in all, so both are over before the wait
    // ends; -1 and every value below it loop.
    const Caso casos[] = {{"once", 0, false}, {"three times", 2, false},
                          {"until stopped", -1, true}, {"below minus one", -7, true},
                          {"minimum int", INT_MIN, true}};
    Ouvinte ouvinte;
    ouvinte.Instala();
    for (const Caso& c : casos) {
        int canal = TA2_TocaEfeitoVezes(curto_, 0, c.vezes);
        ASSERT_GE(canal, 0) << c.nome;
        // With 2048-frame buffers at 44100 Hz, eight buffers are about 370 ms.
        ASSERT_TRUE(ouvinte.EsperaBuffers(8)) << c.nome;
        EXPECT_EQ(Mix_Playing(canal) != 0, c.aindaToca) << c.nome;
        Mix_HaltChannel(-1);
    }
    ouvinte.Remove();
    // Handle 0, handle 513 (past the 512-entry table) and handle 7 (expected to be an unloaded
    // entry) each return 0 and start nothing.
    EXPECT_EQ(TA2_TocaEfeitoVezes(0, 0, -1), 0);
    EXPECT_EQ(TA2_TocaEfeitoVezes(513, 0, -1), 0);
    EXPECT_EQ(TA2_TocaEfeitoVezes(7, 0, -1), 0);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioMacos, RepeatedEffectsArePannedLikeSingleOnes)
{
    struct Caso {
        int posicao, esquerda, direita;
    };
    // Position 500 is clamped to 100. The expected sample is 20000 * level / 255: for example,
    // 20000 * 190 / 255 gives 14901 on the left at -50.
    const Caso casos[] = {{0, 127, 127}, {-50, 190, 63}, {500, 0, 254}};
    Ouvinte ouvinte;
    ouvinte.Instala();
    for (const Caso& c : casos) {
        ouvinte.Zera();
        int canal = TA2_TocaEfeitoVezes(longo_, c.posicao, 1);
        ASSERT_GE(canal, 0);
        ASSERT_TRUE(ouvinte.EsperaBuffers(3));
        Mix_HaltChannel(canal);
        // Only the last frame heard is checked. The channel is halted first, so the frames cannot
        // change while they are being read.
        auto q = ouvinte.Quadros();
        ASSERT_FALSE(q.empty()) << c.posicao;
        EXPECT_NEAR(q.back().first, 20000 * c.esquerda / 255, 2) << c.posicao;
        EXPECT_NEAR(q.back().second, 20000 * c.direita / 255, 2) << c.posicao;
    }
    ouvinte.Remove();
}

TEST_F(AudioMacos, FadesTouchOnlyTheChannelTheyName)
{
    int a = TA2_TocaEfeito(longo_, 0);
    int b = TA2_TocaEfeito(longo_, 0);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    TA2_FadeEfeito(a, 200);
    EXPECT_EQ(Mix_FadingChannel(a), MIX_FADING_OUT);
    EXPECT_EQ(Mix_FadingChannel(b), MIX_NO_FADING);

    // -1 is what a play returns when no channel was free: it names no channel.
    struct Caso {
        const char* nome;
        int canal, tempo;
    };
    // 8 lies past SDL_mixer's default eight channels, which are numbered 0 to 7.
    const Caso nenhum[] = {{"failed play", -1, 100}, {"negative", -5, 100},
                           {"past the channels", 8, 100}, {"huge", INT_MAX, 100}};
    for (const Caso& c : nenhum) {
        TA2_FadeEfeito(c.canal, c.tempo);
        EXPECT_EQ(Mix_FadingChannel(b), MIX_NO_FADING) << c.nome;
        EXPECT_EQ(Mix_Playing(b), 1) << c.nome;
    }

    // A zero or negative fade stops the channel at once.
    TA2_FadeEfeito(b, 0);
    EXPECT_EQ(Mix_Playing(b), 0);
    int c = TA2_TocaEfeito(longo_, 0);
    ASSERT_GE(c, 0);
    TA2_FadeEfeito(c, -40);
    EXPECT_EQ(Mix_Playing(c), 0);

    Ouvinte ouvinte;
    ouvinte.Instala();
    // Up to 20 buffers (about 930 ms) are allowed for the 200 ms fade to finish.
    for (int i = 0; i < 20 && Mix_Playing(a); ++i)
        ASSERT_TRUE(ouvinte.EsperaBuffers(1));
    ouvinte.Remove();
    EXPECT_EQ(Mix_Playing(a), 0) << "the fade must end in a stop";
}

TEST_F(AudioMacos, StoppedAudioIgnoresTheCalls)
{
    int canal = TA2_TocaEfeitoVezes(longo_, 0, -1);
    ASSERT_GE(canal, 0);
    // After the library stops, plays must return 0 and fades on the old channel must do nothing.
    // TearDown then stops the library a second time.
    TA2_Encerra();
    EXPECT_EQ(TA2_TocaEfeitoVezes(longo_, 0, -1), 0);
    TA2_FadeEfeito(canal, 100);
    TA2_FadeEfeito(0, 0);
}

}  // namespace
