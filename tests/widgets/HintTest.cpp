// Hints: which text, when it shows, what hides it.

#include "widgets/TForm.h"
#include "widgets/hints/HintManager.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QToolTip>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(Hint, ShortHintIsThePartBeforeTheFirstBar)
{
    const struct {
        const char* hint;
        const char* shown;
    } rows[] = {{"Mail|", "Mail"}, {"Mail|long hint", "Mail"}, {"Mail", "Mail"}, {"a|b|c", "a"}, {"|x", ""}};
    // Each row's hint text goes into its failure message, so a failing row can be told from the
    // others.
    for (const auto& row : rows)
        EXPECT_EQ(HintManager::ShortHint(QString::fromLatin1(row.hint)), QString::fromLatin1(row.shown)) << row.hint;
}

// A form with a hint, a panel without one and two controls with their own.
class HintTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Only the form is owned here; panel and the two controls are given Qt parents, which
        // delete them with the widget tree.
        form = std::make_unique<TForm>();
        form->SetClientWidth(200);
        form->SetClientHeight(50);
        // The trailing bar makes the short hint, which is what the tests expect to see, "Right
        // button for menu".
        form->SetHint(QStringLiteral("Right button for menu|"));
        // The panel has no hint of its own, so a hint looked up from it has to come from the form.
        panel = new QWidget(form->ClientArea());
        // The panel fills the 200x50 client area; first covers x 0–49 and second x 50–99, so x
        // 100–199 is panel only and shows the form's hint.
        panel->setGeometry(0, 0, 200, 50);
        first = new QWidget(panel);
        first->setGeometry(0, 0, 50, 50);
        HintManager::SetHint(first, QStringLiteral("First|"));
        second = new QWidget(panel);
        second->setGeometry(50, 0, 50, 50);
        HintManager::SetHint(second, QStringLiteral("Second|"));
        form->move(100, 100);
        form->Show();
        form->activateWindow();
        // The ASSERT ends SetUp, and so the test, if the form never becomes active, because the
        // later pointer moves and key clicks go to this window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // HintManager::Instance() is shared by every test, so the switch is turned on in every
        // SetUp whatever an earlier test left it at.
        HintManager::Instance()->SetShowHint(true);
    }
    void TearDown() override
    {
        // Cancelling the hint and parking the pointer over the panel keeps the shared manager's
        // state from carrying into the next test.
        HintManager::Instance()->CancelHint();
        QTest::mouseMove(form->windowHandle(), QPoint(150, 5));
    }

    // Moves the pointer to a point of the client area.
    void PointAt(int x, int y)
    {
        // mouseMove takes a point in the window including its frame, so a client point (10, 10)
        // becomes (10 + left, 10 + top).
        const QMargins m = form->FrameMargins();
        QTest::mouseMove(form->windowHandle(), QPoint(x + m.left(), y + m.top()));
    }
    static bool WaitForHint(const QString& text)
    {
        // Polls the shown text for up to 3000 ms; returns false if it never matches.
        return QTest::qWaitFor([&] { return HintManager::Instance()->ShownText() == text; }, 3000);
    }

    std::unique_ptr<TForm> form;
    QWidget* panel = nullptr;
    QWidget* first = nullptr;
    QWidget* second = nullptr;
};

TEST_F(HintTest, NearestControlWithAHintGivesTheText)
{
    // A control with its own hint gives itself, while the hintless panel gives the form.
    EXPECT_EQ(HintManager::HintControl(first), first);
    EXPECT_EQ(HintManager::HintControl(panel), form.get());
}

TEST_F(HintTest, ShowsAfterTheDelayThenAtOnceOnTheNextControl)
{
    PointAt(10, 10);
    // Checked straight after the move, before any wait, so a hint shown here would mean no delay
    // was kept.
    EXPECT_FALSE(HintManager::Instance()->Showing());  // not before the delay
    EXPECT_TRUE(WaitForHint(QStringLiteral("First")));
    // Once a hint is up, moving to another control changes the text with no wait in between.
    PointAt(60, 10);
    EXPECT_EQ(HintManager::Instance()->ShownText(), QStringLiteral("Second"));  // no second delay
    // x 150 lies in the panel-only strip, so the hint comes from the form.
    PointAt(150, 10);
    EXPECT_EQ(HintManager::Instance()->ShownText(), QStringLiteral("Right button for menu"));
}

TEST_F(HintTest, KeyAndMouseButtonsHideTheHint)
{
    PointAt(10, 10);
    ASSERT_TRUE(WaitForHint(QStringLiteral("First")));
    // The hint must be up before the key, or the check after it would prove nothing.
    QTest::keyClick(form->windowHandle(), Qt::Key_A);
    EXPECT_FALSE(HintManager::Instance()->Showing());

    PointAt(60, 10);
    ASSERT_TRUE(WaitForHint(QStringLiteral("Second")));
    const QMargins m = form->FrameMargins();
    // A left press over second hides its hint; the matching release follows so no button stays
    // down for later tests.
    QTest::mousePress(form->windowHandle(), Qt::LeftButton, {}, QPoint(60 + m.left(), 10 + m.top()));
    EXPECT_FALSE(HintManager::Instance()->Showing());
    QTest::mouseRelease(form->windowHandle(), Qt::LeftButton, {}, QPoint(60 + m.left(), 10 + m.top()));
}

TEST_F(HintTest, NothingShowsWhileTheHintSwitchIsOff)
{
    HintManager::Instance()->SetShowHint(false);
    PointAt(10, 10);
    // Waits the full Delay plus a 200 ms margin, longer than a hint would need to appear were the
    // switch on.
    QTest::qWait(HintManager::Delay + 200);
    EXPECT_FALSE(HintManager::Instance()->Showing());
    HintManager::Instance()->SetShowHint(true);
}

// Qt's tooltip would only compete with the program's own hint where that
// applies; in a window of Qt's (a file chooser) it is the only one.
TEST_F(HintTest, QtsTooltipsShowOnlyWhereNoHintApplies)
{
    const auto askForTooltip = [](QWidget* control) {
        // Builds the ToolTip help event Qt sends on hover, at local (2, 2) with the matching
        // global point, and delivers it at once.
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(control, &help);
    };
    first->setToolTip(QStringLiteral("Qt's tooltip"));
    askForTooltip(first);
    // first has a hint of its own, so Qt's tooltip is not shown.
    EXPECT_FALSE(QToolTip::isVisible());
    panel->setToolTip(QStringLiteral("Qt's tooltip"));
    askForTooltip(panel);  // the form's hint applies here
    EXPECT_FALSE(QToolTip::isVisible());

    // A plain window with no hint anywhere in its parent chain, standing in for a window of Qt's.
    QWidget chooser;
    auto* back = new QPushButton(&chooser);
    back->setToolTip(QStringLiteral("Back"));
    chooser.show();
    askForTooltip(back);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Back"));
    // Hidden here so the tooltip does not stay visible into later tests.
    QToolTip::hideText();
}

}  // namespace
