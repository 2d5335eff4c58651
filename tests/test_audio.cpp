// Torvex Audio 2 on a real SDL_mixer (SDL_AUDIODRIVER=dummy): start and stop, volumes, the
// shared tables, panning as heard on the mixer's output, music, and the shared sound files.
#include "audio_apoio.h"
#include "harness.h"
#include "ta2/torvexaudio2_internal.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

using namespace audioteste;

namespace {

// Folder of the shared sound files and their manifest.tsv, read by LeManifesto and by the test
// that walks every file in it.
std::string PastaAudio()
{
    return t2d2test::PastaTestdata() + "/audio";
}

// A short stereo tone written once into the scratch folder under the given name.
std::string Tom(const std::string& nome, size_t quadros = 441, int16_t valor = 1000)
{
    // Each call rewrites the file, so a later call with the same name replaces its contents. A
    // failed write only records a non-fatal failure and the path is still returned, so the problem
    // shows up later as a failed load.
    std::string caminho = PastaTemporaria() + "/" + nome;
    EXPECT_TRUE(Grava(caminho, WavConstante(quadros, valor, valor))) << caminho;
    return caminho;
}

// The bytes of an Ogg Vorbis file of quadros frames of a square wave, encoded here: a sound
// of the music format without any file from outside the repository.
std::string OggVorbis(int canais, long taxa, size_t quadros)
{
    std::string bytes;
    // Each page is stored as its header followed by its body, in the order libogg releases them,
    // so the string is a complete Ogg stream that can be written straight to disk.
    auto escreve = [&bytes](const ogg_page& og) {
        bytes.append(reinterpret_cast<const char*>(og.header), size_t(og.header_len));
        bytes.append(reinterpret_cast<const char*>(og.body), size_t(og.body_len));
    };
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Quality 0.1 in variable-bitrate mode. When the encoder refuses the channel count or rate,
    // the empty string is returned after vi is cleared, so the caller gets an unreadable file
    // rather than a crash.
    if (vorbis_encode_init_vbr(&vi, canais, taxa, 0.1f) != 0) {
        vorbis_info_clear(&vi);
        ADD_FAILURE() << "the Vorbis encoder refused " << canais << " channels at " << taxa;
        return bytes;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The stream state keeps every packet in one logical stream with serial number 1, whatever the
    // channel count or rate.
    ogg_stream_init(&os, 1);
    ogg_page og;
    ogg_packet op, cab, cabComent, cabCodigo;
    // The three Vorbis header packets must enter the stream before any audio. The identification
    // header is the first packet of the first page, and OggMusicWithAnUnconvertibleFormatIsRefused
    // relies on finding it right after that page's header.
    vorbis_analysis_headerout(&vd, &vc, &cab, &cabComent, &cabCodigo);
    ogg_stream_packetin(&os, &cab);
    ogg_stream_packetin(&os, &cabComent);
    ogg_stream_packetin(&os, &cabCodigo);
    // Flushing here forces the headers onto their own pages, so the audio data starts on a fresh
    // page.
    while (ogg_stream_flush(&os, &og))
        escreve(og);
    // The analysis buffer is indexed by channel and then by frame, and it must be asked for with
    // room for all quadros frames before they are written.
    float** buf = vorbis_analysis_buffer(&vd, int(quadros));
    for (size_t i = 0; i < quadros; ++i)
        for (int c = 0; c < canais; ++c)
            buf[c][i] = (i / 10) % 2 ? 0.5f : -0.5f;
    vorbis_analysis_wrote(&vd, int(quadros));
    // Writing zero frames marks the end of the input, so blockout also yields the last partial
    // blocks and the stream gets its end.
    vorbis_analysis_wrote(&vd, 0);
    // Each analysed block goes through bitrate management before its packets come out. Pages are
    // written whenever libogg has a full one.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        while (vorbis_bitrate_flushpacket(&vd, &op)) {
            ogg_stream_packetin(&os, &op);
            while (ogg_stream_pageout(&os, &og))
                escreve(og);
        }
    }
    // A final flush writes the last, partly filled page that pageout holds back.
    while (ogg_stream_flush(&os, &og))
        escreve(og);
    // The state objects are cleared in the reverse order of their set-up.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return bytes;
}

// Expected log line for a successful load. Carregou("Carregou o efeito ", "/t/a.wav") gives
// "Carregou o efeito /t/a.wav.\n".
std::string Carregou(const char* tipo, const std::string& nome)
{
    return std::string(tipo) + nome + ".\n";
}

// Expected log line when a file cannot be loaded. For an empty name it is "Erro ao carregar o
// arquivo .\n".
std::string ErroCarga(const std::string& nome)
{
    return "Erro ao carregar o arquivo " + nome + ".\n";
}

// Loads caminho as music and checks the line logged: the load line when aceita, the
// load-failure line otherwise. Returns the handle (0 when refused).
unsigned CarregaMusicaConferindo(const std::string& caminho, bool aceita, const char* nome)
{
    // Only the output printed between Comeca and Termina is compared, so the load must be the only
    // call inside that window.
    t2d2test::CapturaSaida saida;
    saida.Comeca();
    unsigned h = TA2_CarregaMusica(caminho.c_str());
    std::string texto = saida.Termina();
    // A handle of 0 is the refusal. Any non-zero handle counts as accepted, whatever entry it
    // names.
    EXPECT_EQ(h != 0, aceita) << nome;
    // The text must match exactly, including the trailing newline, so a refusal may print nothing
    // besides the one failure line.
    EXPECT_EQ(texto, aceita ? Carregou("Carregou a m\xFAsica ", caminho) : ErroCarga(caminho))
        << nome;
    return h;
}

// Fixture for the tests that need the mixer. Every test, passed or failed, leaves Torvex Audio 2,
// the harness and SDL audio shut down.
class Audio : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Shutdown comes first, while the mixer still exists, and the harness is closed after it.
        TA2_Encerra();
        t2d2test::Encerra();
        // Some tests bring SDL audio up themselves. Quitting it here keeps the next test's
        // TA2_Inicia from being refused because audio is already running.
        if (SDL_WasInit(SDL_INIT_AUDIO))
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void Inicia()
    {
        // Helper for tests whose only set-up is a started system.
        ASSERT_TRUE(TA2_Inicia());
    }
};

// ---- Start and stop ------------------------------------------------------------------------

