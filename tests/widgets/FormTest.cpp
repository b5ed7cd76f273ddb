// Forms: placement, style switching, modal showing and closing, the caption
// bar's system menu, the error box.

#include "FormDriver.h"
#include "widgets/ApplicationState.h"
#include "widgets/CaptionBar.h"
#include "widgets/Dispatch.h"
#include "widgets/ScreenPlacement.h"
#include "widgets/TBitBtn.h"
#include "widgets/TForm.h"
#include "widgets/TMessageForm.h"
#include "widgets/application/Application.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Google Test cases drive TForm and its helpers inside a running Qt application. The FormTest
// fixture gives the Application a title and an error-report callback that records into Reports how
// many errors arrived and the last caption and text. It also makes a fresh form with a 200 by 100
// client area. MainFormTest adds a main form created and freed through the Application, and
// SystemMenuTest shows an active dialog-style form and finds its CaptionBar. Modal cases hand a
// callback to WhenShown, then call ShowModal or Dispatch and check the returned value and the
// state left behind.
struct Reports {
    int count = 0;
    QString caption, text;
};

class FormTest : public testing::Test {
protected:
    void SetUp() override
    {
        Application::Instance()->SetTitle(QStringLiteral("Quorvel"));
        // The callback captures this, so it writes into the current fixture's Reports; each test
        // starts with a count of zero.
        Application::Instance()->SetErrorReport([this](const QString& caption, const QString& text) {
            ++reports.count;
            reports.caption = caption;
            reports.text = text;
        });
        // Every test gets a new form, so border style, placement and handlers set by one test
        // never reach the next.
        form = std::make_unique<TForm>();
        form->SetClientWidth(200);
        form->SetClientHeight(100);
    }
    // Clearing the callback matters because it captures this; without this step a later report
    // would write into a destroyed fixture. It also restores the default report, which shows the
    // error box.
    void TearDown() override { Application::Instance()->SetErrorReport({}); }

    Reports reports;
    std::unique_ptr<TForm> form;
};

TEST_F(FormTest, FrameSurroundsTheClientAreaForEachBorderStyle)
{
    struct Row {
        BorderStyle style;
        QSize outer;
    };
    // Client 200 x 100 gives outer 202 x 121 for bsSingle, so that frame adds 2 across and 21
    // down; bsDialog adds 8 and 27; bsNone adds nothing.
    for (const Row& row : {Row{BorderStyle::bsNone, {200, 100}}, Row{BorderStyle::bsSingle, {202, 121}},
                           Row{BorderStyle::bsDialog, {208, 127}}}) {
        form->SetBorderStyle(row.style);
        EXPECT_EQ(form->size(), row.outer);
        EXPECT_EQ(form->ClientArea()->size(), QSize(200, 100));
        const QMargins m = form->FrameMargins();
        // The client area sits at the frame's left and top margins, so whatever the style adds
        // goes around it, never inside it.
        EXPECT_EQ(form->ClientArea()->pos(), QPoint(m.left(), m.top()));
    }
}

TEST_F(FormTest, CentredOnlyOnTheFirstShowing)
{
    form->SetCentredPlacement(true);
    form->Show();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // Integer division: for a 1920-wide screen and a 202-wide form, x = (1920 − 202) / 2 = 859.
    EXPECT_EQ(form->pos(), QPoint((screen.width() - form->width()) / 2, (screen.height() - form->height()) / 2));

    form->Hide();
    form->move(3, 4);
    form->Show();
    EXPECT_EQ(form->pos(), QPoint(3, 4));
}

