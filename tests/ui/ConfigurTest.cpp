// The configuration dialog in-process: loading on every showing, OK and
// Cancel, a save that fails, the pages, the keyboard, browsing, drops onto
// the edits, and the toolbar's configure command that applies the result.

#include "DefaultPaths.h"
#include "DragDrop.h"
#include "EntryFiles.h"
#include "FormDriver.h"
#include "ReadBytes.h"
#include "ScopedSeam.h"
#include "ScratchMount.h"
#include "TestHome.h"
#include "core/LaunchTarget.h"
#include "core/SettingsFile.h"
#include "core/SettingsOccasions.h"
#include "ui/Configur.h"
#include "ui/Toolbar.h"
#include "widgets/TBitBtn.h"
#include "widgets/TNotebook.h"
#include "widgets/TSpeedButton.h"
#include "widgets/TTabSet.h"
#include "widgets/application/Application.h"
#include "widgets/filedialog/TOpenDialog.h"
#include "widgets/hints/HintManager.h"
#include "widgets/text/ByteText.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

Application* app() { return Application::Instance(); }

// The eleven entries a save writes, in the order it writes them.
struct Entry {
    const char* section;
    const char* key;
};
// The four General switches come first, then one Paths key per launch target, in LaunchTargets
// order.
std::vector<Entry> SavedEntries()
{
    std::vector<Entry> entries{{"General", "AlwaysOnTop"},
                               {"General", "StartWithWindows"},
                               {"General", "ShowHints"},
                               {"General", "SaveToolbarPosition"}};
    for (const LaunchTarget& target : LaunchTargets())
        entries.push_back({"Paths", target.key});
    return entries;
}

// The value stored in the settings file, or "<absent>".
std::string Stored(const Entry& entry)
{
    // The default tells a missing key apart from an empty value, which a save can also write.
    return SettingsFile(SettingsFileName).ReadText(entry.section, entry.key, "<absent>");
}

class ConfigurTest : public testing::Test {
protected:
    void SetUp() override
    {
        app()->SetTitle(QStringLiteral("Quorvel"));
        // Errors are collected in reports instead of being shown, keeping only the text argument.
        app()->SetErrorReport([this](const QString&, const QString& text) { reports.push_back(text); });
        dialog = std::make_unique<TMultPageDlg>();
        MultPageDlg = dialog.get();
        dialog->Create();
    }
    void TearDown() override
    {
        dialog.reset();
        MultPageDlg = nullptr;
        // The hook is cleared so a later report cannot reach this fixture's vector once it is
        // gone.
        app()->SetErrorReport({});
    }

    // Looks an edit up by its object name, unlike the dialog's own EditOf, which goes by launch
    // target.
    QLineEdit* EditOf(const char* edit) const { return dialog->findChild<QLineEdit*>(QString::fromLatin1(edit)); }

    std::unique_ptr<TMultPageDlg> dialog;
    std::vector<QString> reports;
    // Every Browse request the dialog makes is recorded here.
    std::vector<TOpenDialog::Request> chooserRequests;
    std::optional<DialogChoice> chooserAnswer;
    // Installed through SetChooser for the fixture's life: each request is recorded and answered
    // with chooserAnswer, and an empty answer acts as a cancelled chooser.
    ScopedSeam<TOpenDialog::Chooser> chooser{&TOpenDialog::SetChooser, [this](const TOpenDialog::Request& request) {
                                                 chooserRequests.push_back(request);
                                                 return chooserAnswer;
                                             }};
};

TEST_F(ConfigurTest, TheWindowAsLaidOut)
{
    EXPECT_EQ(dialog->Caption(), QStringLiteral("Quorvel Configuration"));
    EXPECT_EQ(dialog->Border(), BorderStyle::bsDialog);
    EXPECT_EQ(dialog->ClientArea()->size(), QSize(464, 355));
    EXPECT_EQ(dialog->focusWidget(), dialog->OKBtn);
    EXPECT_EQ(dialog->Notebook->Pages(), (QStringList{QStringLiteral("&Paths"), QStringLiteral("&General")}));
    EXPECT_EQ(dialog->TabSet->Tabs(), (QStringList{QStringLiteral("&Paths"), QStringLiteral("&General")}));
    EXPECT_EQ(dialog->TabSet->TabIndex(), 0);
    EXPECT_EQ(dialog->Notebook->PageIndex(), 0);
    EXPECT_FALSE(dialog->StartWin->isEnabled());
    EXPECT_EQ(dialog->Edit1->text(), QStringLiteral("WinsockDir"));  // until the first showing
    // Pairs of a description and its patterns, separated by |, with the patterns separated by ;.
    EXPECT_EQ(dialog->OpenDialog1->Filter(), QStringLiteral("Programs|*.exe;*.pif;*.com;*.bat|All Files|*.*"));

    for (QWidget* control : {static_cast<QWidget*>(dialog->OKBtn), static_cast<QWidget*>(dialog->Edit6),
                             static_cast<QWidget*>(dialog->Label7), static_cast<QWidget*>(dialog->SaveBarPos)}) {
        // The dialog's controls use an 11-pixel bold font, while the tab set's font stays regular.
        EXPECT_EQ(control->font().pixelSize(), 11) << control->objectName().toStdString();
        EXPECT_TRUE(control->font().bold()) << control->objectName().toStdString();
    }
    EXPECT_EQ(dialog->TabSet->font().pixelSize(), 11);
    EXPECT_FALSE(dialog->TabSet->font().bold());

    // Each row's label, edit and browse button belong together.
    for (const LaunchTarget& target : LaunchTargets()) {
        QLineEdit* edit = dialog->EditOf(target);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->objectName(), QString::fromLatin1(target.edit));
        // Each browse button sits one pixel above its edit.
        EXPECT_EQ(dialog->BrowseOf(target)->y(), edit->y() - 1) << target.edit;
    }
}

