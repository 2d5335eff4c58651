// The tile-map example runs a few frames on the display of the test program: with the
// conformance maps it opens plataforma.FMP and ends cleanly; pointed at a folder without them it
// says so and fails.
#include "fixtures.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

int Roda(const std::string& testdata, const std::string& saida)
{
    std::string cmd = "ZENTRIVO_TESTDATA='" + testdata + "' '" ZENTRIVO_BUILD_DIR
                      "/examples/mapa_plataforma' 30 > '" + saida + "' 2>&1";
    int r = std::system(cmd.c_str());
    return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
}

TEST(MapaExemplo, RunsAFewFramesOnPlataforma)
{
    struct stat st;
    if (stat((t2d2test::PastaTestdata() + "/fmp/plataforma.FMP").c_str(), &st) != 0)
        GTEST_SKIP() << "conformance data not found (set ZENTRIVO_TESTDATA)";
    t2d2test::PastaTemp pasta("t2d2exmapa");
    EXPECT_EQ(Roda(t2d2test::PastaTestdata(), pasta / "log.txt"), 0);
    EXPECT_EQ(Roda(pasta.Caminho(), pasta / "log2.txt"), 1) << "without the maps";
}

}  // namespace
