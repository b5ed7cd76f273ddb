// What assistive tools find through Qt's accessibility: the toolbar window and
// its caption bar by title, the seven buttons by their targets' names (and
// pressable) in the order the eye reads them, the popup menu with its
// commands, the two dialogs with their fields, switches, tabs and buttons, and
// the windows' roles.

#include "DefaultPaths.h"
#include "TestHome.h"
#include "core/LaunchTarget.h"
#include "ui/About.h"
#include "ui/Configur.h"
#include "ui/Toolbar.h"
#include "widgets/CaptionBar.h"
#include "widgets/TBitBtn.h"
#include "widgets/TMessageForm.h"
#include "widgets/TPanel.h"
#include "widgets/TSpeedButton.h"
#include "widgets/application/Application.h"
#include "widgets/hints/NoticeWindow.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Every interface below `root`, depth first, as an assistive tool walks it.
void Walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit)
{
    // Depth first and preorder: each child is visited before its own children, and null children
    // are skipped along with everything below them.
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (!child)
            continue;
        visit(child);
        Walk(child, visit);
    }
}

// The first interface below `root` that `match` accepts, or null.
QAccessibleInterface* Find(QAccessibleInterface* root, const std::function<bool(QAccessibleInterface*)>& match)
{
    // The walk does not stop at a match; the !found guard keeps the first match in depth-first
    // order.
    QAccessibleInterface* found = nullptr;
    Walk(root, [&](QAccessibleInterface* node) {
        if (!found && match(node))
            found = node;
    });
    return found;
}

// Matches on role and the exact accessible Name, compared as std::string.
QAccessibleInterface* FindNamed(QAccessibleInterface* root, QAccessible::Role role, const std::string& name)
{
    return Find(root, [&](QAccessibleInterface* node) {
        return node->role() == role && node->text(QAccessible::Name).toStdString() == name;
    });
}

QAccessibleInterface* InterfaceOf(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// Each test starts with the toolbar created through the application, shown and active, and window
// holds its accessible interface.
class AccessibilityTest : public testing::Test {
protected:
    void SetUp() override
    {
        app()->CreateForm(Form1);
        Form1->Show();
        Form1->activateWindow();
        // An ASSERT in SetUp keeps the test body from running when the window never becomes
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
        window = QAccessible::queryAccessibleInterface(Form1);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        // Hides the popup menu a test may have left open, before the toolbar that owns it is
        // freed.
        if (Form1)
            Form1->PopupMenu1->hide();
        // The dialogs are freed before the toolbar, and each global is set to null here so the
        // next test's CreateForm starts from none.
        app()->Free(MultPageDlg);
        MultPageDlg = nullptr;
        app()->Free(AboutBox);
        AboutBox = nullptr;
        app()->Free(Form1);
        Form1 = nullptr;
    }
    static Application* app() { return Application::Instance(); }

    // The interface of the first descendant of the window that `match` accepts.
    QAccessibleInterface* FindInWindow(const std::function<bool(QAccessibleInterface*)>& match) const
    {
        return Find(window, match);
    }

    QAccessibleInterface* window = nullptr;
};

TEST_F(AccessibilityTest, TheApplicationLeadsToTheTitledWindowAndItsCaptionBar)
{
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(app());
    bool listed = false;
    for (int i = 0; i < application->childCount(); ++i)
        listed = listed || application->child(i)->object() == Form1;
    EXPECT_TRUE(listed);
    EXPECT_EQ(window->text(QAccessible::Name).toStdString(), "Quorvel");

    // The caption bar is found by its type, not by its name, so the name checks below test what it
    // reports.
    QAccessibleInterface* caption = FindInWindow([](QAccessibleInterface* node) {
        return qobject_cast<CaptionBar*>(node->object()) != nullptr;
    });
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(QAccessible::Name).toStdString(), "Quorvel");
    EXPECT_FALSE(caption->state().invisible);

    // The bar follows the window's caption.
    Form1->SetCaption(QStringLiteral("Quorvel toolbar"));
    EXPECT_EQ(caption->text(QAccessible::Name).toStdString(), "Quorvel toolbar");
    // The caption is put back for the tests that follow.
    Form1->SetCaption(QStringLiteral("Quorvel"));
}