TEST_F(ConfigurTest, EveryShowingReloadsTheFile)
{
    // Keys the file leaves out take their defaults on loading: ShowHints and SaveToolbarPosition
    // on, the Winsock row its default path.
    TestHome::WriteSettings("[General]\nAlwaysOnTop=0\nStartWithWindows=1\n[Paths]\nMailPath=/opt/mail\n");
    EXPECT_EQ(ShowWith(*dialog, [&] {
                  EXPECT_FALSE(dialog->AlwaysTop->isChecked());
                  EXPECT_TRUE(dialog->StartWin->isChecked());
                  EXPECT_TRUE(dialog->ShowToolHints->isChecked());
                  EXPECT_TRUE(dialog->SaveBarPos->isChecked());
                  EXPECT_EQ(dialog->Edit4->text(), QStringLiteral("/opt/mail"));
                  EXPECT_EQ(dialog->Edit1->text(), QStringLiteral("c:\\www\\tcpman.exe"));
                  dialog->Edit4->setText(QStringLiteral("typed, then cancelled"));
                  dialog->AlwaysTop->setChecked(true);
                  dialog->CancelBtn->click();
              }),
              mrCancel);

    // Written with the key spelled Winsockpath and no General section: the Winsock row still loads
    // it, and the switches fall back to their defaults, undoing what was cancelled before.
    TestHome::WriteSettings("[Paths]\nMailPath=/usr/bin/mutt\nWinsockpath=/usr/bin/true\n");
    ShowWith(*dialog, [&] {
        EXPECT_EQ(dialog->Edit4->text(), QStringLiteral("/usr/bin/mutt"));
        EXPECT_EQ(dialog->Edit1->text(), QStringLiteral("/usr/bin/true"));
        EXPECT_TRUE(dialog->AlwaysTop->isChecked());
        EXPECT_FALSE(dialog->StartWin->isChecked());
        dialog->CancelBtn->click();
    });
}

