// main() of every test binary. Each test runs in its own temporary home.
// Binaries that test widgets define QUORVEL_TEST_GUI (through the
// quorvel_add_gui_test helper) and get a QApplication on the offscreen platform.

#include "TestHome.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class PerTestHome : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { TestHome::Enter(); }
    void OnTestEnd(const testing::TestInfo&) override { TestHome::Leave(); }
};

}  // namespace

// Set by GUI test binaries (see TestGui.cpp); weak so plain binaries need none.
__attribute__((weak)) bool QuorvelTestWantsGui() { return false; }

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new PerTestHome);

    std::unique_ptr<QApplication> app;
    if (QuorvelTestWantsGui()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        app = std::make_unique<QApplication>(argc, argv);
    }
    return RUN_ALL_TESTS();
}
