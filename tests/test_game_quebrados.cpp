// The real game with one broken asset at a time: each of its 53 files missing, empty, cut at
// half, overwritten with random bytes, and replaced by a picture of half its size (a sound by a
// picture). Each case runs in a child process from a folder holding the build's assets with the
// one broken file: the whole flow (language menu, both manual pages, credits, an attempt that
// ends on a wall, the death slide, the menu's quit key) is replayed with the keys and frames of a
// run with intact assets, frames unpaced and mostly not drawn. Checked per case: no crash; the
// log is the intact run's, plus the library's failure line for that load (a sound that loads
// after all logs its success line instead); and the outcome in the table below. Also: the game
// without a sound device runs silent to a clean quit, and on an X server without GLX it stops
// with the failure lines of the library's start and a non-zero status.
#include "jogo_teste.h"
#include "jogo_processo.h"

#include <SDL/SDL_image.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum Dano { FALTA, VAZIO, METADE, LIXO, TAMANHO, NDANOS };
const char* const nomesDano[] = {"missing", "empty", "cut at half", "garbage", "wrong size"};

// What the game does with a broken file. CORRE: the whole flow to a clean quit, frame for frame
// as with intact assets. SEM_MORTE: a clean quit, but the attempt never meets the wall (the
// robot's or the wall's shape is gone), so the flow is ended by Esc and space. SAI: a clear line
// and a non-zero status.
enum Desfecho { CORRE, SEM_MORTE, SAI };
const char* const nomesDesfecho[] = {"whole flow", "no wall death", "exits"};

struct Arquivo {
    const char* nome;
    int largura, altura;  // the sprite size the game asks for; 0 x 0 for a whole picture
    bool som;
    Desfecho desfecho[NDANOS];  // per damage; a half-size picture may still load
};

#define C CORRE
#define M SEM_MORTE
// Every file of the game, in its load order.
const Arquivo arquivos[] = {
    {"loading.jpg", 0, 0, false, {C, C, C, C, C}},
    {"menu_idiomas.jpg", 0, 0, false, {C, C, C, C, C}},
    {"preto.png", 0, 0, false, {C, C, C, C, C}},
    {"gordura.png", 70, 60, false, {C, C, C, C, C}},
    {"sprite_2.png", 80, 80, false, {C, C, C, C, C}},
    {"nano_c.png", 0, 0, false, {M, M, M, M, C}},
    {"morreu.ogg", 0, 0, true, {C, C, C, C, C}},
    {"Colision_Mapa_01.png", 0, 0, false, {M, M, M, M, C}},
    {"Colision_Mapa_02.png", 0, 0, false, {C, C, C, C, C}},
    {"Colision_Mapa_03.png", 0, 0, false, {C, C, C, C, C}},
    {"Colision_Mapa_04.png", 0, 0, false, {C, C, C, C, C}},
    {"Colision_Mapa_05.png", 0, 0, false, {C, C, C, C, C}},
    {"Colision_Mapa_06.png", 0, 0, false, {C, C, C, C, C}},
    {"Colision_Mapa_07.png", 0, 0, false, {C, C, C, C, C}},
    {"Colision_Mapa_08.png", 0, 0, false, {C, C, C, C, C}},
    {"Colision_Mapa_09.png", 0, 0, false, {C, C, C, C, C}},
    {"Colision_Mapa_10.png", 0, 0, false, {C, C, C, C, C}},
    {"Mapa_01.png", 0, 0, false, {C, C, C, C, C}},
    {"Mapa_02.png", 0, 0, false, {C, C, C, C, C}},
    {"Mapa_03.png", 0, 0, false, {C, C, C, C, C}},
    {"Mapa_04.png", 0, 0, false, {C, C, C, C, C}},
    {"Mapa_05.png", 0, 0, false, {C, C, C, C, C}},
    {"Mapa_06.png", 0, 0, false, {C, C, C, C, C}},
    {"Mapa_07.png", 0, 0, false, {C, C, C, C, C}},
    {"Mapa_08.png", 0, 0, false, {C, C, C, C, C}},
    {"Mapa_09.png", 0, 0, false, {C, C, C, C, C}},
    {"Mapa_10.png", 0, 0, false, {C, C, C, C, C}},
    {"Fundo_01_oti.jpg", 0, 0, false, {C, C, C, C, C}},
    {"Fundo_02_oti.jpg", 0, 0, false, {C, C, C, C, C}},
    {"nano.png", 160, 160, false, {C, C, C, C, C}},
    {"bgmusic.ogg", 0, 0, true, {C, C, C, C, C}},
    {"core.png", 100, 100, false, {C, C, C, C, C}},
    {"batida.wav", 0, 0, true, {C, C, C, C, C}},
    {"seta_baixo.png", 105, 65, false, {C, C, C, C, C}},
    {"seta_cima.png", 105, 65, false, {C, C, C, C, C}},
    {"sobre_barra.png", 0, 0, false, {C, C, C, C, C}},
    {"barra2.png", 0, 0, false, {C, C, C, C, C}},
    {"menup.jpg", 0, 0, false, {C, C, C, C, C}},
    {"manual2p.jpg", 0, 0, false, {C, C, C, C, C}},
    {"manual3p.jpg", 0, 0, false, {C, C, C, C, C}},
    {"creditosp.jpg", 0, 0, false, {C, C, C, C, C}},
    {"perdeup.jpg", 0, 0, false, {C, C, C, C, C}},
    {"ganhoup.jpg", 0, 0, false, {C, C, C, C, C}},
    {"abertura4p.jpg", 0, 0, false, {C, C, C, C, C}},
    {"espaco2p.png", 105, 65, false, {C, C, C, C, C}},
    // The English pictures are loaded only when English is chosen; the flow here is the
    // Portuguese one, so they must not matter at all.
    {"menue.jpg", 0, 0, false, {C, C, C, C, C}},
    {"manual2e.jpg", 0, 0, false, {C, C, C, C, C}},
    {"manual3e.jpg", 0, 0, false, {C, C, C, C, C}},
    {"creditose.jpg", 0, 0, false, {C, C, C, C, C}},
    {"perdeue.jpg", 0, 0, false, {C, C, C, C, C}},
    {"ganhoue.jpg", 0, 0, false, {C, C, C, C, C}},
    {"abertura4e.jpg", 0, 0, false, {C, C, C, C, C}},
    {"espaco2e.png", 105, 65, false, {C, C, C, C, C}},
};
#undef C
#undef M

