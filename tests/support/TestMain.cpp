// main() of every test binary. Each test runs in its own temporary home.
// Built with QUORVEL_TEST_GUI, it also makes the program's Application on the
// offscreen platform, so widget tests run without a display.

#include "TestHome.h"

#include <gtest/gtest.h>

#ifdef QUORVEL_TEST_GUI
#include "widgets/application/Application.h"
#include <cstdio>
#include <cstdlib>
#endif

namespace {

class PerTestHome : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { TestHome::Enter(); }
    void OnTestEnd(const testing::TestInfo&) override { TestHome::Leave(); }
};

#ifdef QUORVEL_TEST_GUI
// The offscreen platform says what it cannot do (raise, grab, ...) at every
// turn; that is expected here and only buries real warnings.
void QuietOffscreen(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtFatalMsg)
        std::abort();
}
#endif

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new PerTestHome);
#ifdef QUORVEL_TEST_GUI
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(QuietOffscreen);
    Application app(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
