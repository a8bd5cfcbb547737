#include <QCoreApplication>
#include <gtest/gtest.h>

#include "support/TestEnv.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::PrepareTestEnvironment();
    // Death tests fork; the "threadsafe" style re-runs the binary, which keeps Qt's state sane.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