// One key event of the flow, at the frame it is pushed in.
struct Evento {
    int quadro;
    SDLKey tecla;
    bool desce;
};

// What a run in a child process left behind.
struct Resultado {
    bool terminou = false;  // exited (not killed by a signal, not hung)
    int status = -1;
    int quadros = 0;        // frames presented or passed in fast mode
    bool vigia = false;     // the flow did not end by itself: Esc and space ended it
    std::string log;
};

const int quadrosExtra = 400;  // frames past the intact run before Esc and space step in

// Runs the game in the folder pasta in a child process. Given no events, the flow is found by
// watching what the frames draw (intact assets) and its events are written to eventosSaida;
// given events, they are replayed as they are.
pid_t Comeca(const std::string& pasta, const std::vector<Evento>* eventos, int quadrosRef)
{
    const std::string arqLog = pasta + "/log", arqRes = pasta + "/resultado";
    pid_t pid = fork();
    if (pid == 0) {
        alarm(240);  // a hung child ends as if it had crashed
        int o = open(arqLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || dup2(o, 1) < 0 || chdir(pasta.c_str()) != 0)
            _exit(126);
        if (!getenv("QDEBUG")) {
            int e = open("/dev/null", O_WRONLY);
            dup2(e, 2);
        }
        if (getenv("ZENTRIVO_TESTE_SEM_SOM"))
            setenv("SDL_AUDIODRIVER", "nenhum_dispositivo", 1);
        jogoteste::RelogioSemEspera relogio;
        resetpos();
        idioma = 0;
        std::vector<Evento> gravados;
        t2d2test::Roteiro& r = t2d2test::Roteiro::Atual();
        r.Instala();
        auto empurra = [&](int q, SDLKey k, bool desce) {
            (desce ? r.TeclaDesce(q, k) : r.TeclaSobe(q, k));
            gravados.push_back({q, k, desce});
        };
        if (eventos)
            for (const Evento& ev : *eventos)
                (ev.desce ? r.TeclaDesce(ev.quadro, ev.tecla) : r.TeclaSobe(ev.quadro, ev.tecla));
        jogoteste::Quadro antes, agora;
        int passo = 0, quadros = 0;
        bool vigia = false;
        r.aCadaQuadro = [&](int q) {
            quadros = q + 1;
            if (getenv("QDEBUG") && q % 50 == 0) fprintf(stderr, "q %d t %u\n", q, SDL_GetTicks());
            jogoteste::Gravador::Instala();
            antes = std::move(agora);
            agora = jogoteste::Gravador::Retira();
            // Every screen is drawn now and then; the frames between only run the logic.
            jogoteste::Gravador::rapido = q >= 3 && q % 16 != 0;
            if (eventos) {
                if (quadrosRef > 0 && q > quadrosRef + quadrosExtra) {
                    vigia = true;
                    if (q % 2 == 0)
                        r.Toque(q, (q / 2) % 2 ? SDLK_ESCAPE : SDLK_SPACE, 1);
                }
                return;
            }
            using jogoteste::Mostra;
            using jogoteste::Vazio;
            auto menu = [&] { return Vazio(agora) && Mostra(antes, "menup.jpg"); };
            auto slide = [&](const char* s) { return Vazio(agora) && Mostra(antes, s, 0); };
            switch (passo) {
            case 0:
                if (Mostra(agora, "menu_idiomas.jpg"))
                    empurra(q, SDLK_p, true), empurra(q + 1, SDLK_p, false), ++passo;
                break;
            case 1:
                if (menu())
                    empurra(q, SDLK_t, true), empurra(q + 1, SDLK_t, false), ++passo;
                break;
            case 2:
            case 3:
                if (slide(passo == 2 ? "manual3p.jpg" : "manual2p.jpg"))
                    empurra(q, SDLK_SPACE, true), empurra(q + 1, SDLK_SPACE, false), ++passo;
                break;
            case 4:
                if (menu())
                    empurra(q, SDLK_c, true), empurra(q + 1, SDLK_c, false), ++passo;
                break;
            case 5:
                if (slide("creditosp.jpg"))
                    empurra(q, SDLK_SPACE, true), empurra(q + 1, SDLK_SPACE, false), ++passo;
                break;
            case 6:
                if (menu())
                    empurra(q, SDLK_j, true), empurra(q + 1, SDLK_j, false), ++passo;
                break;
            case 7:
                if (slide("abertura4p.jpg"))
                    empurra(q, SDLK_SPACE, true), empurra(q + 1, SDLK_SPACE, false), ++passo;
                break;
            case 8:
                // The attempt's first frame: steer up until the wall ends it.
                if (Mostra(agora, "abertura4p.jpg", 255) && !Vazio(antes))
                    empurra(q, jogoteste::teclaSegundo, true), ++passo;
                break;
            case 9:
                if (slide("perdeup.jpg")) {
                    empurra(q, jogoteste::teclaSegundo, false);
                    empurra(q, SDLK_SPACE, true), empurra(q + 1, SDLK_SPACE, false), ++passo;
                }
                break;
            case 10:
                if (menu())
                    empurra(q, SDLK_s, true), empurra(q + 1, SDLK_s, false), ++passo;
                break;
            }
        };
        int status = SDL_main(0, nullptr);
        fflush(stdout);
        if (FILE* f = fopen(arqRes.c_str(), "w")) {
            fprintf(f, "%d %d %d %zu\n", status, quadros, vigia ? 1 : 0, gravados.size());
            for (const Evento& ev : gravados)
                fprintf(f, "%d %d %d\n", ev.quadro, int(ev.tecla), ev.desce ? 1 : 0);
            fclose(f);
        }
        _exit(status);
    }
    return pid;
}

