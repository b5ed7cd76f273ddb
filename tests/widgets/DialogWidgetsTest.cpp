// The dialog controls and the dialog keyboard: bitmap buttons, accelerators,
// the tab strip, the notebook, the open-file dialog and DialogKeys.

#include "FormDriver.h"
#include "ScopedSeam.h"
#include "TestHome.h"
#include "widgets/DialogKeys.h"
#include "widgets/Dispatch.h"
#include "widgets/TBitBtn.h"
#include "widgets/TForm.h"
#include "widgets/TNotebook.h"
#include "widgets/TPage.h"
#include "widgets/TTabSet.h"
#include "widgets/application/Application.h"
#include "widgets/filedialog/TOpenDialog.h"
#include "widgets/look/WindowsLook.h"
#include "widgets/text/Accelerator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Each test gets a new 400×300 TForm, and every error report goes into `reports`, which lets a
// test show that one failure gives one report. TBitBtn is checked three ways: its kind's caption,
// role and result, the pixels it draws, and its Layout rule. ScriptedChooser stands in for the
// system file dialog and records what TOpenDialog asks of it. One test still drives Qt's real
// QFileDialog through WhenShown. DialogKeysTest builds a small dialog and counts Qt's own shortcut
// events, which shows that DialogKeys alone answers Enter, Esc and accelerator letters.
const QString ProgramsFilter = QStringLiteral("Programs|*.exe;*.pif;*.com;*.bat|All Files|*.*");

class DialogWidgetsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The lambda captures `this`, so TearDown clears the report hook before the fixture is
        // destroyed; otherwise a later report would reach a dead fixture.
        Application::Instance()->SetErrorReport(
            [this](const QString&, const QString& text) { reports.push_back(text); });
        form = std::make_unique<TForm>();
        // Later geometry depends on this size: the tab strip at y 279 with height 21 fills the
        // bottom edge of 300, and the notebook is 300×280.
        form->SetClientWidth(400);
        form->SetClientHeight(300);
    }
    void TearDown() override { Application::Instance()->SetErrorReport({}); }

    // An ASSERT in a void helper only returns from the helper, so the calling test still runs
    // after a failed activation.
    void ShowActive()
    {
        form->Show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    std::unique_ptr<TForm> form;
    std::vector<QString> reports;
};

// --- TBitBtn -----------------------------------------------------------------