// The toolbar's outer 248 x 57 with its buttons (the client area) 1 pixel in
// from the sides and 20 from the top.
TEST(ScreenPlacement, AWindowWhoseButtonsAreAllOnTheScreensStaysElseItMovesTheLeastOntoTheNearest)
{
    using Screen = ScreenPlacement::Screen;
    const Screen left{{0, 0, 800, 600}, {0, 0, 800, 600}};
    const Screen right{{800, 0, 800, 600}, {800, 24, 800, 576}};  // a panel along its top
    const Screen small{{0, 0, 512, 384}, {0, 0, 512, 384}};         // 1024 x 768 at scale 2
    // Stands for the client area holding the buttons: for a 248 x 57 window at (500, 16) it gives
    // 246 x 36 at (501, 36).
    const auto buttons = [](const QRect& window) { return window.adjusted(1, 20, -1, -1); };
    struct Row {
        const char* what;
        QRect window;
        std::vector<Screen> screens;
        QPoint placed;
    };
    // When a button would be cut, the window is brought wholly onto the available area of the
    // nearest screen. For example, (1500, 3000) next to the right screen ends at x = 1600 − 248 =
    // 1352 and y = 600 − 57 = 543. Only the frame or caption being off, as at x −1 or y −20,
    // leaves it where it is.
    const std::vector<Row> rows = {
        {"wholly on the screen", {500, 16, 248, 57}, {left}, {500, 16}},
        {"at the corner", {552, 543, 248, 57}, {left}, {552, 543}},
        {"only its frame off, left", {-1, 16, 248, 57}, {left}, {-1, 16}},
        {"only its caption bar off, above", {100, -20, 248, 57}, {left}, {100, -20}},
        {"a button cut at the left", {-20, 5, 248, 57}, {left}, {0, 5}},
        {"a button cut at the bottom", {300, 560, 248, 57}, {left}, {300, 543}},
        {"mostly below the screen", {300, 590, 248, 57}, {left}, {300, 543}},
        {"across two screens, every button on one of them", {676, 40, 248, 57}, {left, right}, {676, 40}},
        {"its monitor unplugged", {1000, 100, 248, 57}, {left}, {552, 100}},
        {"far off in both directions", {5000, 3000, 248, 57}, {left}, {552, 543}},
        {"far off below the second screen", {1500, 3000, 248, 57}, {left, right}, {1352, 543}},
        {"above the second screen, under its panel", {1300, -50, 248, 57}, {left, right}, {1300, 24}},
        {"three buttons off after the scale doubled", {463, 16, 248, 57}, {small}, {264, 16}},
        {"larger than the screen", {-900, -700, 1000, 800}, {small}, {0, 0}},
        {"no screen at all", {5000, 3000, 248, 57}, {}, {5000, 3000}},
    };
    // Each case gets its own screens, so the result does not depend on the monitors of the machine
    // running the test.
    for (const Row& row : rows)
        EXPECT_EQ(ScreenPlacement::Reachable(row.window, buttons(row.window), row.screens), row.placed) << row.what;
}

TEST_F(FormTest, WithoutCentringTheFirstShowingKeepsTheFormWithinReachLaterOnesDoNot)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Far beyond the bottom-right corner of the primary screen's available area.
    form->move(area.right() + 5000, area.bottom() + 3000);
    form->Show();
    // QRect::right() is left + width − 1, hence the + 1: the form ends flush with the area's right
    // and bottom edges.
    EXPECT_EQ(form->pos(), QPoint(area.right() + 1 - form->width(), area.bottom() + 1 - form->height()));

    form->Hide();
    // Wholly off screen, yet expected to stay there, since only the first showing is pulled within
    // reach.
    form->move(-3000, -3000);
    form->Show();
    EXPECT_EQ(form->pos(), QPoint(-3000, -3000));
}

