// The end of the desktop session: the session manager's "die" reaches Qt's
// xcb session client, which sends the application a quit event. The program
// then ends at once: no close handler runs, so no position is stored, and an
// open modal window ends with the cancel result.
//
// In a program of its own, and each test in a process of its own (as CTest
// runs them): once the session has ended, the application stays terminated.

#include "TestHome.h"
#include "widgets/ApplicationState.h"
#include "ui/About.h"
#include "ui/Toolbar.h"
#include "widgets/application/Application.h"

#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Runs the event loop until `send` has delivered the quit event, or fails after
// ten seconds.
int RunUntilQuit(Application* app)
{
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [app] {
        ADD_FAILURE() << "the quit event did not end the event loop";
        ApplicationState::Terminate();
    });
    watchdog.start(10000);
    return app->Run();
}

void SendQuit()
{
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
}

TEST(SessionEndTest, QuitFromTheSessionEndsWithoutTheCloseHandlerAndCancelsTheModalWindow)
{
    Application* app = Application::Instance();
    TestHome::WriteSettings("[General]\nPositionTop=16\n");
    const std::string before = TestHome::ReadSettings();
    app->CreateForm(Form1);
    app->CreateForm(AboutBox);
    Form1->move(300, 120);

    if (ApplicationState::Terminated())
        GTEST_SKIP() << "needs a process of its own; run it alone (ctest does)";

    int aboutResult = -1;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(50, SendQuit);
        aboutResult = AboutBox->ShowModal();
    });
    EXPECT_EQ(RunUntilQuit(app), 0);
    EXPECT_EQ(aboutResult, mrCancel);
    EXPECT_TRUE(ApplicationState::Terminated());
    EXPECT_EQ(TestHome::ReadSettings(), before) << "the close handler stored the position";
    EXPECT_TRUE(Form1->isVisible()) << "the toolbar was closed";

    app->Free(AboutBox);
    app->Free(Form1);
    AboutBox = nullptr;
    Form1 = nullptr;
}

TEST(SessionEndTest, QuitFromTheSessionWithNoModalWindowStoresNothing)
{
    Application* app = Application::Instance();
    if (ApplicationState::Terminated())
        GTEST_SKIP() << "needs a process of its own; run it alone (ctest does)";
    app->CreateForm(Form1);
    Form1->move(300, 120);
    QTimer::singleShot(50, SendQuit);
    EXPECT_EQ(RunUntilQuit(app), 0);
    EXPECT_FALSE(TestHome::SettingsExist()) << TestHome::ReadSettings();
    app->Free(Form1);
    Form1 = nullptr;
}

}  // namespace