// The bounding box of the pixels of `image` for which `match` holds.
QRect BoxOf(const QImage& image, const std::function<bool(QColor)>& match)
{
    // A default QRect is invalid, and uniting it with the first matching pixel gives that 1×1 box.
    // If no pixel matches, the box stays invalid, and the tests use that to mean the colour is
    // absent.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (match(image.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// A channel must beat both others by more than 60, so greys and the olive (128,128,0) count as
// neither, because red equals green there.
bool Greenish(QColor c) { return c.green() > c.red() + 60 && c.green() > c.blue() + 60; }
bool Reddish(QColor c) { return c.red() > c.green() + 60 && c.red() > c.blue() + 60; }

TEST_F(DialogWidgetsTest, KindsGiveCaptionRoleResultAndGlyph)
{
    struct Row {
        TBitBtn::BitBtnKind kind;
        const char* caption;
        bool isDefault, isCancel;
        int result;
        // The hue the kind's glyph must show: the OK tick is green and the Cancel mark red.
        bool (*colour)(QColor);
    };
    for (const Row& row : {Row{TBitBtn::bkOK, "OK", true, false, mrOk, Greenish},
                           Row{TBitBtn::bkCancel, "Cancel", false, true, mrCancel, Reddish}}) {
        SCOPED_TRACE(row.caption);
        TBitBtn button(form->ClientArea());
        button.SetKind(row.kind);
        EXPECT_EQ(button.text(), QString::fromLatin1(row.caption));
        EXPECT_EQ(button.isDefault(), row.isDefault);
        EXPECT_EQ(button.Cancel(), row.isCancel);
        EXPECT_EQ(button.ModalResult(), row.result);

        // The source bitmap is 36×18 and keeps its olive background. The pixmap drawn on the face
        // is 18×18, with a transparent corner and the kind's hue.
        const QImage bitmap = button.Glyph();
        ASSERT_EQ(bitmap.size(), QSize(36, 18));
        EXPECT_EQ(bitmap.pixelColor(0, 17), QColor(128, 128, 0));  // olive background
        const QImage normal = button.CurrentGlyph().toImage();
        EXPECT_EQ(normal.size(), QSize(18, 18));
        EXPECT_EQ(normal.pixelColor(0, 0).alpha(), 0);
        EXPECT_TRUE(BoxOf(normal, row.colour).isValid());

        // Disabled: no pixel of the hue remains, but opaque pixels do, so the greyed glyph is
        // still drawn and not blank.
        button.setEnabled(false);
        const QImage greyed = button.CurrentGlyph().toImage();
        EXPECT_EQ(greyed.pixelColor(0, 0).alpha(), 0);
        EXPECT_FALSE(BoxOf(greyed, row.colour).isValid());
        EXPECT_TRUE(BoxOf(greyed, [](QColor c) { return c.alpha() == 255; }).isValid());
    }
}

TEST_F(DialogWidgetsTest, GlyphSitsTwoPixelsIntoTheFaceAndTheCaptionCentresRightOfIt)
{
    TBitBtn button(form->ClientArea());
    button.SetKind(TBitBtn::bkOK);
    button.SetMargin(2);
    button.SetSpacing(-1);
    button.setFont(WindowsLook::SansSerif(11, true));
    button.setGeometry(1, 12, 77, 27);

    // The face lies 3 pixels inside the button; the tick's leftmost pixel is
    // in column 1 and its top in row 3 of the glyph.
    const QImage image = button.grab().toImage();
    const QRect tick = BoxOf(image, Greenish);
    // The tick's left edge is 3 (face inset) + 2 (margin) + 1 (first tick column) = 6.
    EXPECT_EQ(tick.left(), 3 + 2 + 1);
    // The face is 27 − 2×3 = 21 high, so the 18-high glyph is centred 1 pixel down. Adding the
    // inset of 3 and the tick's first row 3 gives 7.
    EXPECT_EQ(tick.top(), 3 + (21 - 18) / 2 + 3);

    // Only columns 24..73 are searched, which is past the glyph's right edge at 3+2+18 = 23. Dark
    // glyph pixels therefore cannot widen the caption box.
    const QRect caption = BoxOf(image.copy(24, 0, 50, 27), [](QColor c) { return c.lightness() < 40; })
                              .translated(24, 0);
    const int captionCentre = (caption.left() + caption.right() + 1) / 2;
    // With spacing −1 the caption centres in the space from the glyph's right edge (23) to the
    // face's right edge (77−3 = 74): (23+74)/2 = 48.
    EXPECT_NEAR(captionCentre, (3 + 2 + 18 + 74) / 2, 1);
}

TEST_F(DialogWidgetsTest, LayoutRulesForMarginAndSpacing)
{
    TBitBtn button(form->ClientArea());
    const QRect face(0, 0, 100, 20);
    struct Row {
        int margin, spacing;
        QRect glyph, caption;
    };
    // Face 100×20, glyph 18×18, caption 30 wide. The glyph is centred down at y 1 in every row.
    // With margin 2 and spacing −1 the caption fills 20..100. With spacing 4 it starts at 2+18+4 =
    // 24. With both −1 the spare 52 pixels split into gaps of 17, 17 and 18, giving glyph 17 and
    // caption 52. With margin −1 and spacing 4 the 52-wide block is centred at (100−52)/2 = 24, so
    // the caption starts at 24+18+4 = 46.
    for (const Row& row : {Row{2, -1, {2, 1, 18, 18}, {20, 0, 80, 20}},
                           Row{2, 4, {2, 1, 18, 18}, {24, 0, 30, 20}},
                           Row{-1, -1, {17, 1, 18, 18}, {52, 0, 30, 20}},
                           Row{-1, 4, {24, 1, 18, 18}, {46, 0, 30, 20}}}) {
        // The same button is reused, so each row sets both values before calling Layout.
        button.SetMargin(row.margin);
        button.SetSpacing(row.spacing);
        const TBitBtn::Placement place = button.Layout(face, QSize(18, 18), 30);
        EXPECT_EQ(place.glyph, row.glyph) << row.margin << "," << row.spacing;
        EXPECT_EQ(place.caption, row.caption) << row.margin << "," << row.spacing;
    }
}

TEST_F(DialogWidgetsTest, AClickSetsTheResultBeforeTheHandlerAndErrorsAreReported)
{
    auto* ok = new TBitBtn(form->ClientArea());
    ok->SetKind(TBitBtn::bkOK);
    int seenResult = -1;
    // The handler reads the form's result to show that the button set mrOk before the handler ran,
    // then throws to test error reporting.
    Bind(ok, &TBitBtn::clicked, [&] {
        seenResult = form->Result();
        throw std::runtime_error("Unable to write to QUORVEL.INI");
    });
    WhenShown([&] { ok->click(); });
    // The modal still ends with mrOk although the handler threw, so the exception is reported and
    // does not escape ShowModal.
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(seenResult, mrOk);
    // The report gets a full stop the thrown text lacked.
    EXPECT_EQ(reports, std::vector<QString>{QStringLiteral("Unable to write to QUORVEL.INI.")});
}

// --- Accelerators ------------------------------------------------------------

// The key a caption answers to and the text it reads as, by the rule Qt draws
// captions with: "&" marks the next character, "&&" is an ampersand.
TEST(Accelerator, KeyAndTextOfACaption)
{
    struct Row {
        const char* caption;
        QChar key;
        const char* text;
    };
    // The key comes back upper-case ('p' in "&pepper" gives 'P'). In "&&&x" the first pair is a
    // literal ampersand and the third marks x. A trailing "&" marks nothing and is dropped. No key
    // is a null QChar.
    const Row rows[] = {
        {"&Paths", QLatin1Char('P'), "Paths"},
        {"W&insock:", QLatin1Char('I'), "Winsock:"},
        {"Browse&...", QLatin1Char('.'), "Browse..."},
        {"Salt && &pepper", QLatin1Char('P'), "Salt & pepper"},
        {"&&&x", QLatin1Char('X'), "&x"},
        {"&&", QChar(), "&"},
        {"last&", QChar(), "last"},
        {"plain", QChar(), "plain"},
        {"", QChar(), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(Accelerator::KeyOf(QString::fromLatin1(row.caption)), row.key);
        EXPECT_EQ(Accelerator::Strip(QString::fromLatin1(row.caption)), QString::fromLatin1(row.text));
    }
}

// --- TTabSet -----------------------------------------------------------------

TEST_F(DialogWidgetsTest, AssigningTabsCopiesThemAndSelectsTheFirst)
{
    TTabSet tabs(form->ClientArea());
    std::vector<int> clicks;  // TabIndex as each Click handler saw it
    Bind(&tabs, &TTabSet::Click, [&] { clicks.push_back(tabs.TabIndex()); });
    EXPECT_EQ(tabs.focusPolicy(), Qt::NoFocus);

    // SetTabs copies the list: appending afterwards leaves two tabs. Assigning selects tab 0 and
    // fires Click once.
    QStringList captions{QStringLiteral("&Paths"), QStringLiteral("&General")};
    tabs.SetTabs(captions);
    captions.append(QStringLiteral("&Later"));
    EXPECT_EQ(tabs.Tabs().size(), 2);
    EXPECT_EQ(tabs.TabIndex(), 0);
    EXPECT_EQ(clicks, std::vector<int>{0});

    // Click fires only on a real change to an index in range, so only the move to 1 adds an entry.
    tabs.SetTabIndex(1);
    tabs.SetTabIndex(1);   // already selected
    tabs.SetTabIndex(2);   // out of range
    tabs.SetTabIndex(-2);  // out of range
    EXPECT_EQ(clicks, (std::vector<int>{0, 1}));

    tabs.SetTabs(captions);  // selection cleared, then tab 0 selected again
    EXPECT_EQ(clicks, (std::vector<int>{0, 1, 0}));
    // An empty list leaves no selection (−1) and fires no Click.
    tabs.SetTabs({});
    EXPECT_EQ(tabs.TabIndex(), -1);
    EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(DialogWidgetsTest, ALeftClickOnATabSelectsIt)
{
    // It is created on the heap with the client area as its parent, which owns and deletes it.
    auto* tabs = new TTabSet(form->ClientArea());
    tabs->setGeometry(0, 279, 400, 21);
    tabs->SetTabs({QStringLiteral("&Paths"), QStringLiteral("&General")});
    int clicks = 0;
    Bind(tabs, &TTabSet::Click, [&] { ++clicks; });
    ShowActive();

    const QPoint general = tabs->TabRect(1).center();
    ASSERT_EQ(tabs->TabAt(general), 1);
    // A right click selects nothing.
    QTest::mouseClick(tabs, Qt::RightButton, {}, general);
    EXPECT_EQ(tabs->TabIndex(), 0);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, general);
    EXPECT_EQ(tabs->TabIndex(), 1);
    // Clicking the selected tab again fires no Click, so the count stays 1.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, general);
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->TabRect(0).center());
    EXPECT_EQ(tabs->TabIndex(), 0);
    // A point past the last tab changes nothing. Only the moves to 1 and back to 0 fired, which
    // makes 2.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint(390, 10));  // beyond the tabs
    EXPECT_EQ(tabs->TabIndex(), 0);
    EXPECT_EQ(clicks, 2);
}

// --- TNotebook ---------------------------------------------------------------

class NotebookTest : public DialogWidgetsTest {
protected:
    void SetUp() override
    {
        DialogWidgetsTest::SetUp();
        // A focusable control outside the notebook, so focus can start either inside or outside
        // it.
        outside = new QPushButton(QStringLiteral("OK"), form->ClientArea());
        notebook = new TNotebook(form->ClientArea());
        notebook->setGeometry(0, 0, 300, 280);
        for (const char* caption : {"&Paths", "&General"}) {
            auto* page = new TPage(notebook);
            page->SetCaption(QString::fromLatin1(caption));
            notebook->AddPage(page);
        }
        edit = new QLineEdit(notebook->Page(0));
        // Page 1: created in one order, tabbed in another, its first stop disabled.
        laterBox = new QCheckBox(QStringLiteral("&Hints"), notebook->Page(1));
        disabledBox = new QCheckBox(QStringLiteral("&Start"), notebook->Page(1));
        firstBox = new QCheckBox(QStringLiteral("&Always"), notebook->Page(1));
        disabledBox->setEnabled(false);
        // Tab chain: outside → edit → disabledBox → firstBox → laterBox. On page 1 the first
        // enabled stop is firstBox.
        QWidget::setTabOrder(outside, edit);
        QWidget::setTabOrder(edit, disabledBox);
        QWidget::setTabOrder(disabledBox, firstBox);
        QWidget::setTabOrder(firstBox, laterBox);
        // The form must be active, or setFocus would not move the application's focus widget.
        ShowActive();
    }

    QPushButton* outside = nullptr;
    TNotebook* notebook = nullptr;
    QLineEdit* edit = nullptr;
    QCheckBox* laterBox = nullptr;
    QCheckBox* disabledBox = nullptr;
    QCheckBox* firstBox = nullptr;
};

TEST_F(NotebookTest, PagesAndTheIndexesThatChangeNothing)
{
    EXPECT_EQ(notebook->Pages(), (QStringList{QStringLiteral("&Paths"), QStringLiteral("&General")}));
    EXPECT_EQ(notebook->PageIndex(), 0);
    EXPECT_EQ(notebook->Page(1)->geometry(), notebook->rect());
    // Re-selecting 0 and the out-of-range −1 and 2 all leave page 0 showing.
    for (int index : {0, -1, 2}) {
        notebook->SetPageIndex(index);
        EXPECT_EQ(notebook->PageIndex(), 0);
        EXPECT_TRUE(notebook->Page(0)->isVisible());
        EXPECT_FALSE(notebook->Page(1)->isVisible());
    }
    notebook->SetPageIndex(1);
    EXPECT_EQ(notebook->PageIndex(), 1);
    EXPECT_FALSE(notebook->Page(0)->isVisible());
    EXPECT_TRUE(notebook->Page(1)->isVisible());
}

TEST_F(NotebookTest, FocusInsideMovesToTheNewPagesFirstStop)
{
    edit->setFocus();
    // Focus was inside page 0, so it follows to page 1's first enabled stop in tab order.
    notebook->SetPageIndex(1);
    EXPECT_EQ(QApplication::focusWidget(), firstBox);
    notebook->SetPageIndex(0);
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST_F(NotebookTest, FocusOutsideStaysWhereItIs)
{
    outside->setFocus();
    // Focus outside the notebook is not pulled onto the new page.
    notebook->SetPageIndex(1);
    EXPECT_EQ(QApplication::focusWidget(), outside);
}

// --- TOpenDialog -------------------------------------------------------------

// Replaces the system dialog for one test: it answers with a file's path.
class ScriptedChooser {
public:
    // `answer` gets each request and returns the path to pick, or nullopt to cancel. The request
    // is recorded before the answer is asked for.
    explicit ScriptedChooser(std::function<std::optional<QString>(const TOpenDialog::Request&)> answer)
        : seam_(&TOpenDialog::SetChooser, [this, answer](const TOpenDialog::Request& request) {
              requests.push_back(request);
              const std::optional<QString> path = answer(request);
              return path ? std::optional<DialogChoice>(DialogChoice{*path}) : std::nullopt;
          })
    {
    }

    std::vector<TOpenDialog::Request> requests;

private:
    ScopedSeam<TOpenDialog::Chooser> seam_;
};

std::unique_ptr<TOpenDialog> ProgramDialog()
{
    auto dialog = std::make_unique<TOpenDialog>(nullptr);
    dialog->SetFilter(ProgramsFilter);
    // Index 1 selects the first entry, "Programs". The system dialog test checks that it is
    // preselected.
    dialog->SetFilterIndex(1);
    dialog->SetOptions(TOpenDialog::ofHideReadOnly | TOpenDialog::ofFileMustExist);
    return dialog;
}

TEST_F(DialogWidgetsTest, FilterTextGivesTwoEntries)
{
    // Entries alternate description and patterns between "|", and patterns are split on ";".
    const QList<TOpenDialog::FilterEntry> entries = TOpenDialog::ParseFilter(ProgramsFilter);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0], (TOpenDialog::FilterEntry{
                              QStringLiteral("Programs"),
                              {QStringLiteral("*.exe"), QStringLiteral("*.pif"), QStringLiteral("*.com"),
                               QStringLiteral("*.bat")}}));
    EXPECT_EQ(entries[1], (TOpenDialog::FilterEntry{QStringLiteral("All Files"), {QStringLiteral("*.*")}}));
    EXPECT_EQ(TOpenDialog::NameFilter(entries[0]), QStringLiteral("Programs (*.exe *.pif *.com *.bat)"));
    // "*.*" becomes "*" in Qt's filter form, so files without an extension still show.
    EXPECT_EQ(TOpenDialog::NameFilter(entries[1]), QStringLiteral("All Files (*)"));
}