// What the child that ran in pasta left, given its wait status.
Resultado Colhe(const std::string& pasta, int estado, std::vector<Evento>* eventosSaida = nullptr)
{
    Resultado res;
    const std::string arqLog = pasta + "/log", arqRes = pasta + "/resultado";
    if (!WIFEXITED(estado))
        return res;
    int status = WEXITSTATUS(estado);
    res.log = jogoprocesso::LeTudo(arqLog);
    std::ifstream f(arqRes);
    int st = -1, v = 0;
    size_t n = 0;
    if (!(f >> st >> res.quadros >> v >> n))
        return res;  // killed by a signal before it could write
    res.terminou = true;
    res.status = status;
    res.vigia = v != 0;
    for (size_t i = 0; i < n && eventosSaida; ++i) {
        Evento ev{};
        int t = 0, d = 0;
        f >> ev.quadro >> t >> d;
        ev.tecla = SDLKey(t);
        ev.desce = d != 0;
        eventosSaida->push_back(ev);
    }
    return res;
}

std::string Le(const std::string& caminho)
{
    return jogoprocesso::LeTudo(caminho);
}

void Escreve(const std::string& caminho, const std::string& bytes)
{
    std::ofstream(caminho, std::ios::binary) << bytes;
}

// A copy of the picture at half its width and height, as a BMP file's bytes (the loader goes
// by the bytes, not the name); "" when the picture cannot be read.
std::string MeiaFigura(const std::string& caminho, const std::string& destino)
{
    SDL_Surface* s = IMG_Load(caminho.c_str());
    if (!s)
        return "";
    SDL_Surface* c = SDL_CreateRGBSurface(SDL_SWSURFACE, s->w / 2, s->h / 2, 32, 0x000000FF,
                                          0x0000FF00, 0x00FF0000, 0xFF000000);
    SDL_Surface* f = SDL_ConvertSurface(s, c->format, SDL_SWSURFACE);
    SDL_LockSurface(c);
    for (int y = 0; y < c->h; ++y)
        for (int x = 0; x < c->w; ++x)
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(c->pixels) + y * c->pitch)[x] =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(f->pixels) + 2 * y * f->pitch)[2 * x];
    SDL_UnlockSurface(c);
    SDL_SaveBMP(c, destino.c_str());
    SDL_FreeSurface(f);
    SDL_FreeSurface(c);
    SDL_FreeSurface(s);
    return Le(destino);
}

