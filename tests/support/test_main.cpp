// The main of every test program: each process runs inside a sandbox of its own.

#include "sandbox.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qvxtest::CreateSandbox();
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    qvxtest::RemoveSandbox();
    return result;
}