TEST_F(Audio, StartOpensTheMixerOnceWithTheFixedSettings)
{
    t2d2test::CapturaSaida saida;
    saida.Comeca();
    // A second start while already started must also report success.
    ASSERT_TRUE(TA2_Inicia());
    ASSERT_TRUE(TA2_Inicia());
    // Neither start may print anything when it succeeds.
    EXPECT_EQ(saida.Termina(), "");

    int freq = 0, canais = 0;
    Uint16 formato = 0;
    // Mix_QuerySpec returns how many times the mixer was opened. A result of 1 after two starts
    // shows that the second one did not open it again.
    EXPECT_EQ(Mix_QuerySpec(&freq, &formato, &canais), 1) << "the mixer must be opened once";
    EXPECT_EQ(freq, 44100);
    EXPECT_EQ(formato, AUDIO_S16LSB);
    EXPECT_EQ(canais, 2);
    // 128 is the mixer's largest volume. Together with volMusica and volEfeitos at 100, this means
    // a fresh start is at full volume on the 0 to 100 scale.
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);
    EXPECT_EQ(Mix_Volume(-1, -1), 128);
    EXPECT_EQ(volMusica, 100u);
    EXPECT_EQ(volEfeitos, 100u);

    // After shutdown the flag is cleared, SDL audio is quit and the mixer reports no open device.
    TA2_Encerra();
    EXPECT_FALSE(TA2_inicializado);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(Mix_QuerySpec(&freq, &formato, &canais), 0);
}

TEST_F(Audio, StartReadsTheScreenWidthOrLeavesItUnknownWithoutAScreen)
{
    // With no video surface, lTela stays at -1, the unknown-width marker.
    ASSERT_EQ(SDL_GetVideoSurface(), nullptr);
    ASSERT_TRUE(TA2_Inicia());
    EXPECT_EQ(lTela, -1);
    TA2_Encerra();

    ASSERT_TRUE(t2d2test::IniciaSoftware(640, 480));
    // The second start reads the 640-pixel width of the software screen just opened. TearDown
    // closes both systems afterwards.
    ASSERT_TRUE(TA2_Inicia());
    EXPECT_EQ(lTela, 640);
}

TEST_F(Audio, StartIsRefusedSilentlyWhenSdlAudioIsAlreadyUp)
{
    // SDL audio is brought up outside Torvex Audio 2, which must then refuse to start and print
    // nothing.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    t2d2test::CapturaSaida saida;
    saida.Comeca();
    EXPECT_FALSE(TA2_Inicia());
    EXPECT_EQ(saida.Termina(), "");
    EXPECT_FALSE(TA2_inicializado);
    int freq;
    Uint16 formato;
    int canais;
    EXPECT_EQ(Mix_QuerySpec(&freq, &formato, &canais), 0);
    // Not started: the channel calls must leave the foreign audio alone and not crash.
    TA2_PausaEfeitos();
    TA2_ContinuaEfeitos();
    // Shutdown after a refused start must leave the foreign SDL audio running. TearDown quits it
    // afterwards.
    TA2_Encerra();
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "someone else's audio was shut down";
}

TEST_F(Audio, StartReportsAnAudioSubsystemThatCannotStart)
{
    // The previous driver setting is saved so that it can be put back before any check can end the
    // test.
    const char* antes = getenv("SDL_AUDIODRIVER");
    std::string salvo = antes ? antes : "";
    setenv("SDL_AUDIODRIVER", "nenhum_driver_assim", 1);
    t2d2test::CapturaSaida saida;
    saida.Comeca();
    bool ok = TA2_Inicia();
    std::string texto = saida.Termina();
    // The SDL error is read right after the failed start so that the message can be compared with
    // it.
    std::string erro = SDL_GetError();
    // When the variable was unset, it is put back as an empty string.
    setenv("SDL_AUDIODRIVER", salvo.c_str(), 1);

    EXPECT_FALSE(ok);
    EXPECT_EQ(texto, "N\xE3o conseguiu iniciar a Torvex Audio 2 (subseistema SDL). Erro do "
                     "sistema: " + erro + "\n");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // A failed start must not leave any state that blocks the next start.
    ASSERT_TRUE(TA2_Inicia()) << "a later start with a working driver must succeed";
}

// The disk driver starts, but its device cannot open a file in a folder that does not exist:
// the mixer fails to open and SDL audio must be shut down again.
TEST_F(Audio, StartReportsAMixerThatCannotOpen)
{
    const char* antes = getenv("SDL_AUDIODRIVER");
    std::string salvo = antes ? antes : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    // The output file sits in a folder that does not exist, so the disk device cannot open it.
    setenv("SDL_DISKAUDIOFILE", "/nao/existe/pasta/saida.raw", 1);
    t2d2test::CapturaSaida saida;
    saida.Comeca();
    // A stale error is planted beforehand, so the message cannot pass by carrying an old SDL
    // error.
    SDL_SetError("erro anterior");
    bool ok = TA2_Inicia();
    std::string texto = saida.Termina();
    setenv("SDL_AUDIODRIVER", salvo.c_str(), 1);
    unsetenv("SDL_DISKAUDIOFILE");
    const std::string inicio = "N\xE3o conseguiu iniciar a Torvex Audio 2 (formato de \xE1udio). "
                               "Erro do sistema: ";
    ASSERT_EQ(texto.compare(0, inicio.size(), inicio), 0) << texto;
    // The system error is whatever follows the fixed prefix, minus the final newline.
    std::string erro = texto.substr(inicio.size(), texto.size() - inicio.size() - 1);

    EXPECT_FALSE(ok);
    // The only newline in the text is its last character, so the message is exactly one line.
    EXPECT_EQ(texto.find('\n'), texto.size() - 1) << "one line, ended: " << texto;
    EXPECT_NE(erro, "erro anterior") << "the message must carry the failed open's error";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL audio must be quit again";
    EXPECT_FALSE(TA2_inicializado);
}

TEST_F(Audio, RestartAfterShutdownWorksAndEmptiesTheTables)
{
    // One file serves all three rounds. It is written before the first start.
    std::string tom = Tom("reinicio.wav");
    for (int volta = 0; volta < 3; ++volta) {
        SCOPED_TRACE(volta);
        ASSERT_TRUE(TA2_Inicia());
        unsigned h = TA2_CarregaEfeito(tom.c_str());
        // Handle 1 in every round shows that shutdown emptied the table. The second load of the
        // same name shares that entry, so shutdown must also free an entry with two users while
        // its sound is playing.
        ASSERT_EQ(h, 1u);
        TA2_CarregaEfeito(tom.c_str());
        EXPECT_GE(TA2_TocaEfeito(h, 0), 0);
        TA2_Encerra();
    }
}

// ---- Volumes -------------------------------------------------------------------------------

