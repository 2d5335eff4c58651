// Entry of every test program: a display for the tests that open a window, then GoogleTest.
#include "harness.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (as ctest's discovery does after every build) needs no display. The
    // flag is read from GoogleTest, which has taken its own arguments out of argv.
    if (!GTEST_FLAG_GET(list_tests))
        t2d2test::GaranteDisplay();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return RUN_ALL_TESTS();
}