TEST_F(AccessibilityTest, EachButtonCarriesItsTargetsNameAndPressingItLaunchesThatTarget)
{
    for (const LaunchTarget& target : LaunchTargets()) {
        TSpeedButton* button = Form1->ButtonOf(target);
        ASSERT_NE(button, nullptr) << target.button;
        QAccessibleInterface* found = FindInWindow([button](QAccessibleInterface* node) {
            return node->object() == button;
        });
        // Reachability is checked through the window's tree, as an assistive tool would walk it,
        // not just by querying the button.
        ASSERT_NE(found, nullptr) << target.button << " is not reachable from the window";
        EXPECT_EQ(found->role(), QAccessible::Button) << target.button;
        EXPECT_EQ(found->text(QAccessible::Name).toStdString(), target.name) << target.button;

        QAccessibleActionInterface* actions = found->actionInterface();
        ASSERT_NE(actions, nullptr) << target.button;
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction())) << target.button;
        // A first start's path names no program here: the notice names the
        // path the press tried.
        actions->doAction(QAccessibleActionInterface::pressAction());
        // The expected notice names the target's default path, which the first start leaves in
        // place.
        const QString tried = QStringLiteral("Cannot start %1: no such file.")
                                  .arg(QString::fromStdString(ExpectedDefaultPaths().at(target.button)));
        // The notice is polled for up to 3000 ms, since it may appear only after the press
        // returns.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Form1->LaunchNotice().Text() == tried; }, 3000))
            << target.button << ": " << Form1->LaunchNotice().Text().toStdString();
    }
}