TEST_F(DialogWidgetsTest, TheLastChosenNameIsOfferedAndCancelKeepsIt)
{
    std::optional<QString> answer = QStringLiteral("/opt/web/browser");
    ScriptedChooser chooser([&](const TOpenDialog::Request&) { return answer; });
    auto dialog = ProgramDialog();

    // The first request offers an empty name; the second offers the path chosen before.
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->FileName(), QStringLiteral("/opt/web/browser"));
    answer.reset();
    // A cancel returns false and keeps the previous FileName.
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->FileName(), QStringLiteral("/opt/web/browser"));

    ASSERT_EQ(chooser.requests.size(), 2u);
    EXPECT_EQ(chooser.requests[0].fileName, QString());
    EXPECT_EQ(chooser.requests[1].fileName, QStringLiteral("/opt/web/browser"));
    for (const TOpenDialog::Request& request : chooser.requests) {
        EXPECT_EQ(request.filters.size(), 2);
        EXPECT_EQ(request.filterIndex, 1);
        EXPECT_TRUE(request.title.isEmpty() && request.initialDir.isEmpty() && request.defaultExt.isEmpty());
        EXPECT_TRUE(request.options.testFlag(TOpenDialog::ofFileMustExist));
    }
}

TEST_F(DialogWidgetsTest, PathsUpToTheLimitInBytesArriveWholeLongerOnesChangeNothing)
{
    // The limit counts UTF-8 bytes. '/' plus 254 'p' is 255 bytes. '/' plus 127 é at 2 bytes each
    // is also 255.
    const QString fits = QLatin1Char('/') + QString(254, QLatin1Char('p'));
    const QString tooLong = fits + QLatin1Char('q');
    const QString wideFits = QLatin1Char('/') + QString(127, QChar(0x00E9));  // 255 bytes in UTF-8
    QString answer;
    ScriptedChooser chooser([&](const TOpenDialog::Request&) { return answer; });
    auto dialog = ProgramDialog();
    dialog->SetMaxFileNameLength(255);

    for (const QString& path : {fits, wideFits}) {
        answer = path;
        EXPECT_TRUE(dialog->Execute());
        EXPECT_EQ(dialog->FileName(), path);
    }
    // One byte over, in either form, makes Execute false and keeps the last accepted name,
    // wideFits.
    for (const QString& path : {tooLong, wideFits + QLatin1Char('x')}) {
        answer = path;
        EXPECT_FALSE(dialog->Execute());
        EXPECT_EQ(dialog->FileName(), wideFits);
    }
}

