// The toolbar window in-process: creation, launching, drops onto the buttons,
// the popup menu, hints, closing.

#include "DragDrop.h"
#include "EntryFiles.h"
#include "SpawnRecorder.h"
#include "TestHome.h"
#include "core/LaunchTarget.h"
#include "system/VisibleText.h"
#include "ui/Toolbar.h"
#include "widgets/TPanel.h"
#include "widgets/TSpeedButton.h"
#include "widgets/application/Application.h"
#include "widgets/hints/HintManager.h"
#include "widgets/hints/NoticeWindow.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A program to start, under the test's home: <root>/programs/<name>.
std::string Program(const std::string& name)
{
    return EntryFiles::InstallProgram(TestHome::Root() + "/programs/" + name);
}

class ToolbarTest : public testing::Test {
protected:
    void SetUp() override
    {
        app()->SetTitle(QStringLiteral("Quorvel"));
        app()->SetErrorReport([this](const QString&, const QString& text) { reports.push_back(text); });
    }
    void TearDown() override
    {
        HintManager::Instance()->SetShowHint(true);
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

    std::vector<QString> reports;
    SpawnRecorder spawned;
};

TEST_F(ToolbarTest, WithoutAFileTheWindowTakesItsDefaults)
{
    Create();
    EXPECT_EQ(Form1->ClientArea()->size(), QSize(246, 36));
    EXPECT_EQ(Form1->pos(), QPoint(500, 16));
    EXPECT_EQ(Form1->Style(), FormStyle::fsStayOnTop);
    EXPECT_TRUE(HintManager::Instance()->ShowHint());
    EXPECT_EQ(Form1->Caption(), QStringLiteral("Quorvel"));
    EXPECT_FALSE(TestHome::SettingsExist());
}

TEST_F(ToolbarTest, StoredSettingsAreAppliedAsTheyAre)
{
    TestHome::WriteSettings("[General]\nAlwaysOnTop=0\nShowHints=0\nPositionTop=70000\nPositionLeft=-20\n");
    app()->CreateForm(Form1);
    EXPECT_EQ(Form1->pos(), QPoint(-20, 4464));  // low 16 bits, unchanged until the first showing
    EXPECT_EQ(Form1->Style(), FormStyle::fsNormal);
    EXPECT_FALSE(HintManager::Instance()->ShowHint());
    HintManager::Instance()->SetShowHint(true);
}

// Each button starts its own path, in the program's own folder, with a
// startup id of its own.
TEST_F(ToolbarTest, EachButtonStartsItsOwnProgram)
{
    std::string settings = "[Paths]\n";
    for (const LaunchTarget& target : LaunchTargets())
        settings += std::string(target.key) + "=" + Program(std::string(target.button) + "/run") + "\n";
    TestHome::WriteSettings(settings);
    Create();
    std::set<std::string> startupIds;
    for (const LaunchTarget& target : LaunchTargets()) {
        spawned.plans.clear();
        QTest::mouseClick(Form1->ButtonOf(target), Qt::LeftButton);
        ASSERT_EQ(spawned.plans.size(), 1u) << target.button;
        const LaunchPlan& plan = spawned.plans[0];
        const std::string program = TestHome::Root() + "/programs/" + target.button + "/run";
        EXPECT_EQ(plan.file, program) << target.button;
        EXPECT_EQ(plan.arguments, std::vector<std::string>{program}) << target.button;
        EXPECT_EQ(plan.directory, TestHome::Root() + "/programs/" + target.button) << target.button;
        startupIds.insert(SpawnRecorder::StartupIdOf(plan));
    }
    EXPECT_EQ(startupIds.size(), LaunchTargets().size());
    EXPECT_FALSE(startupIds.contains(""));
    EXPECT_FALSE(Form1->LaunchNotice().Showing());
}

// The desktop's startup id of a launch is unique and carries the X time of the
// click that asked for it.
TEST_F(ToolbarTest, TheLaunchCarriesAStartupIdWithTheTimeOfTheClick)
{
    TestHome::WriteSettings("[Paths]\nMailPath=" + Program("mail \"client\"/bin/my run_TIME-1") + "\n");
    Create();
    QWindow* window = Form1->windowHandle();
    const QPointF at = AtPanel(52);
    for (const unsigned long time : {123456ul, 123999ul}) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, window->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
            event.setTimestamp(time);
            QApplication::sendEvent(window, &event);
        }
    }
    ASSERT_EQ(spawned.plans.size(), 2u);
    const std::string first = SpawnRecorder::StartupIdOf(spawned.plans[0]);
    const std::string second = SpawnRecorder::StartupIdOf(spawned.plans[1]);
    const QString pattern = QStringLiteral("^quorvel-%1-[A-Za-z0-9.+]+-my\\.run\\.TIME\\.1-\\d+_TIME%2$");
    EXPECT_TRUE(QRegularExpression(pattern.arg(getpid()).arg(123456)).match(QString::fromStdString(first)).hasMatch())
        << first;
    EXPECT_TRUE(QRegularExpression(pattern.arg(getpid()).arg(123999)).match(QString::fromStdString(second)).hasMatch())
        << second;
    EXPECT_NE(first.substr(0, first.find("_TIME")), second.substr(0, second.find("_TIME")));
}