// The library's line for a picture that cannot be used, or "" when it loads; the line of a
// failed read ends in SDL's own text, so only its start is given, ending in "Erro: ".
std::string LinhaFigura(const Arquivo& a, const std::string& caminho, const std::string& nome)
{
    SDL_Surface* s = IMG_Load(caminho.c_str());
    if (!s)
        return "A fun\xE7\xE3o T2D2_CarregaSPriteset falhou ao carregar o arquivo ./rsrc/" + nome +
               ". Erro: ";
    int w = s->w, h = s->h;
    SDL_FreeSurface(s);
    if (a.largura && a.altura && w % a.largura && h % a.altura)
        return "A imagem ./rsrc/" + nome + " n\xE3o pode ser usada como fonte de sprites de tamanho " +
               std::to_string(a.largura) + "x" + std::to_string(a.altura) + "\n.";
    return "";
}

// The log without the first text that starts with inicio and ends with the first fim after it
// (with fim empty: inicio alone); false when there is none.
bool TiraLinha(std::string& log, const std::string& inicio, const std::string& fim = "")
{
    size_t p = log.find(inicio);
    if (p == std::string::npos)
        return false;
    size_t f = p + inicio.size();
    if (!fim.empty()) {
        f = log.find(fim, f);
        if (f == std::string::npos)
            return false;
        f += fim.size();
    }
    log.erase(p, f - p);
    return true;
}