// The real dialog, driven the way a user would.
TEST_F(DialogWidgetsTest, TheSystemDialogOffersProgramsEveryTimeAndTheLastName)
{
    namespace fs = std::filesystem;
    const std::string folder = TestHome::Root() + "/home/bin";
    fs::create_directories(folder);
    // Only netscape.exe matches the Programs filter, so picking mosaic needs "All Files".
    for (const char* name : {"/netscape.exe", "/mosaic"})
        std::ofstream(folder + name) << "#!/bin/sh\n";
    const QString exe = QString::fromStdString(folder + "/netscape.exe");
    const QString plain = QString::fromStdString(folder + "/mosaic");
    ShowActive();
    auto dialog = ProgramDialog();

    struct Seen {
        QStringList filters;
        QString selectedFilter, title;
        QStringList selectedFiles;
        Qt::WindowModality modality = Qt::NonModal;
        QRect frame;
    };
    const auto choose = [&](const QString& path, const QString& filter, Seen& seen, bool accept) {
        // The handler runs later, after choose has returned, so path, filter and accept are
        // copied. `seen` is a reference to first, second or third, which outlive it.
        WhenShown([&, path, filter, accept] {
            // Qt's file dialog lives inside the modal window.
            QWidget* const window = QApplication::activeModalWidget();
            ASSERT_NE(window, nullptr);
            auto* files = window->findChild<QFileDialog*>();
            ASSERT_NE(files, nullptr);
            // Captured before anything is changed: this is what the dialog offered when it opened.
            seen = {files->nameFilters(), files->selectedNameFilter(), window->windowTitle(),
                    files->selectedFiles(), window->windowModality(), window->frameGeometry()};
            files->selectNameFilter(filter);
            files->selectFile(path);
            QDialog* const asDialog = files;  // accept() is QDialog's public slot
            accept ? asDialog->accept() : asDialog->reject();
        });
    };

    Seen first, second, third;
    choose(plain, QStringLiteral("All Files (*)"), first, true);
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->FileName(), plain);
    EXPECT_EQ(first.filters, (QStringList{QStringLiteral("Programs (*.exe *.pif *.com *.bat)"),
                                          QStringLiteral("All Files (*)")}));
    EXPECT_EQ(first.selectedFilter, first.filters.value(0));
    EXPECT_EQ(first.modality, Qt::ApplicationModal);
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));  // active again afterwards
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred across and a third of the way down. For example, a 1920-wide screen and a 600-wide
    // frame give left (1920−600)/2 = 660.
    EXPECT_EQ(first.frame.left(), (screen.width() - first.frame.width()) / 2);
    EXPECT_EQ(first.frame.top(), (screen.height() - first.frame.height()) / 3);

    choose(exe, QStringLiteral("Programs (*.exe *.pif *.com *.bat)"), second, true);
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->FileName(), exe);
    // "All Files" was picked last time, but Programs is preselected again.
    EXPECT_EQ(second.selectedFilter, second.filters.value(0));  // not "All Files" from last time
    // The name offered is the last one chosen, plain.
    EXPECT_EQ(second.selectedFiles, QStringList{plain});
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));

    choose(plain, QStringLiteral("All Files (*)"), third, false);
    // A reject returns false and keeps exe from the second round.
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->FileName(), exe);
    EXPECT_EQ(third.selectedFiles, QStringList{exe});
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));

    // Qt keeps no history of its own in the user's configuration.
    EXPECT_FALSE(fs::exists(TestHome::Root() + "/config/QtProject.conf"));
}