// The lines starting with "quorvel: " in captured standard error.
std::vector<std::string> ProgramLines(const std::string& captured)
{
    std::vector<std::string> lines;
    std::istringstream in(captured);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("quorvel: "))
            lines.push_back(line);
    }
    return lines;
}

// A click that starts nothing says what and why: a notice at the button, in
// the hint's look, with or without hints; one line on standard error. It
// takes nothing from the user: focus, settings and style stay, and the next
// key or mouse press (or its time) takes it away.
TEST_F(ToolbarTest, AClickThatStartsNothingSaysSoAtTheButton)
{
    TestHome::WriteSettings("[Paths]\nMailPath=\nNewsPath=/bin/true\nFTPPath=/bin/true\n");
    Create();
    struct Row {
        bool hints;
        int x;  // on the panel
        TSpeedButton* button;
        const char* line;  // empty: it starts
    };
    const Row rows[] = {
        {true, 52, Form1->MailB, "Cannot start Mail: no program set."},
        {false, 15, Form1->NetscapeB, "Cannot start c:\\www\\netscape.exe: no such file."},
        {false, 85, Form1->NewsXPressB, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        HintManager::Instance()->SetShowHint(row.hints);
        const ToolbarSettings settings = Form1->Settings;
        QWidget* const active = QApplication::activeWindow();
        QWidget* const focus = QApplication::focusWidget();

        testing::internal::CaptureStderr();
        ClickPanel(row.x);
        const std::vector<std::string> said = ProgramLines(testing::internal::GetCapturedStderr());

        const NoticeWindow& notice = Form1->LaunchNotice();
        if (!*row.line) {
            EXPECT_FALSE(notice.Showing());
            EXPECT_TRUE(said.empty());
            continue;
        }
        ASSERT_TRUE(notice.Showing());
        EXPECT_EQ(notice.Text().toStdString(), row.line);
        EXPECT_EQ(said, std::vector<std::string>{std::string("quorvel: ") + row.line});
        const QRect at = notice.Geometry();
        EXPECT_EQ(at.left(), row.button->mapToGlobal(QPoint(0, 0)).x());
        EXPECT_EQ(at.top(), Form1->frameGeometry().bottom() + 1);
        EXPECT_EQ(QApplication::activeWindow(), active);
        EXPECT_EQ(QApplication::focusWidget(), focus);
        EXPECT_EQ(Form1->Settings, settings);
        EXPECT_EQ(Form1->Style(), FormStyle::fsStayOnTop);
        EXPECT_EQ(HintManager::Instance()->ShowHint(), row.hints);

        // The next click goes through at once and takes the notice away.
        spawned.plans.clear();
        ClickPanel(140);
        EXPECT_FALSE(notice.Showing());
        EXPECT_EQ(spawned.plans.size(), 1u);
    }

    // A key press anywhere, or the end of its time, takes it away too.
    ClickPanel(52);
    ASSERT_TRUE(Form1->LaunchNotice().Showing());
    QTest::keyClick(Form1->windowHandle(), Qt::Key_Shift);
    EXPECT_FALSE(Form1->LaunchNotice().Showing());

    ClickPanel(52);
    ASSERT_TRUE(Form1->LaunchNotice().Showing());
    EXPECT_TRUE(QTest::qWaitFor([] { return !Form1->LaunchNotice().Showing(); },
                                static_cast<int>(NoticeWindow::Duration.count()) + 10000));
}

// A drop onto a button at its centre, from another program.
DragAnswer DropOnto(QWidget* control, const std::string& uriList,
                    Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction,
                    Qt::DropAction proposed = Qt::CopyAction)
{
    const std::unique_ptr<QMimeData> data = UriListData(uriList);
    return DragAndDrop(control->window()->windowHandle(), control->mapTo(control->window(), control->rect().center()),
                       *data, offered, proposed);
}

const LaunchTarget& TargetNamed(std::string_view name)
{
    for (const LaunchTarget& target : LaunchTargets()) {
        if (target.name == name)
            return target;
    }
    throw std::invalid_argument("no such target");
}

constexpr DragAnswer Copied{true, Qt::CopyAction, true};
constexpr DragAnswer Refused{false, Qt::IgnoreAction, false};

// A program, a menu entry or a URL dropped onto a button becomes its program:
// the file gets that one key and keeps every other byte, the toolbar takes
// the new path, and a notice at the button says what it starts now.
TEST_F(ToolbarTest, ADropOntoAButtonBecomesItsProgram)
{
    std::string file = "; mine\n[Paths]\nwinsockpath=old\nMailPath=/usr/bin/mail\n\n[General]\nAlwaysOnTop=0\n";
    TestHome::WriteSettings(file);
    Create();
    const std::string latin1 = Program("caf\xe9/gopher");
    const std::string entry = TestHome::DataHome() + "/applications/org.example.Telnet.desktop";
    struct Row {
        const char* target;
        std::string uriList;
        std::string path;
        std::string replaced;  // in the file: the line before, and after it
        std::string by;
        const char* notice;    // before the path's visible text and "."
    };
    const Row rows[] = {
        {"Mail", "file:///usr/bin/thunderbird\r\n", "/usr/bin/thunderbird", "MailPath=/usr/bin/mail\n",
         "MailPath=/usr/bin/thunderbird\n", "Mail now starts "},
        {"Winsock", "# from a menu\r\n" + FileUri(entry) + "\r\n", "org.example.Telnet.desktop", "winsockpath=old\n",
         "winsockpath=org.example.Telnet.desktop\n", "Winsock now starts "},
        {"WWW Browser", "https://www.example.org/\r\n", "https://www.example.org/", "thunderbird\n",
         "thunderbird\nBrowserPath=https://www.example.org/\n", "WWW Browser now starts "},
        {"Gopher", FileUri(latin1), latin1, "example.org/\n", "example.org/\nGopherPath=" + latin1 + "\n",
         "Gopher now starts "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.target);
        const LaunchTarget& target = TargetNamed(row.target);
        ToolbarSettings expected = Form1->Settings;
        expected.*target.path = row.path;
        const std::size_t at = file.find(row.replaced);
        ASSERT_NE(at, std::string::npos);
        file.replace(at, row.replaced.size(), row.by);

        EXPECT_EQ(DropOnto(Form1->ButtonOf(target), row.uriList), Copied);
        EXPECT_EQ(TestHome::ReadSettings(), file);
        EXPECT_EQ(Form1->Settings, expected);
        ASSERT_TRUE(Form1->LaunchNotice().Showing());
        EXPECT_EQ(Form1->LaunchNotice().Text().toStdString(), row.notice + VisibleText(row.path) + ".");
    }
    EXPECT_EQ(Form1->LaunchNotice().Text().toStdString(),
              "Gopher now starts " + TestHome::Root() + "/programs/caf\\xe9/gopher.");
    EXPECT_TRUE(reports.empty());

    QTest::mouseClick(Form1->GopherB, Qt::LeftButton);
    ASSERT_EQ(spawned.plans.size(), 1u);
    EXPECT_EQ(spawned.plans[0].file, latin1);
}

// The source must never delete what was dropped: a move is answered as a
// copy, or as a link where the source offers no copy, and a source that
// offers nothing else is refused.
TEST_F(ToolbarTest, ADropIsTakenAsACopyOrALinkNeverAsAMove)
{
    constexpr Qt::DropActions all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    const struct {
        Qt::DropActions offered;
        Qt::DropAction proposed;
        DragAnswer answer;
    } rows[] = {
        {all, Qt::CopyAction, Copied},
        {all, Qt::LinkAction, {true, Qt::LinkAction, true}},
        {all, Qt::MoveAction, Copied},
        {Qt::MoveAction | Qt::LinkAction, Qt::MoveAction, {true, Qt::LinkAction, true}},
        {Qt::MoveAction, Qt::MoveAction, Refused},
    };
    Create();
    int round = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(++round);
        const std::string path = "/usr/bin/program" + std::to_string(round);
        EXPECT_EQ(DropOnto(Form1->MailB, FileUri(path), row.offered, row.proposed), row.answer);
        EXPECT_EQ(Form1->Settings.MailPath == path, row.answer.dropped);
    }
    EXPECT_EQ(TestHome::ReadSettings(), "[Paths]\nMailPath=/usr/bin/program4\n");
}

