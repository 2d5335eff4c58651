// The game's two flavours as programs: the macOS-build bundle (Zentrivo.app) started from
// another folder enters its resource folder and opens bare asset names; the Windows-build
// program started from the build folder still opens ./rsrc/...; a bundle whose resource folder
// cannot be entered stops with one line before the library starts. Every flavour answers
// --help and --version without starting the library, and refuses any other argument.
#include "jogo_processo.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <set>

using jogoprocesso::Execucao;
using jogoprocesso::Arquivos;
using jogoprocesso::LeTudo;
using jogoprocesso::Roda;

namespace {

const std::string build = ZENTRIVO_BUILD_DIR;
const std::string bundle = build + "/Zentrivo.app/Contents";

// The string value of key in an Info.plist, or "".
std::string ValorPlist(const std::string& plist, const std::string& chave)
{
    size_t k = plist.find("<key>" + chave + "</key>");
    if (k == std::string::npos)
        return "";
    size_t a = plist.find("<string>", k), b = plist.find("</string>", a);
    if (a == std::string::npos || b == std::string::npos)
        return "";
    a += 8;
    return plist.substr(a, b - a);
}

// The element types of an icns file whose elements tile it exactly, each a PNG; empty when it
// is not such a file.
std::vector<std::string> TiposIcns(const std::string& d)
{
    auto be = [&](size_t i) {
        return size_t((unsigned char)d[i]) << 24 | size_t((unsigned char)d[i + 1]) << 16 |
               size_t((unsigned char)d[i + 2]) << 8 | size_t((unsigned char)d[i + 3]);
    };
    if (d.size() < 8 || d.compare(0, 4, "icns") != 0 || be(4) != d.size())
        return {};
    std::vector<std::string> tipos;
    for (size_t i = 8; i < d.size();) {
        if (d.size() - i < 16 || be(i + 4) < 16 || be(i + 4) > d.size() - i ||
            d.compare(i + 9, 3, "PNG") != 0)
            return {};
        tipos.push_back(d.substr(i, 4));
        i += be(i + 4);
    }
    return tipos;
}

bool Copia(const std::string& de, const std::string& para, mode_t modo)
{
    std::string dados = LeTudo(de);
    FILE* f = fopen(para.c_str(), "wb");
    if (!f)
        return false;
    bool ok = fwrite(dados.data(), 1, dados.size(), f) == dados.size();
    return fclose(f) == 0 && ok && !dados.empty() && chmod(para.c_str(), modo) == 0;
}

// The log of a start that reached the language menu and quit there: every load succeeded and
// the sounds were opened under the names the flavour uses.
void ConfereLog(const Execucao& e, const std::string& prefixo)
{
    for (const char* som : {"Carregou o efeito %smorreu.ogg.\n", "Carregou a m\xFAsica %sbgmusic.ogg.\n",
                            "Carregou o efeito %sbatida.wav.\n"}) {
        char linha[128];
        snprintf(linha, sizeof linha, som, prefixo.c_str());
        EXPECT_NE(e.saida.find(linha), std::string::npos) << t2d2test::Hex(linha);
    }
    for (const char* falha : {"falhou ao carregar", "Erro ao carregar", "N\xE3o conseguiu"})
        EXPECT_EQ(e.saida.find(falha), std::string::npos) << t2d2test::Hex(falha);
    EXPECT_NE(e.saida.find("Iniciou a Torvex2D 2 com sucesso\n"), std::string::npos);
}

TEST(Bundle, LayoutHoldsTheProgramTheAssetsTheIconAndItsDescription)
{
    std::string plist = LeTudo(bundle + "/Info.plist");
    ASSERT_FALSE(plist.empty()) << bundle << "/Info.plist";
    EXPECT_EQ(ValorPlist(plist, "CFBundleName"), "Zentrivo");
    EXPECT_EQ(ValorPlist(plist, "CFBundlePackageType"), "APPL");
    EXPECT_FALSE(ValorPlist(plist, "CFBundleIdentifier").empty());
    EXPECT_EQ(ValorPlist(plist, "CFBundleShortVersionString"), ZENTRIVO_VERSION);
    std::string exe = bundle + "/MacOS/" + ValorPlist(plist, "CFBundleExecutable");
    EXPECT_EQ(access(exe.c_str(), X_OK), 0) << exe;

    std::set<std::string> recursos = Arquivos(bundle + "/Resources");
    std::string icone = ValorPlist(plist, "CFBundleIconFile");
    ASSERT_EQ(recursos.count(icone), 1u) << "icon " << icone;
    std::vector<std::string> tipos = TiposIcns(LeTudo(bundle + "/Resources/" + icone));
    EXPECT_NE(std::find(tipos.begin(), tipos.end(), "ic08"), tipos.end())
        << "no 256 x 256 picture in " << icone;
    recursos.erase(icone);
    std::set<std::string> gerados = Arquivos(build + "/rsrc");
    EXPECT_EQ(recursos.size(), 53u);
    EXPECT_EQ(recursos, gerados);
    for (const std::string& nome : gerados)
        EXPECT_EQ(LeTudo(bundle + "/Resources/" + nome), LeTudo(build + "/rsrc/" + nome)) << nome;
}

TEST(Bundle, StartedFromAnotherFolderReachesTheLanguageMenuWithBareAssetNames)
{
    t2d2test::PastaTemp outra("zentrivo-cwd");
    Execucao e = Roda({bundle + "/MacOS/Zentrivo"}, outra.Caminho(),
                      bundle + "/Resources/menu_idiomas.jpg");
    EXPECT_TRUE(e.menuVisto) << e.saida << e.erros;
    EXPECT_EQ(e.status, 0) << e.erros;
    ConfereLog(e, "");
    EXPECT_EQ(e.saida.find("rsrc"), std::string::npos) << e.saida;
    EXPECT_EQ(e.erros, "");
}

TEST(Bundle, WindowsBuildProgramStillOpensRsrcFromTheWorkingFolder)
{
    Execucao e = Roda({build + "/zentrivo"}, build, build + "/rsrc/menu_idiomas.jpg");
    EXPECT_TRUE(e.menuVisto) << e.saida << e.erros;
    EXPECT_EQ(e.status, 0) << e.erros;
    ConfereLog(e, "./rsrc/");
}

TEST(Bundle, ResourceFolderThatCannotBeEnteredStopsWithOneLine)
{
    struct Caso {
        const char* nome;
        bool arquivoNoLugar;  // Resources is a plain file rather than missing
        const char* erro;
    };
    const Caso casos[] = {
        {"Resources removed", false, "No such file or directory"},
        {"Resources is a file", true, "Not a directory"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        t2d2test::PastaTemp raiz("zentrivo-app");
        std::string contents = raiz / "Zentrivo.app/Contents";
        ASSERT_EQ(mkdir((raiz / "Zentrivo.app").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(contents.c_str(), 0755), 0);
        ASSERT_EQ(mkdir((contents + "/MacOS").c_str(), 0755), 0);
        ASSERT_TRUE(Copia(bundle + "/MacOS/Zentrivo", contents + "/MacOS/Zentrivo", 0755));
        if (c.arquivoNoLugar) {
            ASSERT_TRUE(Copia(bundle + "/Info.plist", contents + "/Resources", 0644));
        }
        Execucao e = Roda({contents + "/MacOS/Zentrivo"}, raiz.Caminho());
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.erros, "Zentrivo: cannot enter the resource folder " + contents +
                               "/MacOS/../Resources: " + c.erro + "\n");
        EXPECT_EQ(e.saida, "") << "the library must not start";
    }
}

TEST(Bundle, CommandLineIsAnsweredBeforeTheLibraryStarts)
{
    const std::string ajuda = "Usage: zentrivo [--help | --version]\n";
    const std::string versao = std::string("Zentrivo ") + ZENTRIVO_VERSION + "\n";
    struct Caso {
        std::vector<std::string> argumentos;
        int status;
        bool ajudaNaSaida;     // stdout starts with the usage line, followed by more help
        std::string saida;     // otherwise stdout exactly
        std::string erros;
    };
    const Caso casos[] = {
        {{"--help"}, 0, true, "", ""},
        {{"--version"}, 0, false, versao, ""},
        {{"--versao"}, 2, false, "", ajuda},
        {{"-h"}, 2, false, "", ajuda},
        {{""}, 2, false, "", ajuda},
        {{"--help", "--version"}, 2, false, "", ajuda},
        {{"--version", "extra"}, 2, false, "", ajuda},
    };
    // The bundle's copy has no resource folder beside it: answering must not need one.
    t2d2test::PastaTemp raiz("zentrivo-args");
    ASSERT_EQ(mkdir((raiz / "MacOS").c_str(), 0755), 0);
    ASSERT_TRUE(Copia(bundle + "/MacOS/Zentrivo", raiz / "MacOS/Zentrivo", 0755));
    for (const std::string& programa :
         {build + "/zentrivo", raiz / "MacOS/Zentrivo", build + "/installed/zentrivo"}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(programa + " " + (c.argumentos.empty() ? "" : c.argumentos[0]) +
                         (c.argumentos.size() > 1 ? " " + c.argumentos[1] : ""));
            std::vector<std::string> argv = {programa};
            argv.insert(argv.end(), c.argumentos.begin(), c.argumentos.end());
            Execucao e = Roda(argv, raiz.Caminho());
            EXPECT_EQ(e.status, c.status) << e.saida << e.erros;
            if (c.ajudaNaSaida) {
                EXPECT_EQ(e.saida.compare(0, ajuda.size(), ajuda), 0) << e.saida;
                EXPECT_NE(e.saida.find("--version"), std::string::npos) << e.saida;
                EXPECT_GT(e.saida.size(), ajuda.size() + 100) << e.saida;
            } else {
                EXPECT_EQ(e.saida, c.saida);
            }
            EXPECT_EQ(e.saida.find("Torvex2D"), std::string::npos) << "the library started";
            EXPECT_EQ(e.erros, c.erros);
        }
    }
}

}  // namespace