// --- DialogKeys --------------------------------------------------------------

// A small dialog: a labelled edit with a browse button, two check boxes (one
// disabled), a button on a hidden panel, a tab strip, OK and Cancel.
class DialogKeysTest : public DialogWidgetsTest {
protected:
    void SetUp() override
    {
        DialogWidgetsTest::SetUp();
        QWidget* client = form->ClientArea();
        label = new QLabel(QStringLiteral("&Name:"), client);
        edit = new QLineEdit(client);
        label->setBuddy(edit);
        browse = new QPushButton(QStringLiteral("&Browse..."), client);
        check = new QCheckBox(QStringLiteral("&Check"), client);
        disabled = new QCheckBox(QStringLiteral("&Disabled"), client);
        disabled->setEnabled(false);
        auto* hiddenPanel = new QWidget(client);
        hidden = new QPushButton(QStringLiteral("&Hidden"), hiddenPanel);
        hiddenPanel->hide();
        tabs = new TTabSet(client);
        tabs->SetTabs({QStringLiteral("&One"), QStringLiteral("&Two")});
        ok = new TBitBtn(client);
        ok->SetKind(TBitBtn::bkOK);
        cancel = new TBitBtn(client);
        cancel->SetKind(TBitBtn::bkCancel);
        // `clicked` records each button's clicks in order, so a row can expect exactly one button
        // or none.
        for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{browse, check, hidden, ok, cancel})
            QObject::connect(button, &QAbstractButton::clicked, button, [this, button] { clicked.push_back(button); });
        // The filter goes only on the children that exist at this point. DialogKeys, created next,
        // is not watched.
        for (QWidget* w : client->findChildren<QWidget*>())
            w->installEventFilter(&shortcuts);
        // It has the form as parent and lives as long as the form.
        new DialogKeys(form.get());
    }

    // Counts the shortcut events Qt delivers (its mnemonics firing).
    class ShortcutCounter : public QObject {
    public:
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // It only counts; returning false lets each event go on to its target.
            count += event->type() == QEvent::Shortcut;
            return false;
        }
    };

    void Press(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* focus = form->focusWidget();
        // The key goes to the focus widget, or to the form when nothing has focus, as a real key
        // press would.
        QTest::keyClick(focus ? focus : form.get(), static_cast<Qt::Key>(key), modifiers);
    }

    QLabel* label = nullptr;
    QLineEdit* edit = nullptr;
    QPushButton* browse = nullptr;
    QCheckBox* check = nullptr;
    QCheckBox* disabled = nullptr;
    QPushButton* hidden = nullptr;
    TTabSet* tabs = nullptr;
    TBitBtn* ok = nullptr;
    TBitBtn* cancel = nullptr;
    ShortcutCounter shortcuts;
    std::vector<QAbstractButton*> clicked;
};