TEST_F(AccessibilityTest, ThePopupMenuNamesItsCommands)
{
    // Opened at a point 40 by 30 inside the toolbar, mapped to screen coordinates as popup
    // requires.
    Form1->PopupMenu1->popup(Form1->mapToGlobal(QPoint(40, 30)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1->PopupMenu1));

    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(Form1->PopupMenu1);
    EXPECT_EQ(menu->role(), QAccessible::PopupMenu);
    EXPECT_FALSE(menu->state().invisible);
    // A popup is its own window of the application, announced when it opens.
    ASSERT_NE(menu->parent(), nullptr);
    EXPECT_EQ(menu->parent()->object(), app());

    const struct {
        QAccessible::Role role;
        const char* name;
    } items[] = {{QAccessible::MenuItem, "Configure..."},
                 {QAccessible::MenuItem, "About..."},
                 {QAccessible::Separator, ""},
                 {QAccessible::MenuItem, "Exit Quorvel"}};
    // Four children, the separator among them with an empty name.
    ASSERT_EQ(menu->childCount(), static_cast<int>(std::size(items)));
    for (int i = 0; i < menu->childCount(); ++i) {
        QAccessibleInterface* item = menu->child(i);
        EXPECT_EQ(item->role(), items[i].role) << i;
        EXPECT_EQ(item->text(QAccessible::Name).toStdString(), items[i].name) << i;
        // Only the commands must be pressable; the separator is not asked for an action.
        if (items[i].role == QAccessible::MenuItem) {
            ASSERT_NE(item->actionInterface(), nullptr) << i;
            EXPECT_TRUE(item->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
                << i;
        }
    }
}

TEST_F(AccessibilityTest, TheConfigurationDialogNamesItsFieldsSwitchesAndButtons)
{
    // CreateForm sets the global MultPageDlg, which TearDown frees.
    app()->CreateForm(MultPageDlg);
    MultPageDlg->Show();
    QAccessibleInterface* dialog = InterfaceOf(MultPageDlg);
    EXPECT_EQ(dialog->text(QAccessible::Name).toStdString(), "Quorvel Configuration");
    // The caption bar is looked for as a Client that carries the dialog's caption as its name.
    EXPECT_NE(FindNamed(dialog, QAccessible::Client, "Quorvel Configuration"), nullptr) << "caption bar";

    // Each path edit is named by its label and holds the path as its value;
    // each browse button says which program it chooses.
    const struct {
        const char* edit;
        const char* name;
        const char* browse;
        const char* chooses;
    } edits[] = {{"Edit1", "Winsock:", "WinsockBrowse", "Choose the Winsock program"},
                 {"Edit5", "World Wide Web Browser:", "WWWBrowse", "Choose the World Wide Web Browser program"},
                 {"Edit4", "Mail:", "MailBrowse", "Choose the Mail program"},
                 {"Edit3", "News:", "NewsBrowse", "Choose the News program"},
                 {"Edit2", "FTP:", "FTPBrowse", "Choose the FTP program"},
                 {"Edit7", "Telnet:", "TelnetBrowse", "Choose the Telnet program"},
                 {"Edit6", "Gopher:", "GopherBrowse", "Choose the Gopher program"}};
    for (const auto& row : edits) {
        auto* edit = MultPageDlg->findChild<QLineEdit*>(QString::fromLatin1(row.edit));
        ASSERT_NE(edit, nullptr) << row.edit;
        QAccessibleInterface* field = InterfaceOf(edit);
        EXPECT_EQ(field->role(), QAccessible::EditableText) << row.edit;
        EXPECT_EQ(field->text(QAccessible::Name).toStdString(), row.name) << row.edit;
        // The Value text is the path currently in the edit.
        EXPECT_EQ(field->text(QAccessible::Value), edit->text()) << row.edit;
        // Found by identity, so the field is proven reachable from the dialog's tree, not only
        // queryable on its own.
        EXPECT_EQ(Find(dialog, [field](QAccessibleInterface* node) { return node == field; }), field) << row.edit;
        auto* browse = MultPageDlg->findChild<QPushButton*>(QString::fromLatin1(row.browse));
        ASSERT_NE(browse, nullptr) << row.browse;
        EXPECT_EQ(InterfaceOf(browse)->text(QAccessible::Description).toStdString(), row.chooses);
    }
    for (const char* name : {"OK", "Cancel"})
        EXPECT_NE(FindNamed(dialog, QAccessible::Button, name), nullptr) << name;

    const struct {
        QCheckBox* box;
        const char* name;
    } switches[] = {{MultPageDlg->AlwaysTop, "Always on Top"},
                    {MultPageDlg->StartWin, "Start up with Windows"},
                    {MultPageDlg->ShowToolHints, "Show Application Hints"},
                    {MultPageDlg->SaveBarPos, "Save Toolbar Position on Exit"}};
    for (const auto& row : switches) {
        QAccessibleInterface* box = InterfaceOf(row.box);
        EXPECT_EQ(box->role(), QAccessible::CheckBox) << row.name;
        EXPECT_EQ(box->text(QAccessible::Name).toStdString(), row.name);
        // The checked state reported must match the box, whatever the file loaded.
        EXPECT_EQ(box->state().checked, row.box->isChecked()) << row.name;
    }
    // StartWin is disabled, and assistive tools must be told so.
    EXPECT_TRUE(InterfaceOf(MultPageDlg->StartWin)->state().disabled);
}

TEST_F(AccessibilityTest, TheDialogsTabsAreListedAndPressingOneTurnsThePage)
{
    app()->CreateForm(MultPageDlg);
    MultPageDlg->Show();
    QAccessibleInterface* tabs =
        Find(InterfaceOf(MultPageDlg), [](QAccessibleInterface* node) { return node->role() == QAccessible::PageTabList; });
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->childCount(), 2);
    QAccessibleInterface* paths = tabs->child(0);
    QAccessibleInterface* general = tabs->child(1);
    EXPECT_EQ(paths->role(), QAccessible::PageTab);
    EXPECT_EQ(paths->text(QAccessible::Name).toStdString(), "Paths");
    EXPECT_EQ(general->text(QAccessible::Name).toStdString(), "General");
    // child returns the same interface on each call, so the pointer comparisons below and
    // indexOfChild can work.
    EXPECT_EQ(tabs->child(1), general);  // the same interface every time
    EXPECT_EQ(tabs->indexOfChild(general), 1);
    EXPECT_EQ(general->parent(), tabs);
    EXPECT_TRUE(paths->state().selected);
    EXPECT_FALSE(general->state().selected);
    // On the first showing the General page is hidden, so its switches report invisible.
    EXPECT_TRUE(InterfaceOf(MultPageDlg->AlwaysTop)->state().invisible);
    // rect is in screen coordinates, as childAt takes them, so the centre of General's rectangle
    // must hit General.
    EXPECT_EQ(tabs->childAt(general->rect().center().x(), general->rect().center().y()), general);

    ASSERT_NE(general->actionInterface(), nullptr);
    // Pressing the tab must select it and show its page, while the Paths page's edits become
    // invisible.
    general->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(general->state().selected);
    EXPECT_FALSE(paths->state().selected);
    EXPECT_FALSE(InterfaceOf(MultPageDlg->AlwaysTop)->state().invisible);
    EXPECT_TRUE(InterfaceOf(MultPageDlg->EditOf(LaunchTargets()[0]))->state().invisible);
}