// Only a button takes a drop, and only of a path it can keep; anything else
// is refused as it enters and changes nothing.
TEST_F(ToolbarTest, ADragThatOffersNoPathIsRefusedAndChangesNothing)
{
    const std::string file = "[Paths]\nMailPath=/usr/bin/mail\n";
    TestHome::WriteSettings(file);
    Create();
    const ToolbarSettings settings = Form1->Settings;
    const auto plainText = [] {
        auto data = std::make_unique<QMimeData>();
        data->setText(QStringLiteral("file:///usr/bin/thunderbird"));
        return data;
    };
    const std::string usable = "file:///usr/bin/thunderbird\r\n";
    const QPoint frame = Form1->ClientArea()->geometry().bottomLeft() + QPoint(-1, 1);
    const struct {
        const char* what;
        QPoint at;
        std::unique_ptr<QMimeData> data;
    } rows[] = {
        {"the caption bar", QPoint(100, 5), UriListData(usable)},
        {"the frame", frame, UriListData(usable)},
        {"plain text", AtPanel(52), plainText()},
        {"no usable item", AtPanel(52), UriListData("relative/mutt\r\nfile:///a%2Fb\r\nfile:///a%0A\r\n")},
        {"an empty list", AtPanel(52), UriListData("# nothing\r\n")},
        {"a path over 255 bytes", AtPanel(52), UriListData(FileUri("/" + std::string(255, 'p')))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(DragAndDrop(Form1->windowHandle(), row.at, *row.data), Refused);
        EXPECT_EQ(TestHome::ReadSettings(), file);
        EXPECT_EQ(Form1->Settings, settings);
        EXPECT_FALSE(Form1->LaunchNotice().Showing());
    }
    EXPECT_TRUE(reports.empty());
}

// A settings file that cannot be written (mode 0444 is read-only for everyone
// here) keeps the button as it was: one error report, one line on standard
// error, no notice.
TEST_F(ToolbarTest, ADropThatCannotBeStoredIsReportedOnceAndChangesNothing)
{
    const std::string file = "[Paths]\nMailPath=/usr/bin/mail\n";
    TestHome::WriteSettings(file);
    ASSERT_EQ(chmod(TestHome::SettingsPath().c_str(), 0444), 0);
    Create();
    const ToolbarSettings settings = Form1->Settings;

    testing::internal::CaptureStderr();
    const DragAnswer answer = DropOnto(Form1->MailB, "file:///usr/bin/thunderbird\r\n");
    const std::vector<std::string> said = ProgramLines(testing::internal::GetCapturedStderr());

    EXPECT_EQ(answer, Copied);  // answered before the write was tried
    EXPECT_EQ(reports, std::vector<QString>{QStringLiteral("Unable to write to QUORVEL.INI.")});
    EXPECT_EQ(said, std::vector<std::string>{"quorvel: Unable to write to " + TestHome::SettingsPath() +
                                             ": the file is read-only"});
    EXPECT_EQ(TestHome::ReadSettings(), file);
    EXPECT_EQ(Form1->Settings, settings);
    EXPECT_FALSE(Form1->LaunchNotice().Showing());
}

TEST_F(ToolbarTest, SharedColumnsBelongToTheButtonOnTop)
{
    std::string settings = "[Paths]\n";
    for (const char* key : {"Winsock", "Browser", "Mail", "News", "FTP", "Telnet", "Gopher"})
        settings += std::string(key) + "Path=" + Program(key) + "\n";
    TestHome::WriteSettings(settings);
    Create();
    const struct {
        int x;
        const char* program;
    } rows[] = {{0, "Browser"}, {34, "Browser"}, {35, "Mail"},   {70, "News"},     {105, "FTP"},     {140, "FTP"},
                {141, "Telnet"}, {175, "Telnet"}, {176, "Gopher"}, {210, "Winsock"}, {245, "Winsock"}};
    for (const auto& row : rows) {
        spawned.plans.clear();
        ClickPanel(row.x);
        ASSERT_EQ(spawned.plans.size(), 1u) << "x = " << row.x;
        EXPECT_EQ(spawned.plans[0].file, TestHome::Root() + "/programs/" + row.program) << "x = " << row.x;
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
    QTest::mouseRelease(Form1->windowHandle(), Qt::RightButton, {}, QPoint(100, 5));
    Form1->PopupMenu1->hide();
    EXPECT_TRUE(spawned.plans.empty());
}

// Without a mouse: the menu key and Shift+F10 open the menu at the toolbar,
// and its mnemonic chooses a command.
TEST_F(ToolbarTest, TheMenuKeyAndShiftF10OpenTheMenuAtTheToolbar)
{
    Create();
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Menu, Qt::NoModifier},
                                                               {Qt::Key_F10, Qt::ShiftModifier}};
    for (const auto& [key, modifiers] : keys) {
        QTest::keyClick(Form1->windowHandle(), key, modifiers);
        ASSERT_TRUE(Form1->PopupMenu1->isVisible()) << key;
        EXPECT_EQ(Form1->PopupMenu1->pos(), Form1->ClientArea()->mapToGlobal(QPoint(0, 0)));
        EXPECT_EQ(Form1->PopupMenu1->activeAction(), Form1->ConfigureM);
        Form1->PopupMenu1->hide();
    }
    QTest::keyClick(Form1->windowHandle(), Qt::Key_F10);  // F10 alone is no menu key
    EXPECT_FALSE(Form1->PopupMenu1->isVisible());
    EXPECT_TRUE(spawned.plans.empty());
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

// A path is the user's text: whatever it holds is shown and never obeyed. The
// terminal gets no escape sequence, the notice no direction override, and
// neither a second line.
TEST_F(ToolbarTest, ControlCharactersInAPathAreShownEscaped)
{
    const std::string path = std::string("/opt/\x1b]52;c;aGk=\x07\x1b[2J\nquorvel: forged\r\xe2\x80\xae" "exe.\xe9") + '\0' + "cut";
    Create();
    Form1->Settings.MailPath = path;
    testing::internal::CaptureStderr();
    ClickPanel(52);
    const std::string captured = testing::internal::GetCapturedStderr();

    const std::string shown =
        "Cannot start /opt/\\x1b]52;c;aGk=\\x07\\x1b[2J\\x0aquorvel: forged\\x0d\\u202eexe.\\xe9\\x00cut: "
        "the text holds a zero byte.";
    EXPECT_EQ(captured, "quorvel: " + shown + "\n");
    ASSERT_TRUE(Form1->LaunchNotice().Showing());
    EXPECT_EQ(Form1->LaunchNotice().Text().toStdString(), shown);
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