TEST_F(DialogKeysTest, EnterEscapeAndAccelerators)
{
    enum Focus { OnEdit, OnCheck, OnBrowse, OnCancel };
    struct Row {
        const char* what;
        Focus focus;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::vector<QAbstractButton*> clicked;
        QWidget* focusAfter;  // nullptr: where it was
        bool checked;
        int tab;
    };
    const Qt::KeyboardModifiers none;
    // Enter clicks OK unless a push button has focus, which then clicks itself. Esc clicks Cancel.
    // Shift or Ctrl with these keys does nothing. A bare letter acts as an accelerator except in
    // an edit. A label's letter focuses its buddy. Disabled and hidden controls are skipped. A
    // tab's letter selects that tab.
    const std::vector<Row> rows = {
        {"Enter in an edit", OnEdit, Qt::Key_Return, none, {ok}, nullptr, false, 0},
        {"keypad Enter on a check box", OnCheck, Qt::Key_Enter, Qt::KeypadModifier, {ok}, nullptr, false, 0},
        {"Enter on a push button", OnBrowse, Qt::Key_Return, none, {browse}, nullptr, false, 0},
        {"Enter on Cancel", OnCancel, Qt::Key_Return, none, {cancel}, nullptr, false, 0},
        {"Shift+Enter", OnBrowse, Qt::Key_Return, Qt::ShiftModifier, {}, nullptr, false, 0},
        {"Esc", OnEdit, Qt::Key_Escape, none, {cancel}, nullptr, false, 0},
        {"Ctrl+Esc", OnEdit, Qt::Key_Escape, Qt::ControlModifier, {}, nullptr, false, 0},
        {"Alt+B clicks in place", OnEdit, Qt::Key_B, Qt::AltModifier, {browse}, nullptr, false, 0},
        {"B types in an edit", OnEdit, Qt::Key_B, none, {}, nullptr, false, 0},
        {"B alone on a check box", OnCheck, Qt::Key_B, none, {browse}, nullptr, false, 0},
        {"Shift+B alone on a button", OnCancel, Qt::Key_B, Qt::ShiftModifier, {browse}, nullptr, false, 0},
        {"label's letter focuses its edit", OnBrowse, Qt::Key_N, none, {}, edit, false, 0},
        {"Alt+C focuses and toggles", OnEdit, Qt::Key_C, Qt::AltModifier, {check}, check, true, 0},
        {"disabled control", OnEdit, Qt::Key_D, Qt::AltModifier, {}, nullptr, false, 0},
        {"hidden control", OnEdit, Qt::Key_H, Qt::AltModifier, {}, nullptr, false, 0},
        {"tab's letter", OnEdit, Qt::Key_T, Qt::AltModifier, {}, nullptr, false, 1},
        {"Ctrl+B", OnCheck, Qt::Key_B, Qt::ControlModifier, {}, nullptr, false, 0},
    };
    ShowActive();
    QWidget* const focusOf[] = {edit, check, browse, cancel};
    // Edit text, check state, tab, clicks and count are reset for each row, so a row's result
    // comes only from its own key.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        edit->clear();
        check->setChecked(false);
        tabs->SetTabIndex(0);
        clicked.clear();
        shortcuts.count = 0;
        QWidget* const before = focusOf[row.focus];
        before->setFocus();
        ASSERT_EQ(form->focusWidget(), before);

        Press(row.key, row.modifiers);
        EXPECT_EQ(clicked, row.clicked);
        EXPECT_EQ(form->focusWidget(), row.focusAfter ? row.focusAfter : before);
        EXPECT_EQ(check->isChecked(), row.checked);
        EXPECT_EQ(tabs->TabIndex(), row.tab);
        // A zero count shows that Qt's mnemonic did not also fire, which would click the button a
        // second time.
        EXPECT_EQ(shortcuts.count, 0);  // none of Qt's mnemonics fired as well
    }
    // Each row clears the edit and the last row types nothing into it, so it is empty here. A bare
    // B with focus in it then types "b".
    EXPECT_EQ(edit->text(), QString());
    edit->setFocus();
    Press(Qt::Key_B);
    EXPECT_EQ(edit->text(), QStringLiteral("b"));
}

TEST_F(DialogKeysTest, WithoutACancelButtonEscDoesNothing)
{
    // Deleting the button also removes it from its parent, so the dialog has no Cancel button.
    delete cancel;
    cancel = nullptr;
    int escapes = 0;
    form->OnClose = [&] { ++escapes; };
    WhenShown([&] {
        edit->setFocus();
        // With no Cancel button, Esc neither closes the form nor sets a result, and OnClose never
        // runs.
        Press(Qt::Key_Escape);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->Result(), mrNone);
        // Return still clicks OK, which ends ShowModal with mrOk.
        Press(Qt::Key_Return);
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(escapes, 0);
}

}  // namespace