TEST_F(Audio, VolumesAreClampedAndMappedToTheMixerScale)
{
    // Each row gives the requested volumes, the values stored after clamping to 100, and the mixer
    // levels they map to.
    struct Caso {
        const char* nome;
        unsigned musica, efeitos;
        unsigned guardaMusica, guardaEfeitos;
        int mixerMusica, mixerEfeitos;
    };
    // The mixer level is the stored percentage times 128 divided by 100, truncated. 50 gives 64,
    // 10 gives 12 (12.8), 1 gives 1 (1.28), and anything above 100 is clamped to 100 and gives
    // 128.
    const Caso casos[] = {
        {"above range", 150, 150, 100, 100, 128, 128},
        {"full", 100, 100, 100, 100, 128, 128},
        {"half and tenth", 50, 10, 50, 10, 64, 12},
        {"one and zero", 1, 0, 1, 0, 1, 0},
        {"game's setting", 10, 100, 10, 100, 12, 128},
        {"largest unsigned", 4294967295u, 101, 100, 100, 128, 128},
    };
    Inicia();
    for (const Caso& c : casos) {
        EXPECT_TRUE(TA2_AjustaVolume(c.musica, c.efeitos)) << c.nome;
        EXPECT_EQ(volMusica, c.guardaMusica) << c.nome;
        EXPECT_EQ(volEfeitos, c.guardaEfeitos) << c.nome;
        EXPECT_EQ(Mix_VolumeMusic(-1), c.mixerMusica) << c.nome;
        // The effects volume must reach every allocated channel, not only the first.
        for (int canal = 0; canal < Mix_AllocateChannels(-1); ++canal)
            EXPECT_EQ(Mix_Volume(canal, -1), c.mixerEfeitos) << c.nome << " channel " << canal;
    }
}

TEST_F(Audio, VolumeWhileStoppedWarnsAndChangesNothing)
{
    Inicia();
    // Known non-default volumes are set so the check after shutdown can tell they were left alone.
    ASSERT_TRUE(TA2_AjustaVolume(50, 10));
    TA2_Encerra();
    t2d2test::CapturaSaida saida;
    saida.Comeca();
    EXPECT_FALSE(TA2_AjustaVolume(90, 90));
    // The warning ends without a newline, unlike the load messages.
    EXPECT_EQ(saida.Termina(), "Aten\xE7\xE3o: tentativa de mudar o volume do \xE1udio sem "
                               "iniciar o sistema de \xE1udio!");
    // The stored volumes keep the values set before shutdown.
    EXPECT_EQ(volMusica, 50u);
    EXPECT_EQ(volEfeitos, 10u);
}

// ---- Tables --------------------------------------------------------------------------------

TEST_F(Audio, SameNameIsSharedAndCountedForEffectsAndMusic)
{
    // The same scratch file is used for both cases. It is rewritten at the start of each one
    // because the previous case deleted it.
    std::string copia = PastaTemporaria() + "/compartilhado.wav";
    ASSERT_TRUE(Grava(copia, WavConstante(441, 500, 500)));
    Inicia();
    struct Caso {
        const char* nome;
        // The case table runs the same checks on the effect and music tables through these
        // function pointers. usuarios points at the user count of the first entry, which the first
        // load must take.
        unsigned (*carrega)(const char*);
        void (*remove)(unsigned);
        unsigned (*procura)(const char*);
        const char* mensagem;
        int* usuarios;
    };
    const Caso casos[] = {
        {"effect", TA2_CarregaEfeito, TA2_RemoveEfeito, TA2_ProcuraEfeito, "Carregou o efeito ",
         &efeitos[0].usuarios},
        {"music", TA2_CarregaMusica, TA2_RemoveMusica, TA2_ProcuraMusica,
         "Carregou a m\xFAsica ", &musicas[0].usuarios},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(Grava(copia, WavConstante(441, 500, 500))) << c.nome;
        t2d2test::CapturaSaida saida;
        saida.Comeca();
        unsigned a = c.carrega(copia.c_str());
        // Once the file is deleted, the second load can only succeed by sharing the entry found by
        // name.
        ASSERT_EQ(unlink(copia.c_str()), 0);  // a second read of the file would now fail
        unsigned b = c.carrega(copia.c_str());
        // Only the first load prints a line. Sharing an entry prints nothing.
        EXPECT_EQ(saida.Termina(), Carregou(c.mensagem, copia)) << c.nome;
        EXPECT_EQ(a, 1u) << c.nome;
        EXPECT_EQ(b, a) << c.nome;
        // Two loads of one name give one entry with two users.
        EXPECT_EQ(*c.usuarios, 2) << c.nome;
        EXPECT_EQ(c.procura(copia.c_str()), a) << c.nome;

        c.remove(a);
        EXPECT_EQ(*c.usuarios, 1) << c.nome;
        // With one user left, the entry and its name stay in place.
        EXPECT_EQ(c.procura(copia.c_str()), a) << c.nome << ": the first removal frees";
        c.remove(a);
        EXPECT_EQ(*c.usuarios, 0) << c.nome;
        EXPECT_EQ(c.procura(copia.c_str()), 0u) << c.nome;
        // Removing a free entry, handle 0, or a handle far past the table must do nothing and must
        // not crash.
        c.remove(a);  // already free
        c.remove(0);
        c.remove(100000);
        // Free entries have empty names, but looking up an empty or null name must not match them.
        EXPECT_EQ(c.procura(""), 0u) << c.nome << ": an empty entry is not a loaded name";
        EXPECT_EQ(c.procura(nullptr), 0u) << c.nome;
        saida.Comeca();
        // Loading the empty name goes on to read the file and fails with the load-failure line, so
        // no free entry is handed out.
        EXPECT_EQ(c.carrega(""), 0u) << c.nome << ": the empty name shares no free entry";
        EXPECT_EQ(saida.Termina(), ErroCarga("")) << c.nome;
        EXPECT_EQ(*c.usuarios, 0) << c.nome;
    }
    // After the last removal, the first entry holds no effect and no music.
    EXPECT_EQ(efeitos[0].efeito, nullptr);
    EXPECT_EQ(musicas[0].musica, nullptr);
}

TEST_F(Audio, NamesAreComparedAsPlainStrings)
{
    Tom("grafia.wav");
    char antes[4096];
    ASSERT_NE(getcwd(antes, sizeof antes), nullptr);
    // The working folder changes so that relative names resolve to the scratch file.
    ASSERT_EQ(chdir(PastaTemporaria().c_str()), 0);
    Inicia();
    // Names are compared as strings, not as files. "grafia.wav" and "./grafia.wav" point to the
    // same file but take entries 1 and 2, and the music table numbers its entries on its own.
    unsigned nu = TA2_CarregaEfeito("grafia.wav");
    unsigned ponto = TA2_CarregaEfeito("./grafia.wav");
    unsigned mnu = TA2_CarregaMusica("grafia.wav");
    unsigned mponto = TA2_CarregaMusica("./grafia.wav");
    // The capitalised spelling does not match the loaded entry. No file with that spelling is
    // written, so the load fails.
    unsigned maiuscula = TA2_CarregaEfeito("GRAFIA.wav");
    // The old folder is restored before any check, so a failed check cannot leave the process in
    // the scratch folder.
    ASSERT_EQ(chdir(antes), 0);
    EXPECT_EQ(nu, 1u);
    EXPECT_EQ(ponto, 2u);
    EXPECT_EQ(mnu, 1u);
    EXPECT_EQ(mponto, 2u);
    EXPECT_EQ(maiuscula, 0u);
    // The entry stores the name exactly as given, with its "./" prefix.
    EXPECT_STREQ(efeitos[1].apelido, "./grafia.wav");
    EXPECT_EQ(TA2_ProcuraEfeito("./grafia.wav"), 2u);
    EXPECT_EQ(TA2_ProcuraMusica("grafia.wav"), 1u);
}

