// The Debian packages made from this build with CPack, unpacked into a scratch root the way
// dpkg lays them out: the game package (program, assets, desktop entry, icons) starts from its
// desktop entry's Exec line and reaches the language menu; the development package (both
// library variants, headers, torvex2d2.pc, CMake package configuration) builds the demo outside
// the build with pkg-config (both variants) and with find_package(Torvex2D2). Both packages pass
// Debian's package checker (lintian) and the game's AppStream description passes appstreamcli;
// each of those is skipped with one line when its tool is missing.
#include "jogo_processo.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include <fstream>
#include <map>
#include <memory>
#include <set>

using jogoprocesso::Execucao;
using jogoprocesso::Arquivos;
using jogoprocesso::LeTudo;

namespace {

const std::string build = ZENTRIVO_BUILD_DIR;
const std::string fonte = ZENTRIVO_SOURCE_DIR;
const std::string versao = ZENTRIVO_VERSION;  // a native package: no Debian revision
const std::string libdir = ZENTRIVO_LIBDIR;     // relative to usr/, multiarch on Debian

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

    // Packs component into nome_<version>_<arch>.deb, or takes the one ctest's packing step
    // made in $ZENTRIVO_DEBS (tests/deliverables.cmake), and unpacks it; fails the running test
    // when it cannot.
    void Faz(const std::string& componente, const std::string& nome)
    {
        pasta.reset(new t2d2test::PastaTemp("zentrivo-deb"));
        std::string arch, log;
        ASSERT_EQ(Comando("dpkg --print-architecture", &arch), 0);
        arch.erase(arch.find_last_not_of("\n") + 1);
        const std::string arquivo = nome + "_" + versao + "_" + arch + ".deb";
        const char* feitos = getenv("ZENTRIVO_DEBS");
        if (feitos && *feitos) {
            deb = std::string(feitos) + "/" + arquivo;
            log = "made by the packing step (pacotes_feitos)";
        } else {
            ASSERT_EQ(Comando("cpack --config '" + build + "/CPackConfig.cmake' -B '" +
                                  pasta->Caminho() + "' -D CPACK_COMPONENTS_ALL=" + componente,
                              &log),
                      0)
                << log;
            deb = *pasta / arquivo;
        }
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

// The package of a component, made once per run (or once per ctest run, see Faz) and shared by
// the tests that only read it (packing takes seconds); a failure to make it fails every test
// that asks for it.
const Pacote& Feito(const std::string& componente, const std::string& nome)
{
    static std::map<std::string, std::unique_ptr<Pacote>> feitos;
    std::unique_ptr<Pacote>& p = feitos[componente];
    if (!p) {
        p.reset(new Pacote);
        p->Faz(componente, nome);
    }
    EXPECT_FALSE(p->conteudo.empty()) << nome << " could not be made";
    return *p;
}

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
    const Pacote& p = Feito("game", "zentrivo");
    ASSERT_FALSE(p.conteudo.empty());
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
    for (const char* arquivo :
         {"usr/share/doc/zentrivo/copyright", "usr/share/doc/zentrivo/changelog.gz",
          "usr/share/man/man6/zentrivo.6.gz", "usr/share/metainfo/org.torvex2d.zentrivo.metainfo.xml"})
        EXPECT_TRUE(p.Tem(arquivo)) << arquivo;
    std::string tipo;
    EXPECT_EQ(Comando("file -b '" + p.raiz + "/usr/games/zentrivo'", &tipo), 0);
    EXPECT_NE(tipo.find(", stripped"), std::string::npos) << tipo;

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

// Each package names the zlib licence for every file and carries its whole text, as the
// LICENSE at the top of the tree words it.
TEST(Pacotes, BothCopyrightFilesCarryTheZlibLicence)
{
    const std::string licenca = LeTudo(std::string(ZENTRIVO_SOURCE_DIR) + "/LICENSE");
    ASSERT_NE(licenca.find("freely, subject to the following restrictions:"), std::string::npos);
    for (const auto& [componente, nome] : {std::pair<const char*, const char*>{"game", "zentrivo"},
                                          {"dev", "libtorvex2d2-dev"}}) {
        const Pacote& p = Feito(componente, nome);
        const std::string texto = LeTudo(p.raiz + "/usr/share/doc/" + nome + "/copyright");
        EXPECT_NE(texto.find("Files: *\nCopyright: 2026 Zentrivo developers\nLicense: Zlib\n"),
                  std::string::npos) << nome << ":\n" << texto;
        // The licence paragraph holds every line of LICENSE, indented, blank lines as " .".
        std::string esperado = "\nLicense: Zlib\n";
        size_t inicio = 0;
        for (size_t fim; (fim = licenca.find('\n', inicio)) != std::string::npos; inicio = fim + 1) {
            std::string linha = licenca.substr(inicio, fim - inicio);
            esperado += linha.empty() ? " .\n" : " " + linha + "\n";
        }
        EXPECT_NE((texto + "\n").find(esperado), std::string::npos) << nome << ":\n" << texto;
    }
}

TEST(Pacotes, DevPackageHoldsBothVariantsAndBuildsTheDemoOutsideTheBuild)
{
    const Pacote& p = Feito("dev", "libtorvex2d2-dev");
    ASSERT_FALSE(p.conteudo.empty());
    EXPECT_EQ(p.Campo("Section"), "libdevel\n");
    const std::string lib = "usr/" + libdir + "/";
    for (const std::string& arquivo :
         {std::string("usr/include/t2d2/torvex2d2.h"), std::string("usr/include/ta2/torvexaudio2.h"),
          std::string("usr/include/math/Vector2D.h"), std::string("usr/include/math/MathUtil.h"),
          lib + "libtorvex2d2.a", lib + "libtorvexaudio2.a", lib + "libtorvex2d2_macos.a",
          lib + "libtorvexaudio2_macos.a", lib + "libtorvexmath.a", lib + "pkgconfig/torvex2d2.pc",
          lib + "pkgconfig/torvex2d2_macos.pc", lib + "cmake/Torvex2D2/Torvex2D2Config.cmake",
          lib + "cmake/Torvex2D2/Torvex2D2ConfigVersion.cmake",
          lib + "cmake/Torvex2D2/Torvex2D2Targets.cmake",
          std::string("usr/share/doc/libtorvex2d2-dev/copyright"),
          std::string("usr/share/doc/libtorvex2d2-dev/changelog.gz")})
        EXPECT_TRUE(p.Tem(arquivo)) << arquivo;
    // The HTML reference, once the docs target has built it (scripts/test.sh does, first).
    if (access((build + "/docs/html/index.html").c_str(), R_OK) == 0) {
        EXPECT_TRUE(p.Tem("usr/share/doc/libtorvex2d2-dev/html/index.html"));
        EXPECT_TRUE(p.Tem("usr/share/doc/libtorvex2d2-dev/html/group__core.html"));
    } else {
        printf("The HTML reference is not built (cmake --build build --target docs): its place "
               "in the package is not checked\n");
    }
    // Static libraries go in without their debug sections.
    std::string secoes;
    EXPECT_EQ(Comando("objdump -h '" + p.raiz + "/" + lib + "libtorvex2d2_macos.a'", &secoes), 0);
    EXPECT_EQ(secoes.find(".debug_info"), std::string::npos) << "debug sections left in";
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
        {"pkg-config, Windows-build library", "",
         "export PKG_CONFIG_PATH='" + usr + "/" + libdir + "/pkgconfig' && "
         "c++ -std=c++17 demo.cpp -o demo $(pkg-config --cflags --libs torvex2d2)",
         "./demo"},
        {"pkg-config, macOS-build library", "",
         "export PKG_CONFIG_PATH='" + usr + "/" + libdir + "/pkgconfig' && "
         "pkg-config --cflags torvex2d2_macos | grep -q -- -DT2D2_MACOS_BUILD && "
         "c++ -std=c++17 demo.cpp -o demo $(pkg-config --cflags --libs torvex2d2_macos) && "
         "nm -C demo | grep -q T2D2_DimensoesTela",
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

// Whether a program is on the PATH; prints the one line of a skip when it is not.
bool Tem(const char* programa, const char* pacote)
{
    if (Comando(std::string("command -v ") + programa + " >/dev/null") == 0)
        return true;
    printf("%s is not installed (Debian package %s; scripts/install-deps.sh installs it)\n",
           programa, pacote);
    return false;
}

TEST(Pacotes, BothPackagesPassLintianWithNoErrorAndNoWarning)
{
    if (!Tem("lintian", "lintian"))
        GTEST_SKIP() << "lintian missing";
    const Pacote& jogo = Feito("game", "zentrivo");
    const Pacote& dev = Feito("dev", "libtorvex2d2-dev");
    ASSERT_FALSE(jogo.conteudo.empty() || dev.conteudo.empty());
    // Its complaint about running as root goes to standard error; the tags to standard output.
    std::string tags;
    int estado = Comando("(lintian --fail-on error,warning --tag-display-limit 0 '" + jogo.deb +
                             "' '" + dev.deb + "' 2>/dev/null)",
                         &tags);
    EXPECT_EQ(estado, 0) << tags;
    EXPECT_EQ(tags, "");
}

TEST(Pacotes, AppStreamDescriptionIsValidAndMatchesThePackage)
{
    if (!Tem("appstreamcli", "appstream"))
        GTEST_SKIP() << "appstreamcli missing";
    const Pacote& p = Feito("game", "zentrivo");
    ASSERT_FALSE(p.conteudo.empty());
    const std::string xml = p.raiz + "/usr/share/metainfo/org.torvex2d.zentrivo.metainfo.xml";
    // Without the network: the screenshots' addresses are not fetched.
    std::string log;
    EXPECT_EQ(Comando("appstreamcli validate --no-net --pedantic '" + xml + "'", &log), 0) << log;
    EXPECT_EQ(log.find("W:"), std::string::npos) << log;
    EXPECT_EQ(log.find("E:"), std::string::npos) << log;
    EXPECT_EQ(log.find("I:"), std::string::npos) << log;
    std::string texto = LeTudo(xml);
    for (const std::string& parte :
         {std::string("<id>org.torvex2d.zentrivo</id>"),
          std::string("<launchable type=\"desktop-id\">zentrivo.desktop</launchable>"),
          std::string("<binary>zentrivo</binary>"), std::string("<content_rating"),
          std::string("<release version=\"") + versao + "\""})
        EXPECT_NE(texto.find(parte), std::string::npos) << parte;
}

}  // namespace
