// The main of every test suite.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // No test may open a real display or sound device, nor a modal box.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