TEST_F(Audio, FullTablesRefuseNewNamesButStillShareAndReuseTheLowestFreedEntry)
{
    struct Caso {
        const char* nome;
        unsigned tamanho;
        unsigned (*carrega)(const char*);
        void (*remove)(unsigned);
        const char* cheia;
        const char* carregou;
    };
    const Caso casos[] = {
        {"effects", TA2_MAX_EFEITOS, TA2_CarregaEfeito, TA2_RemoveEfeito,
         "Estourou o limite de efeitos sonoros carregados no sistema. ", "Carregou o efeito "},
        {"music", TA2_MAX_MUSICAS, TA2_CarregaMusica, TA2_RemoveMusica,
         "Estourou o limite de m\xFAsicas carregadas no sistema. ", "Carregou a m\xFAsica "},
    };
    Inicia();
    std::vector<std::string> nomes;
    // One set of TA2_MAX_EFEITOS + 3 tiny files serves both tables. Indexing nomes[c.tamanho + 2]
    // requires the music table to be no larger than the effect table.
    for (unsigned i = 0; i < TA2_MAX_EFEITOS + 3; ++i)
        nomes.push_back(Tom("t" + std::to_string(i) + ".wav", 8));

    for (const Caso& c : casos) {
        // A table filled in order hands out handles 1, 2, … up to its size.
        for (unsigned i = 0; i < c.tamanho; ++i)
            ASSERT_EQ(c.carrega(nomes[i].c_str()), i + 1) << c.nome << " " << i;

        t2d2test::CapturaSaida saida;
        saida.Comeca();
        // A new name, a file that does not exist, and a name already loaded are tried on the full
        // table. Only the loaded name gets a handle, and it gets its existing handle 4 without any
        // output.
        unsigned recusado = c.carrega(nomes[c.tamanho].c_str());
        unsigned ausente = c.carrega("/nao/existe.wav");
        unsigned compartilhado = c.carrega(nomes[3].c_str());
        std::string texto = saida.Termina();
        EXPECT_EQ(recusado, 0u) << c.nome;
        EXPECT_EQ(ausente, 0u) << c.nome << ": a full table is reported before the file is read";
        EXPECT_EQ(compartilhado, 4u) << c.nome;
        // Exactly two full-table messages appear, one for the new name and one for the missing
        // file, and neither ends with a newline.
        EXPECT_EQ(texto, std::string(c.cheia) + c.cheia) << c.nome;

        // The last entry (handle tamanho) and handle 3 are freed. The next two new names must then
        // take 3 first and tamanho second, and print normal load lines.
        unsigned altos = c.tamanho - 1, baixo = 2;
        c.remove(altos + 1);
        c.remove(baixo + 1);
        saida.Comeca();
        unsigned primeiro = c.carrega(nomes[c.tamanho + 1].c_str());
        unsigned segundo = c.carrega(nomes[c.tamanho + 2].c_str());
        texto = saida.Termina();
        EXPECT_EQ(primeiro, baixo + 1) << c.nome << ": the lowest free entry is taken first";
        EXPECT_EQ(segundo, altos + 1) << c.nome;
        EXPECT_EQ(texto, Carregou(c.carregou, nomes[c.tamanho + 1]) +
                             Carregou(c.carregou, nomes[c.tamanho + 2]))
            << c.nome;
    }
}

TEST_F(Audio, NamesThatDoNotFitAnEntryAreRefused)
{
    std::string pasta = PastaTemporaria();
    Tom("longo.wav");
    // The same file reached through a run of "./" so that the name has the wanted length.
    auto nomeDe = [&](size_t tamanho) {
        // The name is the folder, then a run of "/." pieces, then an optional extra "/", then
        // "/longo.wav". Every version names the same file.
        std::string fim = "/longo.wav";
        std::string meio;
        // Each "/." adds two bytes, and a single "/" fills an odd remainder. With a 10-byte folder
        // and a target of 25 bytes, the loop adds "/./." (24 bytes in all) and the slash makes 25.
        while (pasta.size() + meio.size() + fim.size() + 2 <= tamanho)
            meio += "/.";
        if (pasta.size() + meio.size() + fim.size() < tamanho)
            meio += "/";
        return pasta + meio + fim;
    };
    struct Caso {
        const char* nome;
        size_t tamanho;
        bool cabe;
    };
    // The cases sit on each side of the 2047-byte limit on the name an entry can hold.
    const Caso casos[] = {
        {"largest that fits", 2047, true},
        {"one byte too long", 2048, false},
        {"far too long", 3000, false},
    };
    Inicia();
    for (const Caso& c : casos) {
        std::string nome = nomeDe(c.tamanho);
        // The builder must hit the length exactly. Otherwise the case would not test the limit it
        // names.
        ASSERT_EQ(nome.size(), c.tamanho) << c.nome;
        for (int musica = 0; musica < 2; ++musica) {
            t2d2test::CapturaSaida saida;
            saida.Comeca();
            unsigned h = musica ? TA2_CarregaMusica(nome.c_str()) : TA2_CarregaEfeito(nome.c_str());
            std::string texto = saida.Termina();
            std::string caso = std::string(c.nome) + (musica ? " music" : " effect");
            if (c.cabe) {
                EXPECT_NE(h, 0u) << caso;
                EXPECT_EQ(texto, Carregou(musica ? "Carregou a m\xFAsica " : "Carregou o efeito ",
                                          nome))
                    << caso;
                // The accepted name is stored in full, not cut short.
                EXPECT_EQ(std::string(musica ? musicas[h - 1].apelido : efeitos[h - 1].apelido),
                          nome)
                    << caso;
            } else {
                EXPECT_EQ(h, 0u) << caso;
                // The refusal gives the name's length, the 2047-byte maximum and the first 64
                // bytes of the name. The literal is split after \xE7 so that the hex escape does
                // not swallow the following "a".
                EXPECT_EQ(texto, "Erro ao carregar o arquivo: o nome tem " +
                                     std::to_string(c.tamanho) +
                                     " bytes, o m\xE1ximo \xE9 2047 (come\xE7" "a por " +
                                     nome.substr(0, 64) + ").\n")
                    << caso;
            }
        }
    }
    t2d2test::CapturaSaida saida;
    saida.Comeca();
    // A null name gets its own message from both load functions and no entry.
    EXPECT_EQ(TA2_CarregaEfeito(nullptr), 0u);
    EXPECT_EQ(TA2_CarregaMusica(nullptr), 0u);
    EXPECT_EQ(saida.Termina(), "Erro ao carregar o arquivo: nome nulo.\n"
                               "Erro ao carregar o arquivo: nome nulo.\n");
    // Only the fitting name is in the tables.
    EXPECT_EQ(efeitos[1].efeito, nullptr);
    EXPECT_EQ(musicas[1].musica, nullptr);
}