class AtivosQuebrados : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        base_ = new t2d2test::PastaTemp("quebrados");
        std::string pasta = Prepara("intacto", "", "");
        pid_t pid = Comeca(pasta, nullptr, 0);
        int estado = 0;
        waitpid(pid, &estado, 0);
        ref_ = new Resultado(Colhe(pasta, estado, &eventos_));
    }
    static void TearDownTestSuite()
    {
        delete ref_;
        delete base_;
    }

    // A folder with rsrc/ holding links to every asset of the build but nome, which holds
    // bytes (or nothing at all when falta).
    static std::string Prepara(const std::string& caso, const std::string& nome,
                               const std::string& bytes, bool falta = false)
    {
        std::string pasta = *base_ / caso;
        mkdir(pasta.c_str(), 0755);
        mkdir((pasta + "/rsrc").c_str(), 0755);
        for (const Arquivo& a : arquivos) {
            std::string destino = pasta + "/rsrc/" + a.nome;
            if (a.nome == nome) {
                if (!falta)
                    Escreve(destino, bytes);
                continue;
            }
            std::string origem = std::string(ZENTRIVO_BUILD_DIR) + "/rsrc/" + a.nome;
            if (symlink(origem.c_str(), destino.c_str()) != 0)
                ADD_FAILURE() << "cannot link " << destino;
        }
        return pasta;
    }

    static inline t2d2test::PastaTemp* base_ = nullptr;
    static inline Resultado* ref_ = nullptr;
    static inline std::vector<Evento> eventos_;
};

