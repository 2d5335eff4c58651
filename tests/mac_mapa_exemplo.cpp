// The tile-map example runs a few frames on the display of the test program: with its own level
// (a Tiled map the build writes) it ends cleanly, its crate having fallen onto the ground;
// pointed at a folder without the level it says so and fails.
#include "fixtures.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

int Roda(const std::string& pasta, const std::string& saida)
{
    std::string cmd = "'" ZENTRIVO_BUILD_DIR "/examples/mapa_plataforma' 90 '" + pasta + "' > '" +
                      saida + "' 2>&1";
    int r = std::system(cmd.c_str());
    return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
}

TEST(MapaExemplo, RunsAFewFramesOnItsOwnLevel)
{
    t2d2test::PastaTemp pasta("t2d2exmapa");
    ASSERT_EQ(Roda(ZENTRIVO_BUILD_DIR "/examples/niveis", pasta / "log.txt"), 0);
    std::ifstream f(pasta / "log.txt");
    std::stringstream log;
    log << f.rdbuf();
    // The crate starts at (200, 100) and comes to rest on the ground, whose top is row 13.
    EXPECT_NE(log.str().find("90 frames, the crate at ("), std::string::npos) << log.str();
    EXPECT_NE(log.str().find(", 384)"), std::string::npos) << log.str();
    EXPECT_EQ(Roda(pasta.Caminho(), pasta / "log2.txt"), 1) << "without the level";
}

}  // namespace
