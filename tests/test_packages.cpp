// The Debian packages made from this build with CPack, unpacked into a scratch root the way
// dpkg lays them out: the game package (program, assets, desktop entry, icons) starts from its
// desktop entry's Exec line and reaches the language menu; the development package (both
// library variants, headers, torvex2d2.pc, CMake package configuration) builds the demo outside
// the build with pkg-config and with find_package(Torvex2D2).
#include "jogo_processo.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <set>

using jogoprocesso::Execucao;
using jogoprocesso::LeTudo;

namespace {

const std::string build = ZENTRIVO_BUILD_DIR;
const std::string fonte = ZENTRIVO_SOURCE_DIR;
const std::string versao = std::string(ZENTRIVO_VERSION) + "-1";

// Runs a shell command; its exit status, with what it printed (both streams) in *saida.
int Comando(const std::string& cmd, std::string* saida = nullptr)
{
    std::string tudo;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p)
        return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        tudo.append(buf, n);
    int estado = pclose(p);
    if (saida)
        *saida = tudo;
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

std::set<std::string> Arquivos(const std::string& pasta)
{
    std::set<std::string> nomes;
    if (DIR* d = opendir(pasta.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                nomes.insert(e->d_name);
        closedir(d);
    }
    return nomes;
}

// Width and height of a PNG file from its header; 0 x 0 when it is not one.
std::pair<int, int> TamanhoPng(const std::string& caminho)
{
    std::string d = LeTudo(caminho);
    if (d.size() < 24 || d.compare(1, 3, "PNG") != 0)
        return {0, 0};
    auto be = [&](size_t i) {
        return int((unsigned char)d[i]) << 24 | int((unsigned char)d[i + 1]) << 16 |
               int((unsigned char)d[i + 2]) << 8 | int((unsigned char)d[i + 3]);
    };
    return {be(16), be(20)};
}

// One component's package, made by CPack from this build and unpacked into a scratch root.
struct Pacote {
    std::unique_ptr<t2d2test::PastaTemp> pasta;
    std::string deb, raiz, conteudo;  // the .deb, the unpacked root, dpkg-deb's file list

    // Packs component into nome_<version>_<arch>.deb; fails the running test when it cannot.
    void Faz(const std::string& componente, const std::string& nome)
    {
        pasta.reset(new t2d2test::PastaTemp("zentrivo-deb"));
        std::string log;
        ASSERT_EQ(Comando("cpack --config '" + build + "/CPackConfig.cmake' -B '" +
                              pasta->Caminho() + "' -D CPACK_COMPONENTS_ALL=" + componente,
                          &log),
                  0)
            << log;
        std::string arch;
        ASSERT_EQ(Comando("dpkg --print-architecture", &arch), 0);
        arch.erase(arch.find_last_not_of("\n") + 1);
        deb = *pasta / (nome + "_" + versao + "_" + arch + ".deb");
        ASSERT_EQ(access(deb.c_str(), R_OK), 0) << deb << " not made:\n" << log;
        raiz = *pasta / "raiz";
        ASSERT_EQ(Comando("dpkg-deb -x '" + deb + "' '" + raiz + "'", &log), 0) << log;
        ASSERT_EQ(Comando("dpkg-deb -c '" + deb + "'", &conteudo), 0) << conteudo;
    }
    std::string Campo(const std::string& campo) const
    {
        std::string v;
        Comando("dpkg-deb -f '" + deb + "' " + campo, &v);
        return v;
    }
    // The package lists the path (relative to /) and it was unpacked.
    bool Tem(const std::string& caminho) const
    {
        struct stat st;
        return conteudo.find(" ./" + caminho + "\n") != std::string::npos &&
               stat((raiz + "/" + caminho).c_str(), &st) == 0;
    }
};

// The value of key in the desktop entry's main group, or "".
std::string ValorDesktop(const std::string& entrada, const std::string& chave)
{
    std::string linha;
    std::istringstream s(entrada);
    while (std::getline(s, linha))
        if (linha.compare(0, chave.size() + 1, chave + "=") == 0)
            return linha.substr(chave.size() + 1);
    return "";
}

TEST(Pacotes, GamePackageHoldsItsFilesAndStartsFromTheDesktopEntryExecLine)
{
    Pacote p;
    ASSERT_NO_FATAL_FAILURE(p.Faz("game", "zentrivo"));
    EXPECT_EQ(p.Campo("Section"), "games\n");
    EXPECT_NE(p.Campo("Depends").find("libsdl-mixer1.2"), std::string::npos) << p.Campo("Depends");

    const std::string dados = "usr/share/games/zentrivo";
    std::set<std::string> gerados = Arquivos(build + "/rsrc");
    EXPECT_EQ(gerados.size(), 53u);
    EXPECT_EQ(Arquivos(p.raiz + "/" + dados), gerados);
    for (const std::string& nome : gerados)
        EXPECT_TRUE(p.Tem(dados + "/" + nome)) << nome;
    EXPECT_TRUE(p.Tem("usr/games/zentrivo"));
    EXPECT_EQ(access((p.raiz + "/usr/games/zentrivo").c_str(), X_OK), 0);
    for (int lado : {256, 128, 64, 48, 32, 16}) {
        std::string n = std::to_string(lado);
        std::string icone = "usr/share/icons/hicolor/" + n + "x" + n + "/apps/zentrivo.png";
        EXPECT_TRUE(p.Tem(icone)) << icone;
        EXPECT_EQ(TamanhoPng(p.raiz + "/" + icone), std::make_pair(lado, lado)) << icone;
    }
    EXPECT_EQ(p.conteudo.find("usr/include"), std::string::npos) << "library files in the game";

    const std::string entrada = "usr/share/applications/zentrivo.desktop";
    ASSERT_TRUE(p.Tem(entrada));
    std::string validacao;
    EXPECT_EQ(Comando("desktop-file-validate '" + p.raiz + "/" + entrada + "'", &validacao), 0);
    EXPECT_EQ(validacao, "");
    std::string texto = LeTudo(p.raiz + "/" + entrada);
    EXPECT_EQ(ValorDesktop(texto, "Categories"), "Game;ArcadeGame;");
    EXPECT_EQ(ValorDesktop(texto, "Icon"), "zentrivo");

    // The Exec line's program, looked up in the scratch root as it would be under /.
    std::string exec = ValorDesktop(texto, "Exec");
    ASSERT_EQ(exec.substr(0, 1), "/") << exec;
    ASSERT_EQ(exec.find(' '), std::string::npos) << "no arguments expected: " << exec;
    t2d2test::PastaTemp lancador("zentrivo-launcher");
    Execucao e = jogoprocesso::Roda({p.raiz + exec}, lancador.Caminho(),
                                    p.raiz + "/" + dados + "/menu_idiomas.jpg");
    EXPECT_TRUE(e.menuVisto) << e.saida << e.erros;
    EXPECT_EQ(e.status, 0) << e.erros;
    EXPECT_NE(e.saida.find("Carregou o efeito morreu.ogg.\n"), std::string::npos) << e.saida;
    EXPECT_EQ(e.saida.find("rsrc"), std::string::npos) << e.saida;
    EXPECT_EQ(e.saida.find("falhou ao carregar"), std::string::npos) << e.saida;
}

TEST(Pacotes, DevPackageHoldsBothVariantsAndBuildsTheDemoOutsideTheBuild)
{
    Pacote p;
    ASSERT_NO_FATAL_FAILURE(p.Faz("dev", "libtorvex2d2-dev"));
    EXPECT_EQ(p.Campo("Section"), "libdevel\n");
    for (const char* arquivo :
         {"usr/include/t2d2/torvex2d2.h", "usr/include/ta2/torvexaudio2.h",
          "usr/include/math/Vector2D.h", "usr/include/math/MathUtil.h", "usr/lib/libtorvex2d2.a",
          "usr/lib/libtorvexaudio2.a", "usr/lib/libtorvex2d2_macos.a",
          "usr/lib/libtorvexaudio2_macos.a", "usr/lib/libtorvexmath.a",
          "usr/lib/pkgconfig/torvex2d2.pc", "usr/lib/cmake/Torvex2D2/Torvex2D2Config.cmake",
          "usr/lib/cmake/Torvex2D2/Torvex2D2ConfigVersion.cmake",
          "usr/lib/cmake/Torvex2D2/Torvex2D2Targets.cmake"})
        EXPECT_TRUE(p.Tem(arquivo)) << arquivo;
    EXPECT_EQ(p.conteudo.find("usr/games"), std::string::npos) << "game files in the library";

    // Each way of building the demo, in a folder of its own outside the build tree. The CMake
    // project links the newer variant too, whose target must bring its compile definition.
    const std::string usr = p.raiz + "/usr";
    struct Caso {
        const char* nome;
        std::string cmakeLists;  // empty: build with pkg-config
        std::string compila;
        std::string programa;
    };
    const std::string cmakeComum =
        "cmake_minimum_required(VERSION 3.16)\nproject(demo CXX)\n"
        "find_package(Torvex2D2 REQUIRED)\nadd_executable(demo demo.cpp)\n";
    const Caso casos[] = {
        {"pkg-config", "",
         "export PKG_CONFIG_PATH='" + usr + "/lib/pkgconfig' && "
         "c++ -std=c++17 demo.cpp -o demo $(pkg-config --cflags --libs torvex2d2)",
         "./demo"},
        {"find_package, Windows-build library",
         cmakeComum + "target_link_libraries(demo PRIVATE Torvex2D2::torvex2d2)\n",
         "cmake -S . -B b -DCMAKE_PREFIX_PATH='" + usr + "' && cmake --build b", "b/demo"},
        {"find_package, macOS-build library",
         cmakeComum + "target_link_libraries(demo PRIVATE Torvex2D2::torvex2d2_macos "
                      "Torvex2D2::torvexaudio2_macos Torvex2D2::torvexmath)\n",
         "cmake -S . -B b -DCMAKE_PREFIX_PATH='" + usr + "' && cmake --build b && "
         "grep -q -- -DT2D2_MACOS_BUILD b/CMakeFiles/demo.dir/flags.make",
         "b/demo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        t2d2test::PastaTemp fora("zentrivo-demo");
        std::string log;
        ASSERT_EQ(Comando("cp '" + fonte + "/examples/demo.cpp' '" + fora.Caminho() + "'"), 0);
        if (!c.cmakeLists.empty())
            std::ofstream(fora / "CMakeLists.txt") << c.cmakeLists;
        ASSERT_EQ(Comando("cd '" + fora.Caminho() + "' && " + c.compila, &log), 0) << log;
        EXPECT_EQ(Comando("cd '" + fora.Caminho() + "' && " + c.programa + " 30", &log), 0)
            << log;
        EXPECT_NE(log.find("\n30 frames in"), std::string::npos) << log;
    }
}

}  // namespace
