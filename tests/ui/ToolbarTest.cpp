// The toolbar window in-process: creation, launching, the popup menu, hints,
// closing.

#include "Application.h"
#include "HintManager.h"
#include "LaunchTarget.h"
#include "TPanel.h"
#include "TSpeedButton.h"
#include "TestHome.h"
#include "Toolbar.h"

#include <QMenu>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

class ToolbarTest : public testing::Test {
protected:
    void SetUp() override
    {
        TForm1::SetShell([this](const LaunchRequest& request) {
            requests.push_back(request);
            return ShellResult{true, 0, {}};
        });
        app()->SetTitle(QStringLiteral("Quorvel"));
        app()->SetErrorReport([this](const QString&, const QString& text) { reports.push_back(text); });
    }
    void TearDown() override
    {
        if (Form1)
            Form1->PopupMenu1->hide();
        app()->Free(Form1);
        Form1 = nullptr;
        app()->SetErrorReport({});
    }
    static Application* app() { return Application::Instance(); }

    void Create()
    {
        app()->CreateForm(Form1);
        Form1->Show();
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    }
    // A point of Panel1 in window coordinates.
    static QPoint AtPanel(int x, int y = 18) { return Form1->Panel1->mapTo(Form1, QPoint(x, y)); }
    static void ClickPanel(int x, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(Form1->windowHandle(), button, {}, AtPanel(x));
    }

    std::vector<LaunchRequest> requests;
    std::vector<QString> reports;
};

TEST_F(ToolbarTest, WithoutAFileTheWindowTakesItsDefaults)
{
    Create();
    EXPECT_EQ(Form1->ClientArea()->size(), QSize(246, 36));
    EXPECT_EQ(Form1->pos(), QPoint(500, 16));
    EXPECT_EQ(Form1->Style(), FormStyle::fsStayOnTop);
    EXPECT_TRUE(app()->ShowHint());
    EXPECT_EQ(Form1->Caption(), QStringLiteral("Quorvel"));
    EXPECT_FALSE(TestHome::SettingsExist());
}

TEST_F(ToolbarTest, StoredSettingsAreAppliedAsTheyAre)
{
    TestHome::WriteSettings("[General]\nAlwaysOnTop=0\nShowHints=0\nPositionTop=70000\nPositionLeft=-20\n");
    app()->CreateForm(Form1);
    EXPECT_EQ(Form1->pos(), QPoint(-20, 4464));  // low 16 bits, unchanged until the first showing
    EXPECT_EQ(Form1->Style(), FormStyle::fsNormal);
    EXPECT_FALSE(app()->ShowHint());
    app()->SetShowHint(true);
}

TEST_F(ToolbarTest, EachButtonLaunchesItsTargetsDefaultRequest)
{
    Create();
    for (const LaunchTarget& target : LaunchTargets()) {
        requests.clear();
        QTest::mouseClick(Form1->ButtonOf(target), Qt::LeftButton);
        ASSERT_EQ(requests.size(), 1u) << target.button;
        const LaunchRequest expected{Form1->Handle(), target.defaultPath, "",
                                     "c:\\www", 1};
        EXPECT_EQ(requests[0], expected) << target.button;
    }
}

TEST_F(ToolbarTest, SharedColumnsBelongToTheButtonOnTop)
{
    TestHome::WriteSettings(
        "[Paths]\nWinsockPath=w\nBrowserPath=b\nMailPath=m\nNewsPath=n\nFTPPath=f\nTelnetPath=t\nGopherPath=g\n");
    Create();
    const struct {
        int x;
        const char* program;
    } rows[] = {{0, "b"}, {34, "b"}, {35, "m"}, {70, "n"}, {105, "f"}, {140, "f"}, {141, "t"},
                {175, "t"}, {176, "g"}, {210, "w"}, {245, "w"}};
    for (const auto& row : rows) {
        requests.clear();
        ClickPanel(row.x);
        ASSERT_EQ(requests.size(), 1u) << "x = " << row.x;
        EXPECT_EQ(requests[0].program, row.program) << "x = " << row.x;
    }
}

TEST_F(ToolbarTest, RightPressOpensTheMenuAndLaunchesNothing)
{
    Create();
    for (const int x : {50, 140}) {
        QTest::mousePress(Form1->windowHandle(), Qt::RightButton, {}, AtPanel(x));
        EXPECT_TRUE(Form1->PopupMenu1->isVisible());
        EXPECT_FALSE(Form1->MailB->isDown());
        QTest::mouseRelease(Form1->windowHandle(), Qt::RightButton, {}, AtPanel(x));
        Form1->PopupMenu1->hide();
    }
    QTest::mousePress(Form1->windowHandle(), Qt::RightButton, {}, QPoint(100, 5));  // caption bar
    EXPECT_TRUE(Form1->PopupMenu1->isVisible());
    Form1->PopupMenu1->hide();
    EXPECT_TRUE(requests.empty());
}

TEST_F(ToolbarTest, MenuReadsConfigureAboutSeparatorExit)
{
    Create();
    const QList<QAction*> items = Form1->PopupMenu1->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), QStringLiteral("&Configure..."));
    EXPECT_EQ(items[1]->text(), QStringLiteral("&About..."));
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->text(), QStringLiteral("E&xit Quorvel"));
}

TEST_F(ToolbarTest, ButtonsAndCaptionShowTheirHints)
{
    Create();
    QTest::mouseMove(Form1->windowHandle(), AtPanel(50));
    EXPECT_TRUE(QTest::qWaitFor([] { return HintManager::Instance()->ShownText() == "Mail"; }, 3000));
    QTest::mouseMove(Form1->windowHandle(), QPoint(120, 8));
    EXPECT_EQ(HintManager::Instance()->ShownText(), QStringLiteral("Right button for menu"));
    HintManager::Instance()->CancelHint();
}

TEST_F(ToolbarTest, FailedPositionWriteKeepsTheWindowOpenAndIsReportedOnce)
{
    std::filesystem::create_directories(TestHome::SettingsPath());  // QUORVEL.INI is a directory
    Create();
    Form1->Close();
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(app()->Terminated());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], QStringLiteral("Unable to write to QUORVEL.INI."));
}

TEST_F(ToolbarTest, CloseStoresThePositionOnlyWhenTheFileSaysSo)
{
    Create();
    Form1->move(-5, 300);
    Form1->FormClose();
    EXPECT_EQ(TestHome::ReadSettings(), "[General]\nPositionTop=300\nPositionLeft=-5\n");

    TestHome::WriteSettings("[General]\nSaveToolbarPosition=0\n");
    Form1->Settings.SaveToolbarPosition = true;
    Form1->FormClose();
    EXPECT_EQ(TestHome::ReadSettings(), "[General]\nSaveToolbarPosition=0\n");
    EXPECT_FALSE(Form1->Settings.SaveToolbarPosition);
}

}  // namespace