TEST_F(AtivosQuebrados, EveryFileBrokenInEveryWayInTurn)
{
    ASSERT_TRUE(ref_->terminou);
    ASSERT_EQ(ref_->status, 0);
    ASSERT_EQ(eventos_.size(), 22u) << "the intact run did not go through the whole flow";
    int jobs = 3;
    if (const char* v = getenv("ZENTRIVO_BROKEN_JOBS"))
        jobs = std::max(1, atoi(v));
    // Every file in every way takes 265 runs of the game; by default each file is broken in one
    // way, the ways taken in turn down the table, and ZENTRIVO_BROKEN_ALL=1 runs them all.
    const char* todos = getenv("ZENTRIVO_BROKEN_ALL");
    const bool tudo = todos && atoi(todos) != 0;

    struct Caso {
        const Arquivo* a;
        Dano d;
        std::string pasta;
        std::string linha;  // the failure line expected, or the start of it
    };
    std::vector<Caso> casos;
    std::mt19937 aleatorio(53);
    for (const Arquivo& a : arquivos) {
        std::string original = Le(std::string(ZENTRIVO_BUILD_DIR) + "/rsrc/" + a.nome);
        ASSERT_FALSE(original.empty()) << a.nome;
        for (int d = 0; d < NDANOS; ++d) {
            if (!tudo && d != (&a - arquivos) % NDANOS)
                continue;
            std::string caso = std::string(a.nome) + "." + std::to_string(d), bytes;
            switch (Dano(d)) {
            case FALTA:
            case VAZIO: break;
            case METADE: bytes = original.substr(0, original.size() / 2); break;
            case LIXO:
                bytes.resize(original.size());
                for (char& c : bytes)
                    c = char(aleatorio());
                break;
            case TAMANHO: {
                // A sound gets a picture in its place.
                std::string fonte = std::string(ZENTRIVO_BUILD_DIR) + "/rsrc/" +
                                    (a.som ? "nano_c.png" : a.nome);
                bytes = MeiaFigura(fonte, *base_ / (caso + ".bmp"));
                ASSERT_FALSE(bytes.empty()) << a.nome;
                break;
            }
            case NDANOS: break;
            }
            std::string pasta = Prepara(caso, a.nome, bytes, d == FALTA);
            std::string linha;
            if (&a - arquivos >= 45)
                linha = "";
            else if (a.som)
                linha = "Erro ao carregar o arquivo ./rsrc/" + std::string(a.nome) + ".\n";
            else
                linha = LinhaFigura(a, pasta + "/rsrc/" + a.nome, a.nome);
            casos.push_back({&a, Dano(d), pasta, linha});
        }
    }

    // Several children at a time.
    std::vector<Resultado> resultados(casos.size());
    std::map<pid_t, size_t> rodando;
    for (size_t proximo = 0; proximo < casos.size() || !rodando.empty();) {
        while (proximo < casos.size() && int(rodando.size()) < jobs) {
            pid_t pid = Comeca(casos[proximo].pasta, &eventos_, ref_->quadros);
            ASSERT_GT(pid, 0);
            rodando[pid] = proximo++;
        }
        int estado = 0;
        pid_t pid = waitpid(-1, &estado, 0);
        ASSERT_GT(pid, 0);
        auto it = rodando.find(pid);
        if (it == rodando.end())
            continue;  // not one of ours (the display server)
        resultados[it->second] = Colhe(casos[it->second].pasta, estado);
        rodando.erase(it);
    }

    std::map<std::string, int> resumo;  // damage and outcome -> cases
    for (size_t i = 0; i < casos.size(); ++i) {
        const Caso& c = casos[i];
        const Resultado& r = resultados[i];
        SCOPED_TRACE(std::string(c.a->nome) + ", " + nomesDano[c.d]);
        ASSERT_TRUE(r.terminou) << "crashed or hung";
        Desfecho esperado = c.a->desfecho[c.d];
        Desfecho visto = r.status != 0 ? SAI : (r.vigia ? SEM_MORTE : CORRE);
        if (visto == CORRE && r.quadros != ref_->quadros)
            ADD_FAILURE() << "the flow took " << r.quadros << " frames, " << ref_->quadros
                          << " with intact assets";
        EXPECT_EQ(nomesDesfecho[visto], std::string(nomesDesfecho[esperado]));
        // The log: the intact run's, with the failure line for this load.
        std::string log = r.log, esperadoLog = ref_->log;
        std::string carregou;
        if (c.a->som) {
            std::string tipo = std::string(c.a->nome) == "bgmusic.ogg" ? "a m\xFAsica " : "o efeito ";
            carregou = "Carregou " + tipo + "./rsrc/" + c.a->nome + ".\n";
        }
        std::string como = &*c.a - arquivos >= 45 ? "not loaded (English)" : "loads";
        if (!c.linha.empty()) {
            // A failed read's line ends in SDL's own text.
            std::string fim = c.linha.back() == ' ' ? ".\n" : "";
            if (TiraLinha(log, c.linha, fim)) {
                como = "failure line";
                if (c.a->som)
                    TiraLinha(esperadoLog, carregou);
            } else if (!(c.a->som && log.find(carregou) != std::string::npos)) {
                ADD_FAILURE() << "no line for the failed load: " << t2d2test::Hex(c.linha);
            }
        }
        // A picture the frame tests for contact, when it failed, says so at every test.
        const std::string zero = "Tentou colidir com um sprite invalido (0)\n";
        long colisoes = 0;
        std::string resto;
        for (size_t p = 0, q; p < log.size(); p = q) {
            q = log.compare(p, zero.size(), zero) == 0 ? p + zero.size() : p + 1;
            if (q == p + 1)
                resto += log[p];
            else
                ++colisoes;
        }
        log.swap(resto);
        const std::string nome = c.a->nome;
        bool colide = nome == "sprite_2.png" || nome == "gordura.png" || nome == "nano_c.png" ||
                      nome.rfind("Colision_", 0) == 0;
        if (colisoes) {
            EXPECT_TRUE(colide && como == "failure line") << colisoes << " collision lines";
        }
        EXPECT_EQ(t2d2test::Hex(log), t2d2test::Hex(esperadoLog));
        resumo[std::string(nomesDano[c.d]) + ": " + como + ", " + nomesDesfecho[visto]]++;
    }
    printf("%zu broken-asset runs (%d at a time), the intact flow %d frames:\n", casos.size(),
           jobs, ref_->quadros);
    for (const auto& [texto, n] : resumo)
        printf("  %-48s %d\n", texto.c_str(), n);
}

}  // namespace

