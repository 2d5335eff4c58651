// Entry of every test program: a display for the tests that open a window, then GoogleTest.
#include "harness.h"

#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    bool soLista = false;
    for (int i = 1; i < argc; ++i)
        soLista = soLista || strcmp(argv[i], "--gtest_list_tests") == 0;
    if (!soLista)
        t2d2test::GaranteDisplay();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return RUN_ALL_TESTS();
}