// ---- Panning -------------------------------------------------------------------------------

TEST(AudioPan, PositionsGiveTheEightBitLevels)
{
    // Panning is checked on the function alone, with no mixer running.
    struct Caso {
        int posicao;
        int esquerda, direita;
    };
    // The levels match (100 − p)·254/200 on the left and (100 + p)·254/200 on the right,
    // truncated, with p clamped to [−100, 100]. For p = 50 that gives 63 and 190, for p = 1 it
    // gives 125 and 128, and the integer extremes act like ±100.
    const Caso casos[] = {
        {0, 127, 127},    {500, 0, 254},    {-100, 254, 0}, {-50, 190, 63},
        {100, 0, 254},    {-500, 254, 0},   {50, 63, 190},  {1, 125, 128},
        {-1, 128, 125},   {99, 1, 252},     {INT32_MIN, 254, 0}, {INT32_MAX, 0, 254},
    };
    for (const Caso& c : casos) {
        // Both outputs start at 1 so that a call which leaves one unwritten shows up as a
        // mismatch.
        Uint8 e = 1, d = 1;
        ta2_Panoramica(c.posicao, &e, &d);
        EXPECT_EQ(int(e), c.esquerda) << "position " << c.posicao;
        EXPECT_EQ(int(d), c.direita) << "position " << c.posicao;
    }
}

TEST(AudioPan, ScreenXRisesFromLeftToRightWithinRange)
{
    struct Caso {
        int x, largura, posicao;
    };
    // The rows match x·200/width − 100, clamped to [−100, 100]. 256 of 1024 gives −50, and a width
    // of 1 gives −100 at x 0 and 100 at x 1. A width of zero or below gives the centre, 0, and the
    // integer extremes clamp without overflowing.
    const Caso casos[] = {
        {0, 1024, -100}, {512, 1024, 0},  {1024, 1024, 100}, {-30, 1024, -100},
        {5000, 1024, 100}, {256, 1024, -50}, {0, 1, -100},    {1, 1, 100},
        {300, -1, 0},      {0, 0, 0},        {INT32_MAX, 1024, 100}, {INT32_MIN, 1024, -100},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ta2_PosicaoTela(c.x, c.largura), c.posicao)
            << "x " << c.x << " width " << c.largura;

    // For each width, every x from 0 to the width must give positions that never fall, start at
    // −100, stay at or below 100 and end at exactly 100.
    for (int largura : {1, 2, 3, 199, 200, 201, 640, 1023, 1024, 1920, 100000}) {
        int anterior = -100;
        EXPECT_EQ(ta2_PosicaoTela(0, largura), -100) << "width " << largura;
        for (int x = 0; x <= largura; ++x) {
            int p = ta2_PosicaoTela(x, largura);
            ASSERT_GE(p, anterior) << "falls at x " << x << " width " << largura;
            ASSERT_LE(p, 100) << "x " << x << " width " << largura;
            anterior = p;
        }
        EXPECT_EQ(anterior, 100) << "width " << largura;
    }
}

// What reaches the speakers: a constant tone played at each position, read from the mixer's
// final output. SDL_mixer scales a 16-bit sample by level/255.
TEST_F(Audio, PlayedEffectsAreHeardWithTheirPanning)
{
    const int16_t valor = 20000;
    std::string tom = PastaTemporaria() + "/constante.wav";
    // Two seconds of the tone at 44100 frames per second outlasts the four buffers awaited in each
    // case.
    ASSERT_TRUE(Grava(tom, WavConstante(44100 * 2, valor, valor)));
    // A 1000-pixel screen sets lTela, so screen x 250 becomes position −50, the same levels as
    // "half left".
    ASSERT_TRUE(t2d2test::IniciaSoftware(1000, 200));
    Inicia();
    unsigned h = TA2_CarregaEfeito(tom.c_str());
    ASSERT_NE(h, 0u);

    struct Caso {
        const char* nome;
        bool tela;
        int posicao;
        int esquerda, direita;
    };
    const Caso casos[] = {
        {"centre", false, 0, 127, 127},
        {"beyond the right", false, 500, 0, 254},
        {"left", false, -100, 254, 0},
        {"half left", false, -50, 190, 63},
        {"screen left edge", true, 0, 254, 0},
        {"screen centre", true, 500, 127, 127},
        {"screen right edge", true, 1000, 0, 254},
        {"screen quarter", true, 250, 190, 63},
    };
    Ouvinte ouvinte;
    ouvinte.Instala();
    for (const Caso& c : casos) {
        // The recorded output is cleared before each play, so only that case's sound is checked.
        ouvinte.Zera();
        int canal = c.tela ? TA2_TocaEfeitoTela(h, c.posicao) : TA2_TocaEfeito(h, c.posicao);
        ASSERT_GE(canal, 0) << c.nome;
        ASSERT_TRUE(ouvinte.EsperaBuffers(4)) << c.nome << ": the mixer does not run";
        // Halting right after the wait frees the channel for the next case and ends the sound at a
        // buffer edge.
        Mix_HaltChannel(canal);
        auto quadros = ouvinte.Quadros();
        ASSERT_FALSE(quadros.empty()) << c.nome << ": nothing was heard";
        // The expected sample is the tone scaled by the level out of 255. For example, 20000 × 127
        // / 255 gives 9960.
        int esperadoE = valor * c.esquerda / 255, esperadoD = valor * c.direita / 255;
        size_t errados = 0;
        // A frame counts as wrong only when a side is more than 2 off the expected value.
        for (auto [e, d] : quadros)
            if (std::abs(e - esperadoE) > 2 || std::abs(d - esperadoD) > 2)
                ++errados;
        // The last buffer may hold the tail of the halted sound as silence.
        EXPECT_LE(errados, 2048u) << c.nome << ": heard (" << quadros[0].first << ", "
                                  << quadros[0].second << "), expected (" << esperadoE << ", "
                                  << esperadoD << ")";
        // The very first frame must already carry the panning, so the position has to be set
        // before the sound starts, not after one buffer.
        EXPECT_EQ(quadros[0], std::make_pair(int16_t(esperadoE), int16_t(esperadoD)))
            << c.nome << ": the first buffer must already be panned";
    }
    ouvinte.Remove();
}