namespace {

TEST_F(AtivosQuebrados, WithoutASoundDeviceTheGameRunsSilentToACleanQuit)
{
    ASSERT_TRUE(ref_->terminou);
    std::string pasta = Prepara("sem_som", "", "");
    setenv("ZENTRIVO_TESTE_SEM_SOM", "1", 1);
    pid_t pid = Comeca(pasta, &eventos_, ref_->quadros);
    unsetenv("ZENTRIVO_TESTE_SEM_SOM");
    int estado = 0;
    waitpid(pid, &estado, 0);
    Resultado r = Colhe(pasta, estado);
    ASSERT_TRUE(r.terminou) << "crashed or hung";
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.vigia);
    EXPECT_EQ(r.quadros, ref_->quadros);
    // The audio part says once that it could not start; every sound's load fails, and so does
    // the volume change; nothing else changes.
    std::string log = r.log, esperado = ref_->log;
    EXPECT_TRUE(TiraLinha(log, "N\xE3o conseguiu iniciar a Torvex Audio 2 (subseistema SDL). "
                               "Erro do sistema: ",
                          "\n"))
        << t2d2test::Hex(log);
    // The library writes this one without a line end.
    EXPECT_TRUE(TiraLinha(log, "Aten\xE7\xE3o: tentativa de mudar o volume do \xE1udio sem iniciar "
                               "o sistema de \xE1udio!"));
    for (const char* som : {"morreu.ogg", "bgmusic.ogg", "batida.wav"}) {
        EXPECT_TRUE(TiraLinha(log, std::string("Erro ao carregar o arquivo ./rsrc/") + som + ".\n"))
            << som;
        std::string tipo = std::string(som) == "bgmusic.ogg" ? "a m\xFAsica " : "o efeito ";
        EXPECT_TRUE(TiraLinha(esperado, "Carregou " + tipo + "./rsrc/" + som + ".\n"));
    }
    EXPECT_EQ(t2d2test::Hex(log), t2d2test::Hex(esperado));
}

// An X server of its own without the GLX extension, stopped at the end.
class SemGLX {
public:
    SemGLX()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            int nulo = open("/dev/null", O_WRONLY);
            dup2(nulo, 1);
            dup2(nulo, 2);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-extension", "GLX", "-screen", "0",
                   "1024x768x24", "-nolisten", "tcp", (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        // The server writes the number and its line end apart, and dies when it cannot write
        // the second: the pipe stays open until the whole line is read.
        std::string numero;
        char c;
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            numero += c;
        close(fds[0]);
        if (!numero.empty())
            display_ = ":" + numero;
    }
    ~SemGLX()
    {
        if (pid_ > 0)
            t2d2test::ParaXvfb(pid_);
    }
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

TEST(JogoSemOpenGL, OnADisplayWithoutGLXTheStartFailsWithItsLinesAndANonZeroStatus)
{
    SemGLX x;
    ASSERT_NE(x.Display(), "") << "Xvfb did not start";
    std::string jogo = std::string(ZENTRIVO_BUILD_DIR) + "/zentrivo";
    ASSERT_EQ(access(jogo.c_str(), X_OK), 0) << jogo;
    std::string salvo = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    setenv("DISPLAY", x.Display().c_str(), 1);
    jogoprocesso::Execucao e = jogoprocesso::Roda({jogo}, ZENTRIVO_BUILD_DIR);
    setenv("DISPLAY", salvo.c_str(), 1);
    // What the process left besides its log, for any failure below.
    const std::string como = "display " + x.Display() + ", exit status " + std::to_string(e.status) + ", signal " +
                             std::to_string(e.sinal) + ", stderr:\n" + e.erros;
    EXPECT_NE(e.status, 0) << como;
    EXPECT_NE(e.status, -1) << "the game hung or crashed; " << como;
    // The library's lines up to its refusal, whose text has no line end of its own, and the
    // game's line after it. SDL checks the mode without looking at GLX, so the mode is reported
    // as supported; the OpenGL window then cannot be made, and the start refuses.
    const std::string esperado = "Iniciando o modo de v\xED" "deo (OpenGL): 1024x768x32bpp\n"
                                 "A aplica\xE7\xE3o requisitou um modo de v\xED" "deo em tela cheia.\n"
                                 "A Torvex2DLite vai verificar a disponibilidade do modo de v\xED" "deo "
                                 "requisitado.\n"
                                 "O sistema indica que o modo \xE9 suportado. Tenta iniciar.\n"
                                 "N\xE3o foi poss\xEDvel iniciar o modo de v\xED" "deo requisitado. "
                                 "Encerrando."
                                 "Falhou ao iniciar a Torvex2D 2. Encerrando o programa.\n";
    EXPECT_EQ(t2d2test::Hex(e.saida), t2d2test::Hex(esperado)) << como;
}

}  // namespace