TEST_F(AccessibilityTest, TheAboutBoxReadsItsTextsAndItsButton)
{
    app()->CreateForm(AboutBox);
    AboutBox->Show();
    QAccessibleInterface* about = InterfaceOf(AboutBox);
    EXPECT_EQ(about->text(QAccessible::Name).toStdString(), "About");
    // The labels are found as StaticText named by their texts.
    for (const char* text : {"Quorvel", "version 1.1"})
        EXPECT_NE(FindNamed(about, QAccessible::StaticText, text), nullptr) << text;
    QAccessibleInterface* ok = FindNamed(about, QAccessible::Button, "OK");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(ok->actionInterface(), nullptr);
    EXPECT_TRUE(ok->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

// The seven buttons are made in their stacking order, which decides who owns
// the shared columns; a reader still meets them from left to right.
TEST_F(AccessibilityTest, TheButtonsAreReadLeftToRightWhateverTheirStackingOrder)
{
    QAccessibleInterface* panel = InterfaceOf(Form1->Panel1);
    ASSERT_EQ(panel->childCount(), 7);
    std::vector<std::string> read;
    for (int i = 0; i < panel->childCount(); ++i) {
        QAccessibleInterface* button = panel->child(i);
        read.push_back(button->text(QAccessible::Name).toStdString());
        // indexOfChild must agree with child for each position, and each button's parent must be
        // the panel.
        EXPECT_EQ(panel->indexOfChild(button), i);
        EXPECT_EQ(button->parent(), panel);
    }
    // Left-to-right order, the order a reader meets them.
    EXPECT_EQ(read, (std::vector<std::string>{"WWW Browser", "Mail", "News", "FTP", "Telnet", "Gopher", "Winsock"}));

    std::vector<QObject*> stacked;
    // children() lists the buttons in the order they were made, which differs from the reading
    // order above.
    for (QObject* child : Form1->Panel1->children())
        stacked.push_back(child);
    EXPECT_EQ(stacked, (std::vector<QObject*>{Form1->NetscapeB, Form1->MailB, Form1->NewsXPressB, Form1->GopherB,
                                              Form1->TelnetB, Form1->FTPB, Form1->TCPManB}));
}

TEST_F(AccessibilityTest, TheToolbarIsAFrameAndTheOtherWindowsAreDialogs)
{
    EXPECT_EQ(window->role(), QAccessible::Window);
    app()->CreateForm(AboutBox);
    app()->CreateForm(MultPageDlg);
    // Each dialog is shown only for the role query, then hidden again.
    for (TForm* dialog : std::initializer_list<TForm*>{AboutBox, MultPageDlg}) {
        dialog->Show();
        EXPECT_EQ(InterfaceOf(dialog)->role(), QAccessible::Dialog) << dialog->Caption().toStdString();
        dialog->Hide();
    }

    // With the report hook cleared, HandleException is expected to put up its modal message box,
    // which the queued step below inspects.
    app()->SetErrorReport({});
    QAccessible::Role errorBox = QAccessible::NoRole;
    QString named;
    // Runs once HandleException's modal box is up; it reads the role and name, then clicks OK so
    // HandleException can return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        errorBox = InterfaceOf(box)->role();
        named = InterfaceOf(box)->text(QAccessible::Name);
        box->OKButton()->click();
    });
    // The title is set first because the box is expected to be named after it.
    app()->SetTitle(QStringLiteral("Quorvel"));
    app()->HandleException(std::runtime_error("Unable to write to QUORVEL.INI"));
    EXPECT_EQ(errorBox, QAccessible::Dialog);
    EXPECT_EQ(named, QStringLiteral("Quorvel"));
}

}  // namespace
