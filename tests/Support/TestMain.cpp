// The main of every test suite.
#include <gtest/gtest.h>

#include "tests/Support/TestProgram.h"

int main(int argc, char** argv)
{
    QvTest::PrepareProgram();
    ::testing::InitGoogleTest(&argc, argv);
    QvTest::AddListeners();
    return RUN_ALL_TESTS();
}