TEST_F(ConfigurTest, CancelEscAndTheSystemMenuWriteNothing)
{
    struct Row {
        const char* how;
        std::function<void()> close;
    };
    const std::vector<Row> rows = {
        {"Cancel", [this] { dialog->CancelBtn->click(); }},
        {"Esc in an edit",
         [this] {
             dialog->Edit3->setFocus();
             Press(*dialog, Qt::Key_Escape);
         }},
        {"system menu Close", [this] { dialog->close(); }},
    };
    // Every way of closing is tried twice, once with no file and once with one, so Cancel must
    // neither create a file nor touch one.
    for (bool fileExists : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.how) + (fileExists ? ", file exists" : ", no file"));
            // The comment line and the one entry must come back byte for byte.
            const std::string before = "; kept\n[General]\nAlwaysOnTop=0\n";
            if (fileExists)
                TestHome::WriteSettings(before);
            EXPECT_EQ(ShowWith(*dialog, [&] {
                          dialog->Edit1->setText(QStringLiteral("/changed"));
                          dialog->ShowToolHints->setChecked(false);
                          row.close();
                      }),
                      mrCancel);
            // No file is created when there was none.
            EXPECT_EQ(TestHome::SettingsExist(), fileExists);
            if (fileExists) {
                EXPECT_EQ(TestHome::ReadSettings(), before);
            }
            EXPECT_EQ(dialog->Edit1->text(), QStringLiteral("/changed"));  // kept until the next showing
        }
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(ConfigurTest, OkWritesAllElevenValuesStartWithWindowsIncluded)
{
    struct Row {
        const char* file;  // nullptr: no file
        const char* startWithWindows;
    };
    // With no file StartWithWindows is saved as 0; with a file holding 1, the 1 is carried
    // through, since the user cannot toggle it.
    for (const Row& row : {Row{nullptr, "0"}, Row{"[General]\nStartWithWindows=1\n", "1"}}) {
        SCOPED_TRACE(row.file ? row.file : "no file");
        if (row.file)
            TestHome::WriteSettings(row.file);
        else
            std::filesystem::remove(TestHome::SettingsPath());
        EXPECT_EQ(ShowWith(*dialog, [&] { dialog->OKBtn->click(); }), mrOk);

        // Expected values in SavedEntries order: the three switches that default on, the row's
        // StartWithWindows, then each target's default path.
        std::vector<std::string> expected{"1", row.startWithWindows, "1", "1"};
        for (const LaunchTarget& target : LaunchTargets())
            expected.emplace_back(ExpectedDefaultPaths().at(target.button));
        const std::vector<Entry> entries = SavedEntries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(Stored(entries[i]), expected[i]) << entries[i].key;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(ConfigurTest, ChangedControlsAreSavedOnTheirOwnRows)
{
    EXPECT_EQ(ShowWith(*dialog, [&] {
                  dialog->AlwaysTop->setChecked(false);
                  dialog->ShowToolHints->setChecked(false);
                  for (const LaunchTarget& target : LaunchTargets())
                      dialog->EditOf(target)->setText(QStringLiteral("/opt/") + QString::fromLatin1(target.key));
                  dialog->Edit2->clear();  // FTP: an empty path is saved as it is
                  dialog->OKBtn->click();
              }),
              mrOk);
    EXPECT_EQ(Stored({"General", "AlwaysOnTop"}), "0");
    EXPECT_EQ(Stored({"General", "ShowHints"}), "0");
    EXPECT_EQ(Stored({"General", "SaveToolbarPosition"}), "1");
    for (const LaunchTarget& target : LaunchTargets()) {
        // The FTP row is told apart by its member pointer, and it is the one cleared above.
        const std::string expected = target.path == &ToolbarSettings::FTPPath ? "" : std::string("/opt/") + target.key;
        EXPECT_EQ(Stored({"Paths", target.key}), expected);
    }
}

TEST_F(ConfigurTest, ATypedPathLongerThan255IsSavedAsItsFirst255)
{
    // 300 characters: one slash and 299 x.
    const QString typed = QLatin1Char('/') + QString(299, QLatin1Char('x'));
    EXPECT_EQ(ShowWith(*dialog, [&] {
                  dialog->Edit6->setFocus();
                  dialog->Edit6->clear();
                  QTest::keyClicks(dialog->Edit6, typed);
                  // The edit holds all 300, so the cut happens only when saving.
                  EXPECT_EQ(dialog->Edit6->text(), typed);
                  Press(*dialog, Qt::Key_Return);
              }),
              mrOk);
    // The first 255 characters; being ASCII, they are also 255 bytes.
    EXPECT_EQ(Stored({"Paths", "GopherPath"}), typed.left(255).toStdString());
}

// A chosen file goes into the row only when the settings can keep its path
// whole: up to 255 bytes.
TEST_F(ConfigurTest, ABrowsedPathLongerThan255BytesLeavesTheRowAsItWas)
{
    // One slash and 254 letters make exactly 255 bytes, so the first choice fits; one more letter
    // makes 256 and must be refused.
    const QString fits = QLatin1Char('/') + QString(254, QLatin1Char('p'));
    ShowWith(*dialog, [&] {
        chooserAnswer = DialogChoice{fits};
        dialog->MailBrowse->click();
        EXPECT_EQ(dialog->Edit4->text(), fits);
        chooserAnswer = DialogChoice{fits + QLatin1Char('q')};
        dialog->MailBrowse->click();
        EXPECT_EQ(dialog->Edit4->text(), fits);
        dialog->CancelBtn->click();
    });
    // Both clicks reached the chooser; the second answer was refused only after it was given.
    EXPECT_EQ(chooserRequests.size(), 2u);
}

// A filesystem that runs out of room part of the way through the save: a
// two-page tmpfs on the settings folder holding a file of nearly one page.
// Each write replaces the file through a new copy, so once the file grows
// past one page there is no room for the copy.
struct NearlyFullFolder {
    NearlyFullFolder()
    {
        std::filesystem::create_directories(TestHome::ConfigDir());
        // 8192 bytes is the two pages; the folder must exist first to be mounted on, and whyNot
        // gets the reason when the mount cannot be made.
        mount = ScratchMount::Tmpfs(TestHome::ConfigDir(), 8192, whyNot);
        if (mount)
            TestHome::WriteSettings(before);
    }

    const std::string before = "; " + std::string(3500, '-') + "\n";
    std::string whyNot;
    std::unique_ptr<ScratchMount> mount;
};

// A save that fails changes nothing: the file stays as it was, the error is
// reported once, and the dialog stays open with what the user typed, to be
// mended or cancelled.
TEST_F(ConfigurTest, ASaveThatFailsChangesNothingAndKeepsTheDialogOpen)
{
    struct Row {
        const char* fault;
        bool needsFullDisk;
        QString path;
    };
    // A line feed cannot be kept in a one-line entry. The full disk comes from seven paths of 151
    // bytes, which add over 1000 bytes to the 3503 already there and push the file past one page.
    const std::vector<Row> rows = {
        {"a pasted path holding a line feed", false, QStringLiteral("/usr/bin/mutt\n[General]")},
        {"a full disk", true, QLatin1Char('/') + QString(150, QLatin1Char('p'))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault);
        reports.clear();
        std::optional<NearlyFullFolder> folder;
        if (row.needsFullDisk) {
            folder.emplace();
            // Without a mount the row is skipped with its reason, not failed.
            if (!folder->mount) {
                std::printf("skipped %s: %s\n", row.fault, folder->whyNot.c_str());
                continue;
            }
        } else {
            TestHome::WriteSettings("[Paths]\nMailPath=/usr/bin/mail\n");
        }
        // Read after the setup, so each row is compared with its own starting file.
        const std::string before = TestHome::ReadSettings();
        EXPECT_EQ(ShowWith(*dialog, [&] {
                      for (const LaunchTarget& target : LaunchTargets())
                          dialog->EditOf(target)->setText(row.path);
                      dialog->OKBtn->click();
                      // After the failed OK the dialog must still be open, with no result and the
                      // typed text in place; the Cancel then closes it.
                      EXPECT_TRUE(dialog->isVisible());
                      EXPECT_EQ(dialog->Result(), mrNone);
                      EXPECT_EQ(dialog->Edit4->text(), row.path);
                      dialog->CancelBtn->click();
                  }),
                  mrCancel);
        // Exactly one report for the whole save, not one per entry.
        EXPECT_EQ(reports, std::vector<QString>{QStringLiteral("Unable to write to QUORVEL.INI.")});
        EXPECT_EQ(TestHome::ReadSettings(), before);
    }
}

// A drop onto an edit fills it with the dropped path, its bytes kept, in
// place of the text Qt's edit would insert; nothing is stored until OK. The
// drop is answered as the toolbar's buttons answer it.
TEST_F(ConfigurTest, ADropOntoAnEditFillsItAndOkStoresIt)
{
    const auto dropOnto = [&](QLineEdit* edit, const QMimeData& data, Qt::DropActions offered) {
        // The drop lands at the centre of the edit, in the dialog's window coordinates.
        return DragAndDrop(dialog->windowHandle(), edit->mapTo(dialog.get(), edit->rect().center()), data, offered,
                           Qt::MoveAction);
    };
    constexpr Qt::DropActions all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    const std::string latin1 = "/opt/caf\xe9/mail";
    QMimeData plainText;
    plainText.setText(QStringLiteral("/usr/bin/typed"));
    EXPECT_EQ(ShowWith(*dialog, [&] {
                  // Kept so the refused drops can be shown to leave the loaded text.
                  const QString loaded = dialog->Edit4->text();
                  const struct {
                      const char* what;
                      QLineEdit* edit;
                      std::unique_ptr<QMimeData> data;
                      Qt::DropActions offered;
                      DragAnswer answer;
                      QString text;  // the edit's text after it
                  } rows[] = {
                      {"a move only", dialog->Edit4, UriListData(FileUri(latin1)), Qt::MoveAction,
                       {false, Qt::IgnoreAction, false}, loaded},
                      {"no usable item", dialog->Edit4, UriListData("file:///opt/a%2Fb\r\n"), all,
                       {false, Qt::IgnoreAction, false}, loaded},
                      {"a Latin-1 path", dialog->Edit4, UriListData(FileUri(latin1)), all,
                       {true, Qt::CopyAction, true}, ByteText::ToQString(latin1)},
                      {"a URL, as a link", dialog->Edit5, UriListData("https://www.example.org/\r\n"),
                       Qt::MoveAction | Qt::LinkAction, {true, Qt::LinkAction, true},
                       QStringLiteral("https://www.example.org/")},
                  };
                  for (const auto& row : rows) {
                      SCOPED_TRACE(row.what);
                      EXPECT_EQ(dropOnto(row.edit, *row.data, row.offered), row.answer);
                      EXPECT_EQ(row.edit->text(), row.text);
                  }
                  // Plain text without a URI list is refused, and Edit3 keeps its default path.
                  EXPECT_EQ(dropOnto(dialog->Edit3, plainText, all), (DragAnswer{false, Qt::IgnoreAction, false}));
                  EXPECT_EQ(dialog->Edit3->text(), QStringLiteral("c:\\www\\newsxprs.exe"));
                  // Drops only fill the edits; nothing is written before OK.
                  EXPECT_FALSE(TestHome::SettingsExist());
                  dialog->OKBtn->click();
              }),
              mrOk);
    EXPECT_EQ(Stored({"Paths", "MailPath"}), latin1);
    EXPECT_EQ(Stored({"Paths", "BrowserPath"}), "https://www.example.org/");
    EXPECT_TRUE(reports.empty());
}

TEST_F(ConfigurTest, StartWinCannotBeToggledAndIsCarriedThrough)
{
    TestHome::WriteSettings("[General]\nStartWithWindows=1\n");
    EXPECT_EQ(ShowWith(*dialog, [&] {
                  dialog->TabSet->SetTabIndex(1);
                  // A click on the disabled StartWin changes nothing.
                  QTest::mouseClick(dialog->StartWin, Qt::LeftButton);
                  dialog->AlwaysTop->setFocus();
                  dialog->StartWin->setFocus();  // refused
                  EXPECT_EQ(dialog->focusWidget(), dialog->AlwaysTop);
                  Press(*dialog, Qt::Key_Tab);
                  EXPECT_EQ(dialog->focusWidget(), dialog->ShowToolHints);
                  Press(*dialog, Qt::Key_Space);  // toggles the control that has the focus
                  EXPECT_FALSE(dialog->ShowToolHints->isChecked());
                  // Neither Alt+S nor S alone toggles StartWin; it stays as loaded.
                  Press(*dialog, Qt::Key_S, Qt::AltModifier);
                  Press(*dialog, Qt::Key_S);
                  EXPECT_TRUE(dialog->StartWin->isChecked());
                  dialog->OKBtn->click();
              }),
              mrOk);
    // The loaded 1 is written back unchanged.
    EXPECT_EQ(Stored({"General", "StartWithWindows"}), "1");
}

TEST_F(ConfigurTest, SwitchingPagesMovesTheFocusOnlyFromInsideTheNotebook)
{
    ShowWith(*dialog, [&] {
        dialog->Edit3->setFocus();
        // From an edit inside the notebook, turning the page moves the focus to the first control
        // of the new page.
        Press(*dialog, Qt::Key_G, Qt::AltModifier);
        EXPECT_EQ(dialog->Notebook->PageIndex(), 1);
        EXPECT_EQ(dialog->focusWidget(), dialog->AlwaysTop);
        EXPECT_FALSE(dialog->Edit3->isVisible());

        // A mouse click on the first tab does the same, landing the focus on Edit1.
        QTest::mouseClick(dialog->TabSet, Qt::LeftButton, {}, dialog->TabSet->TabRect(0).center());
        EXPECT_EQ(dialog->Notebook->PageIndex(), 0);
        EXPECT_EQ(dialog->focusWidget(), dialog->Edit1);

        // From OK, outside the notebook, turning the page leaves the focus on the button.
        dialog->OKBtn->setFocus();
        Press(*dialog, Qt::Key_G, Qt::AltModifier);
        EXPECT_EQ(dialog->Notebook->PageIndex(), 1);
        EXPECT_EQ(dialog->focusWidget(), dialog->OKBtn);
        Press(*dialog, Qt::Key_P);  // the letter alone, from a button
        EXPECT_EQ(dialog->Notebook->PageIndex(), 0);
        dialog->CancelBtn->click();
    });
}

TEST_F(ConfigurTest, ThePageThePositionAndTheFileNameAreKeptAcrossShowings)
{
    chooserAnswer = DialogChoice{QStringLiteral("/usr/bin/lynx")};
    QPoint shownAt;
    ShowWith(*dialog, [&] {
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        EXPECT_EQ(dialog->pos(), QPoint((screen.width() - dialog->width()) / 2, (screen.height() - dialog->height()) / 2));
        dialog->WWWBrowse->click();
        dialog->TabSet->SetTabIndex(1);
        // Moved off centre and left on page 1, so the second showing must keep both instead of
        // centring again.
        dialog->move(dialog->pos() + QPoint(-30, 25));
        shownAt = dialog->pos();
        dialog->CancelBtn->click();
    });
    // Reset so the second Browse acts as cancelled.
    chooserAnswer.reset();
    ShowWith(*dialog, [&] {
        EXPECT_EQ(dialog->pos(), shownAt);
        EXPECT_EQ(dialog->TabSet->TabIndex(), 1);
        EXPECT_EQ(dialog->Notebook->PageIndex(), 1);
        EXPECT_TRUE(dialog->AlwaysTop->isVisible());
        dialog->TabSet->SetTabIndex(0);
        dialog->TelnetBrowse->click();
        dialog->CancelBtn->click();
    });
    ASSERT_EQ(chooserRequests.size(), 2u);
    // The Telnet row's chooser offers the file chosen last from the WWW row, not the Telnet row's
    // own path.
    EXPECT_EQ(chooserRequests[1].fileName, QStringLiteral("/usr/bin/lynx"));
}

TEST_F(ConfigurTest, EnterIsOkExceptOnAPushButton)
{
    struct Row {
        const char* where;
        int page;
        std::function<QWidget*(TMultPageDlg&)> focus;
        int result;           // mrNone: the dialog stays open
        std::size_t browses;  // file dialogs opened
    };
    const std::vector<Row> rows = {
        {"edit", 0, [](TMultPageDlg& d) -> QWidget* { return d.Edit3; }, mrOk, 0},
        {"check box", 1, [](TMultPageDlg& d) -> QWidget* { return d.SaveBarPos; }, mrOk, 0},
        {"Cancel", 0, [](TMultPageDlg& d) -> QWidget* { return d.CancelBtn; }, mrCancel, 0},
        {"browse button", 0, [](TMultPageDlg& d) -> QWidget* { return d.MailBrowse; }, mrNone, 1},
    };
    chooserAnswer = DialogChoice{QStringLiteral("/usr/bin/mutt")};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        // The file is removed each time, so SettingsExist shows whether that row's Enter saved.
        std::filesystem::remove(TestHome::SettingsPath());
        chooserRequests.clear();
        int resultAfterEnter = -1;
        ShowWith(*dialog, [&] {
            dialog->TabSet->SetTabIndex(row.page);
            row.focus(*dialog)->setFocus();
            Press(*dialog, Qt::Key_Return);
            resultAfterEnter = dialog->Result();
            // The row that left the dialog open closes it with Cancel.
            if (resultAfterEnter == mrNone)
                dialog->CancelBtn->click();
        });
        EXPECT_EQ(resultAfterEnter, row.result);
        EXPECT_EQ(chooserRequests.size(), row.browses);
        EXPECT_EQ(TestHome::SettingsExist(), row.result == mrOk);
    }
    // The last row's browse left the mutt path in Edit4, and nothing reloads it until the next
    // showing.
    EXPECT_EQ(dialog->Edit4->text(), QStringLiteral("/usr/bin/mutt"));
}

TEST_F(ConfigurTest, AcceleratorsOfLabelsBrowseButtonsAndCheckBoxes)
{
    chooserAnswer = DialogChoice{QStringLiteral("/usr/bin/gopher")};
    ShowWith(*dialog, [&] {
        // The label's accelerator gives the focus to its edit.
        Press(*dialog, Qt::Key_I, Qt::AltModifier);
        EXPECT_EQ(dialog->focusWidget(), dialog->Edit1);

        // Alt+. presses the Gopher row's browse button, yet the focus stays on Edit1.
        Press(*dialog, Qt::Key_Period, Qt::AltModifier);
        EXPECT_EQ(chooserRequests.size(), 1u);
        EXPECT_EQ(dialog->Edit6->text(), QStringLiteral("/usr/bin/gopher"));
        EXPECT_EQ(dialog->focusWidget(), dialog->Edit1);

        Press(*dialog, Qt::Key_A, Qt::AltModifier);  // no such accelerator on "&Paths"
        EXPECT_EQ(dialog->Notebook->PageIndex(), 0);

        // Alt+G turns to the General page, where Alt+A toggles AlwaysTop and moves the focus to
        // it.
        Press(*dialog, Qt::Key_G, Qt::AltModifier);
        const bool before = dialog->AlwaysTop->isChecked();
        Press(*dialog, Qt::Key_A, Qt::AltModifier);
        EXPECT_EQ(dialog->AlwaysTop->isChecked(), !before);
        EXPECT_EQ(dialog->focusWidget(), dialog->AlwaysTop);
        Press(*dialog, Qt::Key_B, Qt::AltModifier);  // a browse button of the hidden page
        EXPECT_EQ(chooserRequests.size(), 1u);
        dialog->CancelBtn->click();
    });
}

TEST_F(ConfigurTest, ABrowsedFileFillsOnlyItsRowAndIsOfferedNextTime)
{
    ShowWith(*dialog, [&] {
        // The edits' texts in LaunchTargets order, where index 0 is the Winsock row and 2 the Mail
        // row.
        const auto texts = [&] {
            QStringList all;
            for (const LaunchTarget& target : LaunchTargets())
                all.append(dialog->EditOf(target)->text());
            return all;
        };
        const QStringList loaded = texts();

        chooserAnswer = DialogChoice{QStringLiteral("/usr/bin/winsock")};
        dialog->WinsockBrowse->click();
        chooserAnswer = DialogChoice{QStringLiteral("/usr/bin/mail")};
        dialog->MailBrowse->click();
        chooserAnswer.reset();
        // Only the rows whose browse got an answer change.
        dialog->NewsBrowse->click();  // cancelled

        QStringList expected = loaded;
        expected[0] = QStringLiteral("/usr/bin/winsock");
        expected[2] = QStringLiteral("/usr/bin/mail");
        EXPECT_EQ(texts(), expected);
        dialog->CancelBtn->click();
    });
    ASSERT_EQ(chooserRequests.size(), 3u);
    // The first request names no file even though each row holds a default path; later requests
    // offer the file chosen before.
    EXPECT_EQ(chooserRequests[0].fileName, QString());
    EXPECT_EQ(chooserRequests[1].fileName, QStringLiteral("/usr/bin/winsock"));
    EXPECT_EQ(chooserRequests[2].fileName, QStringLiteral("/usr/bin/mail"));
    for (const TOpenDialog::Request& request : chooserRequests)
        EXPECT_EQ(request.filters.size(), 2);
    EXPECT_FALSE(TestHome::SettingsExist());
}

// Browse... opens on the installed applications when the row names a menu
// entry or no file of this system, and on the files otherwise; either way
// for the row's subject.
TEST_F(ConfigurTest, BrowseOpensOnTheApplicationsUnlessTheRowNamesAFile)
{
    // A real program and a menu entry for it, for the rows that name one of them.
    const std::string program = EntryFiles::InstallProgram(TestHome::Root() + "/home/bin/mailer");
    const std::string entry = EntryFiles::WriteEntry(EntryFiles::UserApplications() + "/mailer.desktop",
                                                     "Type=Application\nName=Mailer\nExec=mailer\n");
    struct Row {
        const char* what;
        std::string path;
        bool applications;
    };
    const std::vector<Row> rows = {
        {"the default path", "c:\\www\\weudora.exe", true},
        {"an empty path", "", true},
        {"a missing file", TestHome::Root() + "/home/bin/missing", true},
        {"a bare name not on PATH", "no-such-mailer", true},
        {"a desktop-file ID", "org.example.Mail.desktop", true},
        {"a menu entry's file", entry, true},
        {"a program", program, false},
        {"a bare name on PATH", "sh", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        chooserRequests.clear();
        ShowWith(*dialog, [&] {
            dialog->Edit4->setText(QString::fromStdString(row.path));
            dialog->MailBrowse->click();
            dialog->CancelBtn->click();
        });
        ASSERT_EQ(chooserRequests.size(), 1u);
        // Filter indices count from 1: Programs is 1, All Files 2, and the applications 3.
        const int applications = dialog->OpenDialog1->ApplicationsFilterIndex();
        EXPECT_EQ(chooserRequests[0].filterIndex, row.applications ? applications : 1);
        // The Mail row's applications entry asks for the mailto scheme and the Email category,
        // whatever the row holds.
        EXPECT_EQ(chooserRequests[0].applications,
                  (TOpenDialog::ApplicationsEntry{QStringLiteral("Applications (menu entries)"),
                                                  QStringLiteral("mailto"), {QStringLiteral("Email")}}));
    }
    EXPECT_EQ(dialog->OpenDialog1->ApplicationsFilterIndex(), 3);  // after Programs and All Files

    chooserRequests.clear();
    ShowWith(*dialog, [&] {
        dialog->WinsockBrowse->click();
        dialog->CancelBtn->click();
    });
    ASSERT_EQ(chooserRequests.size(), 1u);
    // The Winsock row asks for no scheme, only the Dialup and Network categories.
    EXPECT_EQ(chooserRequests[0].applications.scheme, QString());
    EXPECT_EQ(chooserRequests[0].applications.categories, (QStringList{"Dialup", "Network"}));
}

// A program chosen to run in a terminal gets a menu entry of its own, named
// after the row's button, and the row its ID; when the entry cannot be
// written, a box says why and the row stays as it was.
TEST_F(ConfigurTest, RunInATerminalGivesTheRowAMenuEntryOfItsOwn)
{
    const std::string folder = TestHome::DataHome() + "/applications";
    // The second member asks for the program to run in a terminal.
    chooserAnswer = DialogChoice{QStringLiteral("/usr/bin/telnet"), true};

    // A plain file where the applications folder belongs makes creating the folder fail.
    EntryFiles::Write(folder, "a file where the folder should be");
    ShowWith(*dialog, [&] {
        const QString before = dialog->Edit7->text();
        dialog->TelnetBrowse->click();
        EXPECT_EQ(dialog->Edit7->text(), before);
        dialog->CancelBtn->click();
    });
    EXPECT_EQ(reports, std::vector<QString>{QString::fromStdString(
                           "Unable to set /usr/bin/telnet to run in a terminal: cannot make the folder " + folder +
                           ".")});

    // Removed so the second try can create the folder and write the entry.
    std::filesystem::remove(folder);
    reports.clear();
    EXPECT_EQ(ShowWith(*dialog, [&] {
                  dialog->TelnetBrowse->click();
                  EXPECT_EQ(dialog->Edit7->text(), QStringLiteral("quorvel-telnet.desktop"));
                  dialog->OKBtn->click();
              }),
              mrOk);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(Stored({"Paths", "TelnetPath"}), "quorvel-telnet.desktop");
    // The entry is compared byte for byte and is marked to stay off the menus.
    EXPECT_EQ(ReadBytes(folder + "/quorvel-telnet.desktop"),
              "[Desktop Entry]\nType=Application\nName=telnet\nExec=/usr/bin/telnet\nTerminal=true\nNoDisplay=true\n");
}

// Runs `act` on the file chooser once it is up and active.
void InChooser(const std::function<void(QWidget& window, QFileDialog& files)>& act)
{
    // Queued so it runs once the modal chooser is up. act is copied in because InChooser returns
    // before the step runs.
    QTimer::singleShot(0, [act] {
        QWidget* const window = QApplication::activeModalWidget();
        // The chooser is looked for as a QFileDialog inside the active modal window.
        auto* const files = window ? window->findChild<QFileDialog*>() : nullptr;
        if (!files) {
            ADD_FAILURE() << "no file chooser";
            return;
        }
        // Waits for activation before any keys are sent.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->isActiveWindow(); }));
        act(*window, *files);
        // A chooser left open is rejected so the Browse that opened it can return.
        if (files->isVisible()) {
            ADD_FAILURE() << "the chooser was left open";
            files->reject();
        }
    });
}

// The real chooser, from the keyboard: on a first start, Browse... on the
// Mail row opens on the applications with the desktop's default mail program
// selected, and Enter puts its ID in the row; on a row that names a program,
// Alt+R and Enter make it run in a terminal.
TEST_F(ConfigurTest, TheChooserFromTheKeyboardGivesTheRowsAnIdAndATerminal)
{
    // With an empty chooser for this test's scope, Browse opens the real file dialog.
    const ScopedSeam<TOpenDialog::Chooser> systemChooser{&TOpenDialog::SetChooser, {}};
    // Aardvark sorts before Mail, so selecting Mail must come from the default below, not from the
    // list's order.
    for (const char* id : {"org.example.Mail.desktop", "org.example.Aardvark.desktop"})
        EntryFiles::WriteEntry(EntryFiles::SystemApplications(0) + "/" + id,
                               std::string("Type=Application\nExec=true\nName=") + id + "\n");
    // Makes the Mail entry the default mailto handler.
    EntryFiles::Write(TestHome::Root() + "/config/mimeapps.list",
                      "[Default Applications]\nx-scheme-handler/mailto=org.example.Mail.desktop\n");
    const std::string telnet = EntryFiles::InstallProgram(TestHome::Root() + "/home/bin/telnet");
    // The Telnet row names an installed program, so its chooser opens on the files, where the
    // terminal switch is.
    TestHome::WriteSettings("[Paths]\nTelnetPath=" + telnet + "\n");

    ShowWith(*dialog, [&] {
        // Queued before the key press, because the press blocks while the chooser is open.
        InChooser([](QWidget&, QFileDialog& files) {
            auto* const list = files.findChild<QTreeView*>(QStringLiteral("applicationView"));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(QApplication::focusWidget(), list);
            EXPECT_EQ(list->currentIndex().data().toString(), QStringLiteral("org.example.Mail.desktop"));
            QTest::keyClick(list, Qt::Key_Return);
        });
        Press(*dialog, Qt::Key_O, Qt::AltModifier);  // Br&owse... on the Mail row
        EXPECT_EQ(dialog->Edit4->text(), QStringLiteral("org.example.Mail.desktop"));

        InChooser([](QWidget&, QFileDialog& files) {
            auto* const box = files.findChild<QCheckBox*>(QStringLiteral("terminalBox"));
            ASSERT_NE(box, nullptr);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return box->isChecked(); }));
            // Alt+N goes to the file name edit, where the typed name and Enter accept the program.
            QTest::keyClick(files.findChild<QWidget*>(QStringLiteral("fileNameEdit")), Qt::Key_N, Qt::AltModifier);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("telnet"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        Press(*dialog, Qt::Key_E, Qt::AltModifier);  // Brows&e... on the Telnet row
        EXPECT_EQ(dialog->Edit7->text(), QStringLiteral("quorvel-telnet.desktop"));
        dialog->OKBtn->click();
    });
    EXPECT_EQ(Stored({"Paths", "MailPath"}), "org.example.Mail.desktop");
    EXPECT_EQ(Stored({"Paths", "TelnetPath"}), "quorvel-telnet.desktop");
    // The entry runs the installed program.
    EXPECT_NE(ReadBytes(TestHome::DataHome() + "/applications/quorvel-telnet.desktop").find("Exec=" + telnet + "\n"),
              std::string::npos);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ConfigurTest, TabAndShiftTabFollowTheTabOrderOfThePageShown)
{
    // Presses the key steps times and records the name of each control the focus reaches.
    const auto cycle = [&](int key, Qt::KeyboardModifiers modifiers, int steps) {
        std::vector<QString> names;
        for (int i = 0; i < steps; ++i) {
            Press(*dialog, key, modifiers);
            names.push_back(dialog->focusWidget()->objectName());
        }
        return names;
    };
    const auto names = [](std::initializer_list<const char*> list) {
        std::vector<QString> out;
        for (const char* name : list)
            out.push_back(QString::fromLatin1(name));
        return out;
    };
    ShowWith(*dialog, [&] {
        dialog->OKBtn->setFocus();
        // 17 steps from OK wrap right round: Cancel, the seven edits, the seven browse buttons,
        // OK, then Cancel again.
        EXPECT_EQ(cycle(Qt::Key_Tab, {}, 17),
                  names({"CancelBtn", "Edit1", "Edit5", "Edit4", "Edit3", "Edit2", "Edit7", "Edit6",
                         "WinsockBrowse", "WWWBrowse", "MailBrowse", "NewsBrowse", "FTPBrowse",
                         "TelnetBrowse", "GopherBrowse", "OKBtn", "CancelBtn"}));
        dialog->TabSet->SetTabIndex(1);
        // On the General page Tab skips the disabled StartWin.
        EXPECT_EQ(cycle(Qt::Key_Tab, {}, 5), names({"AlwaysTop", "ShowToolHints", "SaveBarPos", "OKBtn", "CancelBtn"}));
        EXPECT_EQ(cycle(Qt::Key_Backtab, Qt::ShiftModifier, 3), names({"OKBtn", "SaveBarPos", "ShowToolHints"}));
        dialog->CancelBtn->click();
    });
}

// The toolbar's configure command applies the dialog's result.
class ConfigureCommandTest : public ConfigurTest {
protected:
    void SetUp() override
    {
        ConfigurTest::SetUp();
        TestHome::WriteSettings("[General]\nAlwaysOnTop=0\n");
        toolbar = std::make_unique<TForm1>();
        Form1 = toolbar.get();
        toolbar->Create();
        toolbar->Show();
    }
    void TearDown() override
    {
        toolbar.reset();
        Form1 = nullptr;
        // OK turns the hints off for the whole application, so they are turned back on for the
        // tests that follow.
        HintManager::Instance()->SetShowHint(true);
        ConfigurTest::TearDown();
    }

    std::unique_ptr<TForm1> toolbar;
};

TEST_F(ConfigureCommandTest, OkAppliesStyleHintsAndPathsCancelNothing)
{
    const QPoint position = toolbar->pos();
    const ToolbarSettings before = toolbar->Settings;
    // The dialog steps are queued before trigger, since trigger does not return until the dialog
    // closes. ok is copied in because the lambda runs later.
    const auto configure = [&](bool ok) {
        QTimer::singleShot(0, [&, ok] {
            dialog->AlwaysTop->setChecked(true);
            dialog->ShowToolHints->setChecked(false);
            dialog->SaveBarPos->setChecked(false);
            dialog->Edit4->setText(QStringLiteral("/usr/bin/mutt"));
            (ok ? static_cast<QPushButton*>(dialog->OKBtn) : dialog->CancelBtn)->click();
        });
        toolbar->ConfigureM->trigger();
    };

    configure(false);
    // After Cancel the style, the hints and the settings stay as they were.
    EXPECT_EQ(toolbar->Style(), FormStyle::fsNormal);
    EXPECT_TRUE(HintManager::Instance()->ShowHint());
    EXPECT_EQ(toolbar->Settings, before);

    configure(true);
    EXPECT_EQ(toolbar->Style(), FormStyle::fsStayOnTop);
    // Changing the style must not move the toolbar.
    EXPECT_EQ(toolbar->pos(), position);
    EXPECT_FALSE(HintManager::Instance()->ShowHint());
    EXPECT_EQ(toolbar->Settings.MailPath, "/usr/bin/mutt");
    EXPECT_FALSE(toolbar->Settings.SaveToolbarPosition);
    EXPECT_TRUE(toolbar->Settings.AlwaysOnTop);
    EXPECT_TRUE(toolbar->Settings.ShowHints);  // the field itself is not changed
    EXPECT_EQ(Stored({"Paths", "MailPath"}), "/usr/bin/mutt");
}

// Paths are bytes. One in Latin-1 (not UTF-8) and one in UTF-8 go through
// Configure and OK untouched: the file keeps every byte, the toolbar gets the
// same bytes, and the Latin-1 program still starts.
TEST_F(ConfigureCommandTest, OkKeepsPathBytesThatAreNotUtf8)
{
    const std::string latin1Dir = TestHome::Root() + "/caf\xe9";
    const std::string latin1 = latin1Dir + "/mail";
    const std::string utf8 = "/opt/caf\xc3\xa9/news";
    const std::string odd = "/\xff\xfe\xc3(";
    std::filesystem::create_directories(latin1Dir);
    {
        std::ofstream script(latin1, std::ios::binary);
        // Written whole before it appears under the name the test waits for.
        script << "#!/bin/sh\nprintf '%s' \"$0\" > \"$0.part\" && mv \"$0.part\" \"$0.started\"\n";
    }
    // Owner read, write and execute, so the script can be started.
    std::filesystem::permissions(latin1, std::filesystem::perms::owner_all);
    // Every entry is given in the order a save writes them, so a save that keeps each byte
    // reproduces the file exactly.
    const std::string file = "[General]\nAlwaysOnTop=1\nStartWithWindows=0\nShowHints=1\nSaveToolbarPosition=1\n"
                             "[Paths]\nWinsockPath=" + odd + "\nBrowserPath=b\nMailPath=" + latin1 +
                             "\nNewsPath=" + utf8 + "\nFTPPath=f\nTelnetPath=t\nGopherPath=g\n";
    TestHome::WriteSettings(file);

    QTimer::singleShot(0, [&] {
        // The UTF-8 news path shows its é, while the Latin-1 mail path is checked only at its
        // ending.
        EXPECT_EQ(dialog->Edit3->text(), QStringLiteral("/opt/caf") + QChar(0xE9) + QStringLiteral("/news"));
        EXPECT_TRUE(dialog->Edit4->text().endsWith(QStringLiteral("/mail")));
        dialog->OKBtn->click();
    });
    toolbar->ConfigureM->trigger();
    // The file is byte-identical after OK.
    EXPECT_EQ(TestHome::ReadSettings(), file);
    EXPECT_EQ(toolbar->Settings.MailPath, latin1);
    EXPECT_EQ(toolbar->Settings.NewsPath, utf8);
    EXPECT_EQ(toolbar->Settings.WinsockPath, odd);

    QTest::mouseClick(toolbar->MailB, Qt::LeftButton);
    // The script writes the path it was started by, $0, so matching the Latin-1 bytes proves they
    // reached the launch unchanged; the wait allows 20000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(latin1 + ".started"); }, 20000));
    EXPECT_EQ(ReadBytes(latin1 + ".started"), latin1);

    // What the user edits is stored as typed, the odd bytes around it kept.
    QTimer::singleShot(0, [&] {
        dialog->Edit4->setText(dialog->Edit4->text() + QStringLiteral("-2"));
        // A typed non-ASCII character is stored in UTF-8.
        dialog->Edit2->setText(QStringLiteral("/home/J") + QChar(0xFC) + QStringLiteral("rgen/ftp"));
        dialog->OKBtn->click();
    });
    toolbar->ConfigureM->trigger();
    EXPECT_EQ(Stored({"Paths", "MailPath"}), latin1 + "-2");
    EXPECT_EQ(Stored({"Paths", "FTPPath"}), "/home/J\xc3\xbcrgen/ftp");
    // The untouched Winsock row keeps its odd bytes.
    EXPECT_EQ(Stored({"Paths", "WinsockPath"}), odd);
    EXPECT_EQ(toolbar->Settings.MailPath, latin1 + "-2");
}

}  // namespace