TEST_F(FormTest, StyleSwitchKeepsPositionSizeAndVisibility)
{
    // A negative x checks that the switch restores a position that is partly off screen, not just
    // one Qt would keep anyway.
    form->move(-40, 7);
    form->Show();
    const QRect before = form->geometry();
    form->SetFormStyle(FormStyle::fsStayOnTop);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->geometry(), before);
    EXPECT_TRUE(form->isVisible());

    form->SetFormStyle(FormStyle::fsNormal);
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->geometry(), before);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(FormTest, AssigningTheCurrentStyleDoesNothing)
{
    form->SetFormStyle(FormStyle::fsStayOnTop);
    form->Show();
    QWindow* const window = form->windowHandle();
    form->SetFormStyle(FormStyle::fsStayOnTop);
    // A switch that rebuilt the window would give a new handle; an equal pointer shows that
    // assigning the same style did nothing.
    EXPECT_EQ(form->windowHandle(), window);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(FormTest, ModalResultEndsTheLoopAndHidesTheForm)
{
    int shows = 0;
    // Counting shows checks that ShowModal runs OnShow exactly once.
    form->OnShow = [&] { ++shows; };
    WhenShown([&] {
        EXPECT_TRUE(form->isVisible());
        // Result is still mrNone while the loop runs; setting mrOk is what ends it.
        EXPECT_EQ(form->Result(), mrNone);
        form->SetModalResult(mrOk);
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(shows, 1);
}

TEST_F(FormTest, ClosingAModalFormGivesCancel)
{
    bool closeHandlerRan = false;
    form->OnClose = [&] { closeHandlerRan = true; };
    // Qt's close(), unlike the form's own Close, must end the modal loop with mrCancel without
    // running OnClose.
    WhenShown([&] { form->close(); });  // as the window manager's close does
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_FALSE(closeHandlerRan);
}

TEST_F(FormTest, AVisibleFormCannotBeShownModally)
{
    form->Show();
    // Raising from ShowModal while the form is already visible is the expected outcome; the
    // message text is checked exactly.
    try {
        form->ShowModal();
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Cannot make a visible window modal");
    }
}

TEST_F(FormTest, CloseHandlerThatRaisesKeepsTheFormOpenAndIsReportedOnce)
{
    form->OnClose = [] { throw std::runtime_error("Unable to write to QUORVEL.INI"); };
    form->Show();
    // Close runs OnClose; its exception is caught and reported, and the form stays up.
    form->Close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(reports.count, 1);
    EXPECT_EQ(reports.caption, QStringLiteral("Quorvel"));
    // The report adds a full stop to the exception's message.
    EXPECT_EQ(reports.text, QStringLiteral("Unable to write to QUORVEL.INI."));

    // With a handler that returns normally, the same Close now hides the form.
    form->OnClose = [] {};
    form->Close();
    EXPECT_FALSE(form->isVisible());  // not the main form: closing hides it
}

TEST_F(FormTest, ErrorsEscapingHandlersAreReportedAndTheProgramGoesOn)
{
    int after = 0;
    // Dispatch returns false when the callable throws, after reporting the error, and true when it
    // returns normally. The second call shows the program goes on.
    EXPECT_FALSE(Dispatch([] { throw std::runtime_error("Broken"); }));
    EXPECT_TRUE(Dispatch([&] { ++after; }));
    EXPECT_EQ(reports.count, 1);
    EXPECT_EQ(reports.text, QStringLiteral("Broken."));
    EXPECT_EQ(after, 1);
}

// Qt reports a press soon after another at the same place as a double click
// only; for the popup menu it is a press like any other.
TEST_F(FormTest, ARightPressThatQtCallsADoubleClickOpensThePopupMenu)
{
    QMenu menu;
    menu.addAction(QStringLiteral("&About..."));
    form->SetPopupMenu(&menu);
    form->Show();
    const QPoint at(20, 20);
    // Only the double-click event is sent, with no press before it, so the menu must open on that
    // event alone.
    QMouseEvent second(QEvent::MouseButtonDblClick, at, form->ClientArea()->mapToGlobal(at), Qt::RightButton,
                       Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(form->ClientArea(), &second);
    EXPECT_TRUE(menu.isVisible());
    // The menu opens at the pressed point, mapped to global coordinates.
    EXPECT_EQ(menu.pos(), form->ClientArea()->mapToGlobal(at));
    // Hidden so the popup does not outlive the test's local QMenu and form.
    menu.hide();
}

// --- Forms of the main window ------------------------------------------------

// An application with a main window, made and freed as start-up and shut-down do.
class MainFormTest : public FormTest {
protected:
    // The base SetUp runs first, so the error callback is in place and form already exists before
    // main is created.
    void SetUp() override
    {
        FormTest::SetUp();
        // CreateForm fills in main, which the test then expects to be the application's main form.
        Application::Instance()->CreateForm(main);
    }
    void TearDown() override
    {
        // Freed before the base TearDown clears the error callback, so the main form is released
        // while the fixture is still whole.
        Application::Instance()->Free(main);
        FormTest::TearDown();
    }

    TForm* main = nullptr;
};

TEST_F(MainFormTest, EveryOtherFormIsADialogTransientForTheMainWindow)
{
    ASSERT_EQ(ApplicationState::MainForm(), main);
    main->Show();
    // form was created before main, yet once shown it must be a Dialog whose transient parent is
    // main's window.
    form->SetBorderStyle(BorderStyle::bsDialog);
    form->Show();
    EXPECT_EQ(main->windowType(), Qt::Window);
    EXPECT_EQ(form->windowType(), Qt::Dialog);
    EXPECT_EQ(form->windowHandle()->transientParent(), main->windowHandle());
    EXPECT_EQ(main->windowHandle()->transientParent(), nullptr);

    // A style switch makes the main window's system window again; the next
    // showing of the dialog follows it.
    form->Hide();
    main->SetFormStyle(FormStyle::fsStayOnTop);
    WhenShown([&] {
        EXPECT_EQ(form->windowHandle()->transientParent(), main->windowHandle());
        // A form shown through ShowModal is application modal.
        EXPECT_EQ(form->windowModality(), Qt::ApplicationModal);
        form->SetModalResult(mrOk);
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
}

// --- The caption bar's system menu -------------------------------------------

class SystemMenuTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        form->SetBorderStyle(BorderStyle::bsDialog);
        form->OnClose = [this] { ++closes; };
        form->move(100, 100);
        form->Show();
        // Mouse and key tests need the form active; the ASSERT stops the test if the window
        // manager never activates it.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        bar = form->findChild<CaptionBar*>();
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override
    {
        // Hides a menu a test left open, so no popup stays on screen into the next test.
        bar->SystemMenu()->hide();
        FormTest::TearDown();
    }

    // The middle of the system-menu box, in the form's window.
    QPoint Box() const { return bar->mapTo(form.get(), bar->SystemBox().center()); }

    CaptionBar* bar = nullptr;
    int closes = 0;
};

TEST_F(SystemMenuTest, ADoubleClickOnTheBoxClosesTheForm)
{
    QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {}, Box());
    // The double click runs OnClose once and hides the form, leaving no system menu behind.
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(bar->SystemMenu()->isVisible());
}

TEST_F(SystemMenuTest, AClickOpensTheMenuAndALaterClickOnTheBoxOnlyClosesIt)
{
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, Box());
    ASSERT_TRUE(bar->SystemMenu()->isVisible());
    // The menu drops from the bar's left edge, just below the caption: the point (0,
    // CaptionBar::Height) in the bar's coordinates.
    EXPECT_EQ(bar->SystemMenu()->pos(), bar->mapToGlobal(QPoint(0, CaptionBar::Height)));

    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, Box());  // not within a double click
    EXPECT_FALSE(bar->SystemMenu()->isVisible());
    // A click on the box while the menu is open only closes the menu: the form stays and OnClose
    // does not run.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(closes, 0);
}

TEST_F(SystemMenuTest, AltSpaceOpensTheMenuEvenOnAFocusedButton)
{
    auto* button = new TBitBtn(form->ClientArea());
    button->setText(QStringLiteral("OK"));
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
    button->show();
    button->setFocus();
    // Space alone would click the focused button; with Alt it must reach the system menu and leave
    // the button unclicked.
    QTest::keyClick(button, Qt::Key_Space, Qt::AltModifier);
    EXPECT_TRUE(bar->SystemMenu()->isVisible());
    EXPECT_EQ(clicks, 0);

    bar->SystemMenu()->hide();
    form->SetBorderStyle(BorderStyle::bsNone);  // no caption bar, no system menu
    QTest::keyClick(button, Qt::Key_Space, Qt::AltModifier);
    EXPECT_FALSE(bar->SystemMenu()->isVisible());
}

// --- The error box -----------------------------------------------------------

// The message boxes on screen.
std::vector<TMessageForm*> ShownBoxes()
{
    std::vector<TMessageForm*> boxes;
    // Only visible TMessageForm windows count, so a box that was closed but not yet destroyed is
    // not counted.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<TMessageForm*>(window); box && box->isVisible())
            boxes.push_back(box);
    }
    return boxes;
}

TEST_F(FormTest, AnErrorIsReportedInOneModalStopBoxThatEachKeyAndOkClose)
{
    // With no callback set, errors are shown in the error box instead of being recorded.
    Application::Instance()->SetErrorReport({});
    struct Row {
        const char* how;
        std::function<void(TMessageForm&)> close;
    };
    const std::vector<Row> rows = {
        {"OK", [](TMessageForm& box) { box.OKButton()->click(); }},
        {"Enter", [](TMessageForm& box) { QTest::keyClick(box.focusWidget(), Qt::Key_Return); }},
        {"Esc", [](TMessageForm& box) { QTest::keyClick(box.focusWidget(), Qt::Key_Escape); }},
        {"Space", [](TMessageForm& box) { QTest::keyClick(box.focusWidget(), Qt::Key_Space); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        int seen = 0;
        WhenShown([&] {
            const std::vector<TMessageForm*> boxes = ShownBoxes();
            // Exactly one box, so a single error must never open two.
            ASSERT_EQ(boxes.size(), 1u);
            TMessageForm& box = *boxes[0];
            seen = 1;
            EXPECT_EQ(box.Caption(), QStringLiteral("Quorvel"));
            EXPECT_EQ(box.Border(), BorderStyle::bsDialog);
            EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
            EXPECT_EQ(box.windowType(), Qt::Dialog);
            EXPECT_EQ(box.Message()->text(), QStringLiteral("Unable to write to QUORVEL.INI."));
            EXPECT_EQ(box.Icon()->pixmap().size(), QSize(32, 32));
            // OK has the focus, which is why each key below is sent to the focused widget.
            EXPECT_EQ(box.focusWidget(), box.OKButton());
            row.close(box);
        });
        // Dispatch returns only after the box is closed, so seen and the empty list of boxes can
        // be checked right after it.
        EXPECT_FALSE(Dispatch([] { throw std::runtime_error("Unable to write to QUORVEL.INI"); }));
        EXPECT_EQ(seen, 1);
        EXPECT_TRUE(ShownBoxes().empty());
    }
}

TEST_F(FormTest, TheErrorBoxIsSizedToItsText)
{
    const TMessageForm shortBox(QStringLiteral("Quorvel"), QStringLiteral("Broken."));
    // Thirty x's in one word, then enough words to pass the width limit, so the text has to wrap.
    const QString words = QStringLiteral("Unable to write to ") + QString(30, QLatin1Char('x')) +
                          QStringLiteral(" because the disk is full and nothing more fits on it.");
    const TMessageForm longBox(QStringLiteral("Quorvel"), words);
    EXPECT_LT(shortBox.width(), longBox.width());
    for (const TMessageForm* box : {&shortBox, &longBox}) {
        const QLabel* text = box->Message();
        // Measures the text wrapped within the label's own size; a label too small for it would
        // fail the checks below.
        const QRect needed = QFontMetrics(text->font()).boundingRect(
            QRect(QPoint(), text->size()), Qt::AlignLeft | Qt::TextWordWrap, text->text());
        EXPECT_LE(needed.width(), text->width());
        EXPECT_LE(needed.height(), text->height());
        EXPECT_LE(text->width(), TMessageForm::MaxTextWidth);
        EXPECT_TRUE(box->ClientArea()->rect().contains(text->geometry()));
        EXPECT_TRUE(box->ClientArea()->rect().contains(box->OKButton()->geometry()));
        // OK lies below the text and is centred across the client area.
        EXPECT_GT(box->OKButton()->y(), text->geometry().bottom());
        EXPECT_EQ(box->OKButton()->geometry().center().x(), box->ClientArea()->rect().center().x());
    }
    // Both labels are held to MaxTextWidth, so the long text gains height from wrapping.
    EXPECT_GT(longBox.Message()->height(), shortBox.Message()->height());  // wrapped
}

}  // namespace
