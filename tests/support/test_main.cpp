// The main of every test program: each process runs inside a sandbox of its own.

#include "manageddisplay.h"
#include "sandbox.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qvxtest::CreateSandbox();
    // Before any window opens: the toolkit keeps the display it opened first.
    qvxtest::StartManagedDisplayWhenAsked();
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    qvxtest::RemoveSandbox();
    return result;
}