TEST_F(Audio, BadOrEmptyHandlesPlayNothing)
{
    Inicia();
    unsigned h = TA2_CarregaEfeito(Tom("valido.wav").c_str());
    ASSERT_EQ(h, 1u);
    struct Caso {
        const char* nome;
        unsigned id;
    };
    // The cases are 0, an empty entry, the last effect entry (512, empty), the first handle past
    // it (513) and the largest unsigned value.
    const Caso casos[] = {{"zero", 0}, {"empty entry", 2}, {"last entry, empty", 512},
                          {"past the table", 513}, {"huge", 4294967295u}};
    for (const Caso& c : casos) {
        // A bad handle makes either effect call return 0, not the −1 used for "no free channel",
        // and makes the music call return false. Nothing may start playing.
        EXPECT_EQ(TA2_TocaEfeito(c.id, 0), 0) << c.nome;
        EXPECT_EQ(TA2_TocaEfeitoTela(c.id, 10), 0) << c.nome;
        EXPECT_FALSE(TA2_TocaMusica(c.id, -1)) << c.nome;
        EXPECT_EQ(Mix_Playing(-1), 0) << c.nome;
        EXPECT_EQ(Mix_PlayingMusic(), 0) << c.nome;
    }
}

TEST_F(Audio, PlaysPastTheFreeChannelsReturnMinusOne)
{
    Inicia();
    // The two-second tone keeps every channel busy for the rest of the test.
    unsigned h = TA2_CarregaEfeito(Tom("longo_tom.wav", 44100 * 2).c_str());
    ASSERT_NE(h, 0u);
    int canais = Mix_AllocateChannels(-1);
    std::vector<int> usados;
    // One play per allocated channel must take every channel exactly once. After sorting, the
    // channels are 0, 1, …, n−1.
    for (int i = 0; i < canais; ++i)
        usados.push_back(TA2_TocaEfeito(h, 0));
    std::sort(usados.begin(), usados.end());
    for (int i = 0; i < canais; ++i)
        EXPECT_EQ(usados[i], i);
    // With no channel free, both effect calls return −1, unlike the 0 given for a bad handle.
    EXPECT_EQ(TA2_TocaEfeito(h, 30), -1);
    EXPECT_EQ(TA2_TocaEfeitoTela(h, 30), -1);
}

TEST_F(Audio, EffectsPauseAndResume)
{
    Inicia();
    unsigned h = TA2_CarregaEfeito(Tom("pausa.wav", 44100 * 2).c_str());
    int canal = TA2_TocaEfeito(h, 0);
    ASSERT_GE(canal, 0);
    TA2_PausaEfeitos();
    // Pausing must reach the channel already playing.
    EXPECT_EQ(Mix_Paused(canal), 1);
    TA2_ContinuaEfeitos();
    EXPECT_EQ(Mix_Paused(canal), 0);
    // Resuming brings the channel back to playing, not merely unpaused.
    EXPECT_EQ(Mix_Playing(canal), 1);
}

// ---- Music ---------------------------------------------------------------------------------

TEST_F(Audio, MusicRepeatsEndlesslyForMinusOneAndBelow)
{
    Inicia();
    // 10 ms of sound: a single play ends long before the mixer has run a few buffers.
    unsigned h = TA2_CarregaMusica(Tom("curta.wav", 441).c_str());
    ASSERT_NE(h, 0u);
    struct Caso {
        const char* nome;
        int vezes;
        bool repete;
    };
    // Any count of −1 or below, including INT32_MIN, must repeat the music without end. A count of
    // 1 plays once.
    const Caso casos[] = {{"minus five", -5, true}, {"minus one", -1, true}, {"once", 1, false},
                          {"minimum int", INT32_MIN, true}};
    Ouvinte ouvinte;
    ouvinte.Instala();
    for (const Caso& c : casos) {
        ASSERT_TRUE(TA2_TocaMusica(h, c.vezes)) << c.nome;
        ASSERT_TRUE(ouvinte.EsperaBuffers(8)) << c.nome;
        // After eight buffers the 10 ms sound has long ended unless it repeats, so "still playing"
        // tells the cases apart.
        EXPECT_EQ(Mix_PlayingMusic() != 0, c.repete) << c.nome;
        // The music is halted so that each case starts from silence.
        Mix_HaltMusic();
    }
    ouvinte.Remove();
}

TEST_F(Audio, MusicPausesResumesAndFadesOut)
{
    Inicia();
    const std::string arquivo = PastaTemporaria() + "/pausa.ogg";
    // One second of stereo Vorbis at 44100 Hz, long enough to be paused and faded while it plays.
    ASSERT_TRUE(Grava(arquivo, OggVorbis(2, 44100, 44100)));
    unsigned h = TA2_CarregaMusica(arquivo.c_str());
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(TA2_TocaMusica(h, -1));
    TA2_PausaMusica();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    TA2_ContinuaMusica();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // A 100 ms fade must leave the music in the fading-out state.
    TA2_FadeMusica(100);
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
    Ouvinte ouvinte;
    ouvinte.Instala();
    // The wait is up to 20 buffers for the fade to finish and stop the music.
    for (int i = 0; i < 20 && Mix_PlayingMusic(); ++i)
        ASSERT_TRUE(ouvinte.EsperaBuffers(1));
    ouvinte.Remove();
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "the fade must end in a stop";

    ASSERT_TRUE(TA2_TocaMusica(h, -1));
    // A 0 ms fade stops the music at once.
    TA2_FadeMusica(0);
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "a fade of 0 ms stops at once";
    ASSERT_TRUE(TA2_TocaMusica(h, -1));
    // The largest unsigned duration must still fade out rather than stop at once.
    TA2_FadeMusica(4294967295u);
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
}

// ---- Shutdown ------------------------------------------------------------------------------

