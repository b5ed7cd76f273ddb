// Leaving the program when its settings file cannot be written (a read-only
// file, as the user's guide suggests for freezing the settings): the close of
// the toolbar reports the failed position write once (the box, and one line
// on standard error with the file's full path and the reason), and then the
// program ends as the user asked, with the file as it was.
//
// Each test in a process of its own (as CTest runs them): once the program has
// ended, the application stays terminated.

#include "TestHome.h"
#include "widgets/ApplicationState.h"
#include "ui/Toolbar.h"
#include "widgets/application/Application.h"

#include <QAction>
#include <QKeyEvent>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Closes the toolbar one way with a read-only settings file in place.
void CloseWithAReadOnlyFile(const std::function<void()>& close)
{
    Application* app = Application::Instance();
    if (ApplicationState::Terminated())
        GTEST_SKIP() << "needs a process of its own; run it alone (ctest does)";
    TestHome::WriteSettings("[General]\nPositionTop=16\nPositionLeft=500\n");
    fs::permissions(TestHome::SettingsPath(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = TestHome::ReadSettings();
    std::vector<QString> reports;
    app->SetTitle(QStringLiteral("Quorvel"));
    app->SetErrorReport([&](const QString&, const QString& text) { reports.push_back(text); });
    app->CreateForm(Form1);
    Form1->Show();
    Form1->move(300, 120);

    testing::internal::CaptureStderr();
    close();
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_EQ(reports, std::vector<QString>{QStringLiteral("Unable to write to QUORVEL.INI.")});
    // The box names no folder and no reason; the log line does.
    EXPECT_EQ(said, "quorvel: Unable to write to " + TestHome::SettingsPath() + ": the file is read-only\n");
    EXPECT_TRUE(ApplicationState::Terminated()) << "the toolbar stayed";
    EXPECT_EQ(TestHome::ReadSettings(), before);
    app->SetErrorReport({});
    app->Free(Form1);
    Form1 = nullptr;
}

TEST(QuitTest, ExitQuorvelEndsTheProgramAfterTheErrorBox)
{
    CloseWithAReadOnlyFile([] { Form1->ExitQuorvel1->trigger(); });
}

TEST(QuitTest, AltF4EndsTheProgramAfterTheErrorBox)
{
    CloseWithAReadOnlyFile([] { QTest::keyClick(Form1, Qt::Key_F4, Qt::AltModifier); });
}

}  // namespace
