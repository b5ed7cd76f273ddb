// What assistive tools find of the toolbar window through Qt's accessibility:
// the window and its caption bar by title, the seven buttons by their targets'
// names (and pressable), and the popup menu with its commands.

#include "Application.h"
#include "CaptionBar.h"
#include "LaunchTarget.h"
#include "TSpeedButton.h"
#include "TestHome.h"
#include "Toolbar.h"

#include <QAccessible>
#include <QMenu>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Every interface below `root`, depth first, as an assistive tool walks it.
void Walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit)
{
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (!child)
            continue;
        visit(child);
        Walk(child, visit);
    }
}

class AccessibilityTest : public testing::Test {
protected:
    void SetUp() override
    {
        TForm1::SetShell([this](const LaunchRequest& request) {
            requests.push_back(request);
            return ShellResult{true, 0, {}};
        });
        app()->CreateForm(Form1);
        Form1->Show();
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
        window = QAccessible::queryAccessibleInterface(Form1);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        if (Form1)
            Form1->PopupMenu1->hide();
        app()->Free(Form1);
        Form1 = nullptr;
    }
    static Application* app() { return Application::Instance(); }

    // The interface of the first descendant of the window that `match` accepts.
    QAccessibleInterface* FindInWindow(const std::function<bool(QAccessibleInterface*)>& match) const
    {
        QAccessibleInterface* found = nullptr;
        Walk(window, [&](QAccessibleInterface* node) {
            if (!found && match(node))
                found = node;
        });
        return found;
    }

    QAccessibleInterface* window = nullptr;
    std::vector<LaunchRequest> requests;
};

TEST_F(AccessibilityTest, TheApplicationLeadsToTheTitledWindowAndItsCaptionBar)
{
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(app());
    bool listed = false;
    for (int i = 0; i < application->childCount(); ++i)
        listed = listed || application->child(i)->object() == Form1;
    EXPECT_TRUE(listed);
    EXPECT_EQ(window->text(QAccessible::Name).toStdString(), "Quorvel");

    QAccessibleInterface* caption = FindInWindow([](QAccessibleInterface* node) {
        return qobject_cast<CaptionBar*>(node->object()) != nullptr;
    });
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(QAccessible::Name).toStdString(), "Quorvel");
    EXPECT_FALSE(caption->state().invisible);

    // The bar follows the window's caption.
    Form1->SetCaption(QStringLiteral("Quorvel toolbar"));
    EXPECT_EQ(caption->text(QAccessible::Name).toStdString(), "Quorvel toolbar");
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
        ASSERT_NE(found, nullptr) << target.button << " is not reachable from the window";
        EXPECT_EQ(found->role(), QAccessible::Button) << target.button;
        EXPECT_EQ(found->text(QAccessible::Name).toStdString(), target.name) << target.button;

        QAccessibleActionInterface* actions = found->actionInterface();
        ASSERT_NE(actions, nullptr) << target.button;
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction())) << target.button;
        requests.clear();
        actions->doAction(QAccessibleActionInterface::pressAction());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !requests.empty(); }, 3000)) << target.button;
        EXPECT_EQ(requests.size(), 1u) << target.button;
        EXPECT_EQ(requests[0].program, target.defaultPath) << target.button;
    }
}

TEST_F(AccessibilityTest, ThePopupMenuNamesItsCommands)
{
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
    ASSERT_EQ(menu->childCount(), static_cast<int>(std::size(items)));
    for (int i = 0; i < menu->childCount(); ++i) {
        QAccessibleInterface* item = menu->child(i);
        EXPECT_EQ(item->role(), items[i].role) << i;
        EXPECT_EQ(item->text(QAccessible::Name).toStdString(), items[i].name) << i;
        if (items[i].role == QAccessible::MenuItem) {
            ASSERT_NE(item->actionInterface(), nullptr) << i;
            EXPECT_TRUE(item->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
                << i;
        }
    }
}

}  // namespace