TEST_F(Audio, ShutdownFreesSharedEntriesAndLeavesEverythingInert)
{
    std::string tom = Tom("encerra.wav", 44100);
    Inicia();
    // The effect entry has three users and the music entry two. Both sounds are playing when
    // shutdown runs, which must free everything.
    unsigned e = TA2_CarregaEfeito(tom.c_str());
    TA2_CarregaEfeito(tom.c_str());
    TA2_CarregaEfeito(tom.c_str());
    unsigned m = TA2_CarregaMusica(tom.c_str());
    TA2_CarregaMusica(tom.c_str());
    ASSERT_TRUE(TA2_TocaMusica(m, -1));
    ASSERT_GE(TA2_TocaEfeito(e, 0), 0);
    TA2_Encerra();

    // Every entry of both tables must be back to no sound, no users and an empty name.
    for (unsigned i = 0; i < TA2_MAX_EFEITOS; ++i)
        ASSERT_TRUE(efeitos[i].efeito == nullptr && efeitos[i].usuarios == 0 &&
                    efeitos[i].apelido[0] == '\0')
            << "effect entry " << i;
    for (unsigned i = 0; i < TA2_MAX_MUSICAS; ++i)
        ASSERT_TRUE(musicas[i].musica == nullptr && musicas[i].usuarios == 0 &&
                    musicas[i].apelido[0] == '\0')
            << "music entry " << i;

    t2d2test::CapturaSaida saida;
    saida.Comeca();
    // After shutdown the two loads each print a load-failure line and give handle 0. Every other
    // call prints nothing and has no effect.
    EXPECT_EQ(TA2_CarregaEfeito(tom.c_str()), 0u);
    EXPECT_EQ(TA2_CarregaMusica(tom.c_str()), 0u);
    EXPECT_EQ(TA2_TocaEfeito(e, 0), 0);
    EXPECT_FALSE(TA2_TocaMusica(m, -1));
    TA2_PausaEfeitos();
    TA2_ContinuaEfeitos();
    TA2_PausaMusica();
    TA2_ContinuaMusica();
    TA2_FadeMusica(10);
    TA2_RemoveEfeito(e);
    TA2_RemoveMusica(m);
    TA2_Sincroniza();
    TA2_Encerra();
    EXPECT_EQ(saida.Termina(), ErroCarga(tom) + ErroCarga(tom));
}

// ---- Sound files ---------------------------------------------------------------------------

struct Linha {
    // From a manifest row: whether the file is valid, and the recorded effect and music results
    // for this machine's SDL_mixer.
    std::string esperado, wav, mus;
};

std::map<std::string, Linha> LeManifesto()
{
    std::map<std::string, Linha> linhas;
    // When the file is missing, the map comes back empty, and the test's check for at least 30
    // rows catches that.
    std::ifstream f(PastaAudio() + "/manifest.tsv");
    std::string linha;
    std::getline(f, linha);  // column names
    while (std::getline(f, linha)) {
        std::vector<std::string> campos;
        std::stringstream ss(linha);
        std::string campo;
        while (std::getline(ss, campo, '\t'))
            campos.push_back(campo);
        // Rows with fewer than ten tab-separated fields are skipped. A repeated file name keeps
        // its last row.
        if (campos.size() >= 10)
            linhas[campos[0]] = {campos[7], campos[8], campos[9]};
    }
    return linhas;
}

bool Carrega(const std::string& coluna)
{
    // A result counts as a load when the column starts with "loaded". rfind from position 0 is a
    // prefix test.
    return coluna.rfind("loaded", 0) == 0;
}

// Files that SDL_mixer loads as music but cannot play safely; the audio part refuses them.
const std::map<std::string, std::string> musicaRecusada = {
    {"ng_sample-rate-max.ogg", "a rate of 2^32-1 Hz overflows the mixer's conversion buffer "
                               "when played"},
};

// Every sound file of the shared folder, loaded as an effect and as music, played, and freed.
// Files listed in the manifest must load or fail as it records for this machine's SDL_mixer
// (a crash there must become a clean refusal); files it does not list must at least load or
// fail cleanly.
TEST_F(Audio, EverySharedSoundFileLoadsOrFailsAsItsManifestSays)
{
    T2D2TEST_PEDE_TESTDATA("audio");
    auto manifesto = LeManifesto();
    ASSERT_GE(manifesto.size(), 30u) << "manifest.tsv not found in " << PastaAudio();
    std::vector<std::string> arquivos;
    DIR* d = opendir(PastaAudio().c_str());
    ASSERT_NE(d, nullptr);
    while (dirent* ent = readdir(d)) {
        std::string n = ent->d_name;
        // Only the sound files are kept. The folder's readme, manifest and checksum list are
        // skipped.
        if (n != "." && n != ".." && n != "README.md" && n != "manifest.tsv" && n != "SHA256SUMS")
            arquivos.push_back(n);
    }
    closedir(d);
    // Sorting makes the files run in the same order every time.
    std::sort(arquivos.begin(), arquivos.end());
    // Every name in the manifest must be a file in the folder.
    for (const auto& [nome, linha] : manifesto)
        EXPECT_NE(std::find(arquivos.begin(), arquivos.end(), nome), arquivos.end())
            << nome << " is in the manifest but not in the folder";

    // One started system and one listener serve every file in turn.
    Inicia();
    Ouvinte ouvinte;
    ouvinte.Instala();
    for (const std::string& nome : arquivos) {
        std::string caminho = PastaAudio() + "/" + nome;
        auto it = manifesto.find(nome);
        t2d2test::CapturaSaida saida;
        saida.Comeca();
        unsigned e = TA2_CarregaEfeito(caminho.c_str());
        unsigned m = TA2_CarregaMusica(caminho.c_str());
        std::string texto = saida.Termina();
        // Each file prints exactly two lines, the effect's result and then the music's, and each
        // line must agree with the handle returned.
        std::string esperado = (e ? Carregou("Carregou o efeito ", caminho) : ErroCarga(caminho)) +
                               (m ? Carregou("Carregou a m\xFAsica ", caminho) : ErroCarga(caminho));
        EXPECT_EQ(texto, esperado) << nome;
        if (it != manifesto.end()) {
            const Linha& l = it->second;
            EXPECT_EQ(e != 0, Carrega(l.wav)) << nome << " as an effect: " << l.wav;
            auto recusa = musicaRecusada.find(nome);
            if (recusa != musicaRecusada.end()) {
                // For the listed files, the refusal takes the place of the manifest's music
                // result.
                EXPECT_EQ(m, 0u) << nome << ": " << recusa->second;
            } else {
                EXPECT_EQ(m != 0, Carrega(l.mus)) << nome << " as music: " << l.mus;
            }
            // A file the manifest calls valid must load as an effect.
            if (l.esperado == "yes") {
                EXPECT_NE(e, 0u) << nome << " is a valid file";
            }
        }
        // The mixer refuses to play a sample without sound (-1).
        if (e) {
            // Playing at position −30 succeeds exactly when the loaded sample has at least one
            // byte of sound.
            EXPECT_EQ(TA2_TocaEfeito(e, -30) >= 0, efeitos[e - 1].efeito->alen > 0) << nome;
        }
        if (m) {
            // Loaded music must be accepted for playing.
            EXPECT_TRUE(TA2_TocaMusica(m, 0)) << nome;
        }
        // Two buffers make the mixer actually process the file's data before it is freed.
        EXPECT_TRUE(ouvinte.EsperaBuffers(2)) << nome;
        // Every channel is halted before removal. Removing handle 0 after a failed load is
        // harmless, as shown above.
        Mix_HaltChannel(-1);
        TA2_RemoveEfeito(e);
        TA2_RemoveMusica(m);
        // After removal, neither table knows the name any longer.
        EXPECT_EQ(TA2_ProcuraEfeito(caminho.c_str()), 0u) << nome;
        EXPECT_EQ(TA2_ProcuraMusica(caminho.c_str()), 0u) << nome;
    }
    ouvinte.Remove();
}

// WAV layouts that SDL_mixer's music reader cannot survive (a double free when another chunk
// precedes the format, an endless loop without a data chunk) are refused before it sees them;
// layouts it reads well still load.
TEST_F(Audio, WavMusicThatWouldBreakTheMixerIsRefusedCleanly)
{
    std::string dados = DadosConstantes(441, 100, 100);
    // A format chunk with only 12 bytes, shorter than the 16 of a PCM format.
    std::string curto = Bloco("fmt ", std::string(12, '\1'));
    std::string grande = "JUNK";
    // A JUNK chunk with no body whose size field claims 0xFFFFFFF0 bytes, far past the end of any
    // file here.
    Poe32(grande, 0xFFFFFFF0u);
    struct Caso {
        const char* nome;
        std::string bytes;
        bool musica;
    };
    // The same file is loaded as music in each layout. A chunk before the format may be accepted
    // or refused depending on its kind and the format's bit depth, and any layout without a usable
    // format and data is refused.
    const Caso casos[] = {
        {"plain", Riff({Formato(16), dados}), true},
        {"LIST and fact before the format", Riff({Bloco("LIST", "abcdefgh"), Bloco("fact", "1234"),
                                                  Formato(16), dados}), true},
        {"chunks between format and data", Riff({Formato(8), Bloco("cue ", "12345678"),
                                                 Bloco("LIST", "xy"), dados}), true},
        {"JUNK before a 24-bit format", Riff({Bloco("JUNK", std::string(28, '\0')), Formato(24),
                                              dados}), false},
        {"bext before a 16-bit format", Riff({Bloco("bext", std::string(60, 'b')), Formato(16),
                                              dados}), false},
        {"no data chunk", Riff({Formato(16), Bloco("LIST", "0123456789")}), false},
        {"format only", Riff({Formato(16)}), false},
        {"format chunk too short", Riff({curto, dados}), false},
        {"huge chunk size", Riff({Formato(16)}) + grande, false},
        {"LIST past the end", Riff({Formato(16)}).substr(0, 12) + grande, false},
        {"24-bit", Riff({Formato(24), dados}), false},
        {"header only", Riff({}), false},
    };
    Inicia();
    for (const Caso& c : casos) {
        std::string caminho = PastaTemporaria() + "/musica_teste.wav";
        // Every case rewrites the same path.
        ASSERT_TRUE(Grava(caminho, c.bytes)) << c.nome;
        unsigned h = CarregaMusicaConferindo(caminho, c.musica, c.nome);
        if (h) {
            EXPECT_TRUE(TA2_TocaMusica(h, 0)) << c.nome;
        }
        // The music is freed even when it was refused. Removing handle 0 does nothing.
        TA2_RemoveMusica(h);
    }
}

// Ogg Vorbis streams whose format SDL cannot convert to the mixer's would overflow SDL_mixer's
// music buffer when played; they are refused at load, in any link of a chained file.
TEST_F(Audio, OggMusicWithAnUnconvertibleFormatIsRefused)
{
    // A one-channel 8000 Hz stream of 80 frames, small enough to patch.
    std::string original = OggVorbis(1, 8000, 80);
    ASSERT_GT(original.size(), 60u);
    // An Ogg page header is 27 bytes and byte 26 is its segment count. The first packet therefore
    // starts right after the segment table.
    const size_t pacote = 27 + uint8_t(original[26]);
    // The Vorbis identification packet begins with type 1 and "vorbis". After a 4-byte version,
    // byte 11 holds the channel count and bytes 12 to 15 the rate.
    ASSERT_EQ(original.compare(pacote, 7, "\x01vorbis"), 0);
    auto comFormato = [&](int canais, uint32_t taxa) {
        std::string s = original;
        s[pacote + 11] = char(canais);
        // The rate is written little-endian. 8000 (0x1F40) becomes the bytes 0x40, 0x1F, 0, 0.
        for (int i = 0; i < 4; ++i)
            s[pacote + 12 + i] = char((taxa >> (8 * i)) & 0xFF);
        // The page checksum is recomputed so that libogg still accepts the patched page.
        RefazCrcOgg(s, 0);
        return s;
    };
    std::string semCrc = comFormato(1, 0xFFFFFFFFu);
    semCrc[pacote + 20] ^= 0x55;  // checksum no longer holds: libogg would skip the page
    struct Caso {
        const char* nome;
        std::string bytes;
        const char* arquivo;
        bool musica;
    };
    // Acceptance depends on the content, not on the file extension. Rates of 2^31 and above and
    // twelve channels are refused, six channels are accepted, and a chained file is refused when
    // any link is unconvertible.
    const Caso casos[] = {
        {"unchanged", original, "a.ogg", true},
        {"rate 8000", comFormato(1, 8000), "a.ogg", true},
        {"rate 2^31", comFormato(1, 0x80000000u), "a.ogg", false},
        {"rate 2^32-1", comFormato(1, 0xFFFFFFFFu), "a.ogg", false},
        {"rate 2^32-1, other name", comFormato(1, 0xFFFFFFFFu), "a.musica", false},
        {"rate 2^32-1, OGG in capitals", comFormato(1, 0xFFFFFFFFu), "a.OGG", false},
        {"six channels", comFormato(6, 4000), "a.ogg", true},
        {"twelve channels", comFormato(12, 4000), "a.ogg", false},
        {"second link of a chain unconvertible", original + comFormato(1, 0xFFFFFFFFu), "a.ogg",
         false},
        {"two good links", original + comFormato(2, 22050), "a.ogg", true},
        {"first page damaged", semCrc, "a.ogg", false},
        {"named .ogg, not Ogg", "not an ogg file at all", "a.ogg", false},
    };
    Inicia();
    for (const Caso& c : casos) {
        std::string caminho = PastaTemporaria() + "/" + c.arquivo;
        ASSERT_TRUE(Grava(caminho, c.bytes)) << c.nome;
        unsigned h = CarregaMusicaConferindo(caminho, c.musica, c.nome);
        // Each accepted stream must also play through two buffers.
        if (h) {
            Ouvinte ouvinte;
            ouvinte.Instala();
            EXPECT_TRUE(TA2_TocaMusica(h, 0)) << c.nome;
            EXPECT_TRUE(ouvinte.EsperaBuffers(2)) << c.nome;
            ouvinte.Remove();
        }
        TA2_RemoveMusica(h);
        // Each file is deleted after its case, so the different names do not pile up in the
        // scratch folder.
        unlink(caminho.c_str());
    }
}

}  // namespace
