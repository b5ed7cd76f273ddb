// The open-file dialog as the user meets it: what "Programs" lists, the folder
// it opens on, the name it offers, its keyboard, its columns and its frame;
// the installed applications it lists in place of files, their order, icons
// and keyboard, and "Run in a terminal". Each test runs the real dialog and
// looks at it while it is open.

#include "EntryFiles.h"
#include "ScopedVariable.h"
#include "TestHome.h"
#include "widgets/BorderStyle.h"
#include "widgets/CaptionBar.h"
#include "widgets/ModalResult.h"
#include "widgets/TForm.h"
#include "widgets/filedialog/TOpenDialog.h"
#include "widgets/look/WindowsLook.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Pairs of description and patterns, each separated by a bar, with a pair's patterns separated by
// semicolons; the next two constants are the same two entries as the file-type box of Qt's dialog
// shows them.
const QString ProgramsFilter = QStringLiteral("Programs|*.exe;*.pif;*.com;*.bat|All Files|*.*");
const QString Programs = QStringLiteral("Programs (*.exe *.pif *.com *.bat)");
const QString AllFiles = QStringLiteral("All Files (*)");
// The entry SetApplications adds; it comes after both filter entries, so it is the type box's
// last.
const QString Applications = QStringLiteral("Applications (menu entries)");
// The type column fills in later than the names, which is why the column test waits for it.
constexpr int TypeColumn = 2;  // of the detailed list

class OpenDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Under Programs, prog is listed for its 0755 mode and setup.exe for its ending although
        // its mode is 0644; notes.txt has neither, so it shows only under All Files.
        folder = TestHome::Root() + "/programs";
        fs::create_directories(folder + "/tools");
        Write("prog", "#!/bin/sh\n", fs::perms(0755));
        Write("notes.txt", "a note\n", fs::perms(0644));
        Write("setup.exe", "MZ", fs::perms(0644));
        // The widest size and a wide date the list writes.
        fs::resize_file(folder + "/setup.exe", 1023 * 1024 + 1013);
        // The owner form is shown and active before any dialog runs; the dialog itself is made
        // with no parent.
        owner = std::make_unique<TForm>();
        owner->SetClientWidth(200);
        owner->SetClientHeight(100);
        owner->Show();
        owner->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(owner.get()));
        dialog = std::make_unique<TOpenDialog>(nullptr);
        dialog->SetFilter(ProgramsFilter);
        // Every test starts from these options and the programs folder; ApplicationsTest adds to
        // them.
        dialog->SetOptions(TOpenDialog::ofHideReadOnly | TOpenDialog::ofFileMustExist);
        dialog->SetInitialDir(Folder());
    }

    void Write(const char* name, const char* text, fs::perms mode) const
    {
        // The temporary stream is flushed and closed at the end of this statement, before the mode
        // is set.
        std::ofstream(folder + "/" + name) << text;
        fs::permissions(folder + "/" + name, mode);
    }

    QString Folder() const { return QString::fromStdString(folder); }
    QString InFolder(const char* name) const { return Folder() + QLatin1Char('/') + QLatin1String(name); }

    // Runs Execute; once the dialog is up, `inspect` gets its window and Qt's
    // file dialog inside it. A dialog `inspect` leaves open is cancelled.
    bool ExecuteWith(const std::function<void(QWidget&, QFileDialog&)>& inspect)
    {
        // Set by the timer's lambda and checked after Execute returns, so a lambda that never ran
        // fails the test.
        bool ran = false;
        // A zero timer fires from the event loop that runs while Execute waits, so the lambda
        // finds the dialog already up.
        QTimer::singleShot(0, [&] {
            ran = true;
            // QPointer clears itself if the window or the file dialog is deleted during inspect,
            // so the checks after it cannot touch a deleted widget.
            QPointer<QWidget> window = QApplication::activeModalWidget();
            QPointer<QFileDialog> files = window ? window->findChild<QFileDialog*>() : nullptr;
            // Without Qt's dialog the test fails, and the window is closed so that Execute returns
            // instead of waiting forever.
            if (!files) {
                ADD_FAILURE() << "no file dialog in the modal window";
                if (window)
                    window->close();
                return;
            }
            // Activation arrives as an event (the offscreen platform's wait
            // for it returns at once).
            EXPECT_TRUE(QTest::qWaitFor([&] { return window && window->isActiveWindow(); }));
            // An ASSERT inside inspect only returns from inspect; the cancel below still ends the
            // dialog.
            inspect(*window, *files);
            // Anything inspect leaves open is rejected here, so every Execute returns; tests that
            // end the dialog themselves skip this.
            if (files && files->isVisible())
                files->reject();
        });
        const bool chosen = dialog->Execute();
        EXPECT_TRUE(ran);
        return chosen;
    }

    std::string folder;
    std::unique_ptr<TForm> owner;
    std::unique_ptr<TOpenDialog> dialog;
};

QTreeView& ListOf(QFileDialog& files)
{
    // "treeView" is the object name Qt's file dialog gives its detailed list; a missing list is
    // thrown as an error rather than returned as null.
    auto* view = files.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view)
        throw std::runtime_error("no detailed list");
    return *view;
}

// The names the list shows (or another column's texts), in its order.
QStringList Listed(const QTreeView& view, int column = 0)
{
    // Rows are read under the view's root index, which is the folder shown, not the model's top;
    // no model gives an empty list.
    QStringList names;
    const QAbstractItemModel* model = view.model();
    if (!model)
        return names;
    for (int row = 0; row < model->rowCount(view.rootIndex()); ++row)
        names.append(model->index(row, column, view.rootIndex()).data().toString());
    return names;
}

// The list of applications that stands in for the files.
QTreeView& ApplicationsOf(QFileDialog& files)
{
    // Looked up by object name, as the detailed list is; throws if the dialog has no such list.
    auto* view = files.findChild<QTreeView*>(QStringLiteral("applicationView"));
    if (!view)
        throw std::runtime_error("no list of applications");
    return *view;
}

QPushButton& ButtonOf(QFileDialog& files, const char* text)
{
    // Accelerator markers are removed before comparing, so "&Open" matches "Open"; the first match
    // wins.
    for (QPushButton* b : files.findChildren<QPushButton*>())
        if (b->text().remove(QLatin1Char('&')) == QLatin1String(text))
            return *b;
    throw std::runtime_error("no such button");
}

// Qt's controls for finding a file, by the names its dialog gives them.
const char* const FileControls[] = {"lookInCombo", "toParentButton", "sidebar", "fileNameEdit", "fileNameLabel"};

// Whether each of them is enabled, in that order.
std::vector<bool> FileControlsEnabled(QFileDialog& files)
{
    std::vector<bool> enabled;
    for (const char* name : FileControls) {
        const auto* control = files.findChild<QWidget*>(QLatin1String(name));
        // A control that cannot be found counts as disabled.
        enabled.push_back(control && control->isEnabled());
    }
    return enabled;
}

// An application's menu entry in `folder`: `keys` after Type and Exec.
void WriteApplication(const std::string& folder, const char* id, const std::string& keys)
{
    // Type and Exec come first so every entry is a launchable application; `keys` then adds the
    // name and the keys under test.
    EntryFiles::WriteEntry(folder + "/" + id, "Type=Application\nExec=true\n" + keys);
}

// Waits for the list to show `expected` (the folder is read in the
// background), and checks it.
void ExpectListed(const QTreeView& view, const QStringList& expected)
{
    // The wait's result is dropped; if it times out, the EXPECT after it reports the list that was
    // actually shown.
    static_cast<void>(QTest::qWaitFor([&] { return Listed(view) == expected; }));
    EXPECT_EQ(Listed(view), expected);
}

TEST_F(OpenDialogTest, ProgramsListsExecutablesAndProgramEndingsAllFilesListsAll)
{
    // Folders first, then files by name, as Qt's dialog sorts.
    const QStringList programs{QStringLiteral("tools"), QStringLiteral("prog"), QStringLiteral("setup.exe")};
    // notes.txt appears only here, as the one file with neither an executable mode nor a program
    // ending.
    const QStringList all{QStringLiteral("tools"), QStringLiteral("notes.txt"), QStringLiteral("prog"),
                          QStringLiteral("setup.exe")};
    const bool chosen = ExecuteWith([&](QWidget&, QFileDialog& files) {
        QTreeView& view = ListOf(files);
        EXPECT_EQ(files.selectedNameFilter(), Programs);  // the combo reads the patterns
        ExpectListed(view, programs);
        files.selectNameFilter(AllFiles);
        ExpectListed(view, all);
        files.selectNameFilter(Programs);
        ExpectListed(view, programs);

        // The executable is a file like any other: chosen with Enter.
        const QModelIndexList prog = view.model()->match(view.model()->index(0, 0, view.rootIndex()),
                                                         Qt::DisplayRole, QStringLiteral("prog"));
        ASSERT_EQ(prog.size(), 1);
        EXPECT_TRUE(prog.first().flags().testFlag(Qt::ItemIsEnabled));
        // The view takes the focus before prog is made current, so Return goes to the list and
        // chooses that row.
        view.setFocus();
        view.setCurrentIndex(prog.first());
        QTest::keyClick(&view, Qt::Key_Return);
    });
    EXPECT_TRUE(chosen);
    // The choice comes back as a full path in the folder, not the bare name.
    EXPECT_EQ(dialog->FileName(), InFolder("prog"));
}

TEST_F(OpenDialogTest, OpensOnTheFolderOfThePathElseOnTheSystemPrograms)
{
    struct Row {
        const char* what;
        QString path;
        QString opensOn;
    };
    const QString programs = QStringLiteral("/usr/bin");
    // FolderOf keeps the folder of a path whose folder exists: env does not exist, yet its folder
    // does, so the dialog opens there. A trailing slash is trimmed, a file at the top gives "/",
    // and a missing folder, a file in place of a folder, an empty path or a backslash path fall
    // back to `programs`.
    const std::vector<Row> rows = {
        {"a program in an existing folder", InFolder("env"), Folder()},
        {"a folder named with a trailing slash", Folder() + QStringLiteral("/tools/"),
         Folder() + QStringLiteral("/tools")},
        {"a file at the root", QStringLiteral("/netscape"), QStringLiteral("/")},
        {"a folder that does not exist", InFolder("missing/prog"), programs},
        {"a file where the folder should be", InFolder("notes.txt/prog"), programs},
        {"empty", QString(), programs},
        {"a Windows path", QStringLiteral("c:\\www\\netscape.exe"), programs},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString start = TOpenDialog::FolderOf(row.path, programs);
        EXPECT_EQ(start, row.opensOn);
        // Each computed folder is also opened in the real dialog, to check the dialog shows the
        // same folder it was given.
        dialog->SetInitialDir(start);
        QString shown;
        // The choice is ignored; ExecuteWith cancels the dialog once the folder has been read.
        ExecuteWith([&](QWidget&, QFileDialog& files) { shown = files.directory().absolutePath(); });
        EXPECT_EQ(shown, row.opensOn);
    }
}

TEST_F(OpenDialogTest, TheFileNameBoxOffersTheLastFileAndStaysInTheFolder)
{
    struct Row {
        const char* what;
        QString last;
        QString offered;  // the box's text
    };
    // A file in the initial folder is offered by its bare name and one elsewhere by its full path;
    // either way the dialog stays on the initial folder and returns the same full path.
    const std::vector<Row> rows = {
        {"a file in the folder, by its name", InFolder("prog"), QStringLiteral("prog")},
        {"a file elsewhere, by its path", QStringLiteral("/usr/bin/env"), QStringLiteral("/usr/bin/env")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        dialog->SetFileName(row.last);
        QString offered, shown;
        const bool chosen = ExecuteWith([&](QWidget&, QFileDialog& files) {
            // When the dialog opens, the focus is expected to be in the file-name box.
            auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(box, nullptr) << "the file-name box has the focus";
            offered = box->text();
            shown = files.directory().absolutePath();
            QTest::keyClick(box, Qt::Key_Return);  // takes the offered file
        });
        EXPECT_EQ(offered, row.offered);
        EXPECT_EQ(shown, Folder());
        EXPECT_TRUE(chosen);
        EXPECT_EQ(dialog->FileName(), row.last);
    }
}

TEST_F(OpenDialogTest, LabelAcceleratorsFocusTheirControls)
{
    ExecuteWith([&](QWidget&, QFileDialog& files) {
        struct Row {
            Qt::Key key;
            QString label;
            std::function<bool(QWidget*)> isControl;
        };
        // Each row has the key pressed with Alt, the label text with & before the accelerator
        // letter, and a test that tells the control the focus should land on; the name box is the
        // only line edit the check needs.
        const std::vector<Row> rows = {
            {Qt::Key_L, QStringLiteral("&Look in:"),
             [&](QWidget* w) {
                 auto* combo = qobject_cast<QComboBox*>(w);
                 return combo && combo->currentText() == Folder();
             }},
            {Qt::Key_T, QStringLiteral("Files of &type:"),
             [](QWidget* w) {
                 auto* combo = qobject_cast<QComboBox*>(w);
                 return combo && combo->currentText() == Programs;
             }},
            {Qt::Key_N, QStringLiteral("File &name:"), [](QWidget* w) { return qobject_cast<QLineEdit*>(w); }},
        };
        QStringList labels;
        for (const QLabel* label : files.findChildren<QLabel*>())
            labels.append(label->text());
        for (const Row& row : rows) {
            SCOPED_TRACE(row.label.toStdString());
            EXPECT_TRUE(labels.contains(row.label));
            // The key goes to whatever has the focus, as a user's key press would.
            QTest::keyClick(QApplication::focusWidget(), row.key, Qt::AltModifier);
            EXPECT_TRUE(row.isControl(QApplication::focusWidget()));
        }
    });
}

TEST_F(OpenDialogTest, ColumnsShowTheirTextWholeAtTheOpeningSize)
{
    using namespace std::chrono;
    // A date with a wide month and two-digit day and hour.
    fs::last_write_time(folder + "/notes.txt",
                        file_clock::from_sys(sys_days{2023y / May / 28} + 20h + 58min + 58s));
    // The opening size is kept so the end can show that columns fit without the window growing.
    ExecuteWith([&](QWidget& window, QFileDialog& files) {
        const QSize opening = window.size();
        files.selectNameFilter(AllFiles);
        QTreeView& view = ListOf(files);
        ExpectListed(view, {QStringLiteral("tools"), QStringLiteral("notes.txt"), QStringLiteral("prog"),
                            QStringLiteral("setup.exe")});
        // The wait's result is dropped; the width checks below run after it either way.
        static_cast<void>(QTest::qWaitFor([&] {  // types arrive after the names
            const QAbstractItemModel& model = *view.model();
            for (int row = 0; row < model.rowCount(view.rootIndex()); ++row) {
                if (model.index(row, TypeColumn, view.rootIndex()).data().toString().isEmpty())
                    return false;
            }
            return true;
        }));
        const QHeaderView& header = *view.header();
        const QAbstractItemView& cells = view;
        // Qt's detailed list has four columns: name, size, type and date.
        ASSERT_EQ(header.count(), 4);
        for (int column = 0; column < header.count(); ++column) {
            SCOPED_TRACE(header.model()->headerData(column, Qt::Horizontal).toString().toStdString());
            EXPECT_FALSE(header.isSectionHidden(column));
            // Each column must be at least as wide as its header text and as its widest cell, so
            // neither is cut off.
            EXPECT_GE(header.sectionSize(column), header.sectionSizeHint(column));
            EXPECT_GE(header.sectionSize(column), cells.sizeHintForColumn(column));
        }
        // All four in the list, and the list inside the window.
        EXPECT_LE(header.length(), view.viewport()->width());
        // The list's rectangle, mapped into window coordinates, has to lie inside the form's
        // client area.
        const QRect list(view.mapTo(&window, QPoint(0, 0)), view.size());
        EXPECT_TRUE(qobject_cast<TForm*>(&window)->ClientArea()->geometry().contains(list));
        // The places at the left (the only list of one column shown) show
        // their names whole too.
        int placeLists = 0;
        // Only visible list views count; exactly one is expected, the places list.
        for (const QListView* places : files.findChildren<QListView*>()) {
            if (!places->isVisible())
                continue;
            ++placeLists;
            const QAbstractItemView& items = *places;
            EXPECT_GE(places->viewport()->width(), items.sizeHintForColumn(0));
        }
        EXPECT_EQ(placeLists, 1);
        // An unchanged size shows the columns fit at the opening size rather than after the window
        // grew.
        EXPECT_EQ(window.size(), opening);
    });
}

TEST_F(OpenDialogTest, AFormWithTheDialogFrameCaptionedOpenEndedByTheDialogsKeysAndButtons)
{
    ExecuteWith([&](QWidget& window, QFileDialog& files) {
        auto* form = qobject_cast<TForm*>(&window);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Border(), BorderStyle::bsDialog);
        EXPECT_EQ(form->Caption(), QStringLiteral("Open"));
        EXPECT_EQ(form->windowModality(), Qt::ApplicationModal);
        EXPECT_FALSE(files.isWindow());
        auto* caption = form->findChild<CaptionBar*>();
        ASSERT_NE(caption, nullptr);
        EXPECT_TRUE(caption->isVisible());
        // The caption bar is inset 4 px on each side, so it is the form's width less 8, at
        // CaptionBar::Height.
        EXPECT_EQ(caption->geometry(), QRect(4, 4, form->width() - 8, CaptionBar::Height));
        // A pixel in the middle of the bar, 2 px down, has to be the active caption colour, since
        // the dialog is the active window.
        EXPECT_EQ(caption->grab().toImage().pixelColor(caption->width() / 2, 2), WindowsLook::ActiveCaption());
        // The file dialog's geometry is relative to the client area, so it is shifted by the
        // client area's position before the check.
        EXPECT_TRUE(form->ClientArea()->geometry().contains(files.geometry().translated(form->ClientArea()->pos())));
    });

    struct Row {
        const char* how;
        std::function<void(QWidget&, QFileDialog&)> end;
        bool chosen;
    };
    const auto button = [](QFileDialog& files, const char* text) {
        for (QPushButton* b : files.findChildren<QPushButton*>())
            if (b->text().remove(QLatin1Char('&')) == QLatin1String(text))
                return b;
        throw std::runtime_error("no such button");
    };
    // Typed names and Open choose; Esc, Cancel and closing the window cancel.
    const std::vector<Row> rows = {
        {"Enter on a typed name", [](QWidget&, QFileDialog&) {
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("prog"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         }, true},
        {"Esc", [](QWidget&, QFileDialog&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }, false},
        {"Open", [&](QWidget&, QFileDialog& files) {
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("setup.exe"));
             button(files, "Open")->click();
         }, true},
        {"Cancel", [&](QWidget&, QFileDialog& files) { button(files, "Cancel")->click(); }, false},
        {"the window's close", [](QWidget& window, QFileDialog&) { window.close(); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        // The name is cleared each time so only the typed name is offered, and the rows with
        // nothing typed have no name to choose.
        dialog->SetFileName({});
        // mrNone to start with, so a result that was never read matches neither expected value.
        int result = mrNone;
        const bool chosen = ExecuteWith([&](QWidget& window, QFileDialog& files) {
            row.end(window, files);
            result = qobject_cast<TForm*>(&window)->Result();  // the loop ends when this returns
        });
        // The form's result matches the choice: mrOk when a file is chosen, mrCancel otherwise.
        EXPECT_EQ(result, row.chosen ? mrOk : mrCancel);
        EXPECT_EQ(chosen, row.chosen);
    }
}

// --- The installed applications --------------------------------------------

class ApplicationsTest : public OpenDialogTest {
protected:
    void SetUp() override
    {
        OpenDialogTest::SetUp();
        // Besides the entry's text, "news" and the categories News and Feed are given, in that
        // order; the expected lists below follow that order.
        dialog->SetApplications({Applications, QStringLiteral("news"),
                                 {QStringLiteral("News"), QStringLiteral("Feed")}});
        // ofOfferTerminal adds the "Run in a terminal" box.
        dialog->SetOptions(dialog->GetOptions() | TOpenDialog::ofOfferTerminal);
    }

    // The applications entry selected when the dialog opens.
    void OpenOnApplications() { dialog->SetFilterIndex(dialog->ApplicationsFilterIndex()); }

    // A user folder and two system folders; an entry in the user folder hides one with the same ID
    // in a system folder.
    const std::string user = EntryFiles::UserApplications();
    const std::string system = EntryFiles::SystemApplications(0);
    const std::string later = EntryFiles::SystemApplications(1);
};

TEST_F(ApplicationsTest, ListsTheShownApplicationsDefaultFirstThenTheCategoriesThenTheRestByName)
{
    // With the desktop set to Example, an OnlyShowIn that lists Example is shown and
    // NotShowIn=Example is hidden.
    const ScopedVariable desktop("XDG_CURRENT_DESKTOP", "Example");
    // The German locale makes Name[de] win, so Letters is listed as Post.
    const ScopedVariable language("LC_ALL", "de_DE.UTF-8");
    WriteApplication(system, "org.example.Zeta.desktop", "Name=Zeta Reader\nCategories=Network;\n");
    WriteApplication(user, "org.example.Beta.desktop", "Name=Beta News\nCategories=Network;News;\n");
    WriteApplication(later, "org.example.Alpha.desktop", "Name=Alpha Feed\nCategories=Network;Feed;\n");
    WriteApplication(system, "org.example.Feeds.desktop", "Name=Feeds\nCategories=Feed;\n");
    WriteApplication(system, "org.example.aardvark.desktop", "Name=aardvark\n");
    WriteApplication(system, "org.example.Calc.desktop", "Name=Calculator\nCategories=Utility;\n");
    WriteApplication(system, "org.example.Post.desktop", "Name=Letters\nName[de]=Post\n");
    WriteApplication(system, "org.example.Here.desktop", "Name=Only Here\nOnlyShowIn=Other;Example;\n");
    // A user's entry overrides the system's of the same ID.
    WriteApplication(later, "org.example.Copy.desktop", "Name=System Copy\n");
    WriteApplication(user, "org.example.Copy.desktop", "Name=User Copy\nCategories=News;\n");
    // Not shown.
    WriteApplication(system, "org.example.Hidden.desktop", "Name=Hidden\nHidden=true\n");
    WriteApplication(system, "org.example.NoDisplay.desktop", "Name=No Display\nNoDisplay=true\n");
    WriteApplication(system, "org.example.Elsewhere.desktop", "Name=Elsewhere\nOnlyShowIn=Other;\n");
    WriteApplication(system, "org.example.NotHere.desktop", "Name=Not Here\nNotShowIn=Example;\n");
    WriteApplication(system, "org.example.Missing.desktop", "Name=Missing\nTryExec=/nonexistent/program\n");
    EntryFiles::WriteEntry(system + "/org.example.Link.desktop", "Type=Link\nName=Link\nURL=https://example.org/\n");
    // The default for "news" is Zeta Reader, which is listed first although its only category is
    // Network. Next come News (Beta News, User Copy) and then Feed (Alpha Feed, Feeds), each group
    // by name. The rest follow by name regardless of case: aardvark before Calculator.
    EntryFiles::Write(TestHome::Root() + "/config/mimeapps.list",
                      "[Default Applications]\nx-scheme-handler/news=org.example.Zeta.desktop\n");
    OpenOnApplications();

    const bool chosen = ExecuteWith([&](QWidget&, QFileDialog& files) {
        QTreeView& view = ApplicationsOf(files);
        EXPECT_TRUE(view.isVisible());
        EXPECT_FALSE(ListOf(files).isVisible());
        EXPECT_EQ(files.selectedNameFilter(), Applications);
        EXPECT_EQ(Listed(view), (QStringList{"Zeta Reader", "Beta News", "User Copy", "Alpha Feed", "Feeds",
                                             "aardvark", "Calculator", "Only Here", "Post"}));
        // Column 1 holds the entry's file ID.
        EXPECT_EQ(Listed(view, 1).first(), QStringLiteral("org.example.Zeta.desktop"));
        EXPECT_EQ(Listed(view, 1).last(), QStringLiteral("org.example.Post.desktop"));
        // The default is selected, and Enter in the list opens it.
        EXPECT_EQ(QApplication::focusWidget(), &view);
        EXPECT_EQ(view.currentIndex().row(), 0);
        EXPECT_TRUE(view.selectionModel()->isRowSelected(0));
        EXPECT_TRUE(ButtonOf(files, "Open").isEnabled());
        QTest::keyClick(&view, Qt::Key_Return);
    });
    EXPECT_TRUE(chosen);
    // An application comes back as its file ID, not as a path.
    EXPECT_EQ(dialog->FileName(), QStringLiteral("org.example.Zeta.desktop"));
    // The terminal box was never checked, so the choice carries no request for a terminal.
    EXPECT_FALSE(dialog->RunInTerminal());
}

TEST_F(ApplicationsTest, WithoutADefaultTheCategoriesComeFirstAndTheFirstIsSelected)
{
    WriteApplication(system, "org.example.Alpha.desktop", "Name=Alpha\n");
    WriteApplication(system, "org.example.Zeta.desktop", "Name=Zeta\nCategories=Feed;\n");
    OpenOnApplications();
    const bool chosen = ExecuteWith([&](QWidget&, QFileDialog& files) {
        QTreeView& view = ApplicationsOf(files);
        // With no default, Zeta's Feed category puts it before Alpha although Alpha comes first by
        // name, and the first row is selected.
        EXPECT_EQ(Listed(view), (QStringList{"Zeta", "Alpha"}));
        EXPECT_TRUE(view.selectionModel()->isRowSelected(0));
        // A double click opens too.
        const QRect second = view.visualRect(view.model()->index(1, 0));
        // The first click selects row 1, then the double click opens it.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, second.center());
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(dialog->FileName(), QStringLiteral("org.example.Alpha.desktop"));
}

// Choosing the applications entry shows them in place of the files and
// disables what finds a file; choosing a file type brings the files back as
// they were. Open follows the list of applications while it is shown.
TEST_F(ApplicationsTest, TheFileTypeSwapsTheFilesAndTheApplications)
{
    WriteApplication(system, "org.example.Mail.desktop", "Name=Mail\n");
    // Without OpenOnApplications the dialog opens on Programs.
    const bool chosen = ExecuteWith([&](QWidget&, QFileDialog& files) {
        QTreeView& view = ApplicationsOf(files);
        auto* const types = files.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        // Programs, All Files and the applications entry.
        EXPECT_EQ(types->count(), 3);
        ExpectListed(ListOf(files), {QStringLiteral("tools"), QStringLiteral("prog"), QStringLiteral("setup.exe")});
        const std::vector<bool> before = FileControlsEnabled(files);
        EXPECT_EQ(before, std::vector<bool>(std::size(FileControls), true));
        EXPECT_FALSE(view.isVisible());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), types);
        // End selects the last entry, the applications.
        QTest::keyClick(types, Qt::Key_End);  // the last entry
        EXPECT_EQ(types->currentText(), Applications);
        EXPECT_TRUE(view.isVisible());
        EXPECT_FALSE(ListOf(files).isVisible());
        EXPECT_EQ(FileControlsEnabled(files), std::vector<bool>(std::size(FileControls), false));
        QPushButton& open = ButtonOf(files, "Open");
        EXPECT_TRUE(open.isEnabled());
        // While the applications are shown, Open is enabled only with a row selected.
        view.clearSelection();
        EXPECT_FALSE(open.isEnabled());
        view.selectionModel()->select(view.model()->index(0, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        EXPECT_TRUE(open.isEnabled());

        // Home goes back to Programs, which must bring back the same listing and the controls as
        // they were.
        QTest::keyClick(types, Qt::Key_Home);
        EXPECT_EQ(types->currentText(), Programs);
        EXPECT_FALSE(view.isVisible());
        ExpectListed(ListOf(files), {QStringLiteral("tools"), QStringLiteral("prog"), QStringLiteral("setup.exe")});
        EXPECT_EQ(FileControlsEnabled(files), before);
        // Back on files, Open waits for a typed name.
        EXPECT_FALSE(open.isEnabled());  // no file named yet
        QTest::keyClick(types, Qt::Key_N, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("prog"));
        EXPECT_TRUE(open.isEnabled());
        open.click();
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(dialog->FileName(), InFolder("prog"));
}

// "Run in a terminal" is a check box of the files, with its own accelerator;
// the program opened while it is checked comes back with the wish.
TEST_F(ApplicationsTest, RunInATerminalGoesWithTheFileAndMeansNothingForApplications)
{
    // Mail makes the list of applications non-empty when it is switched to.
    WriteApplication(system, "org.example.Mail.desktop", "Name=Mail\n");
    const bool chosen = ExecuteWith([&](QWidget&, QFileDialog& files) {
        auto* const box = files.findChild<QCheckBox*>(QStringLiteral("terminalBox"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("&Run in a terminal"));
        EXPECT_FALSE(box->isChecked());
        QWidget* const name = QApplication::focusWidget();
        QTest::keyClick(name, Qt::Key_R, Qt::AltModifier);
        // The accelerator's click arrives a little later, so the check is polled.
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->isChecked(); }));  // a button's accelerator clicks it shortly
        // The box is disabled while applications are shown, but it keeps its check for when the
        // files come back.
        files.selectNameFilter(Applications);
        EXPECT_FALSE(box->isEnabled());
        files.selectNameFilter(Programs);
        EXPECT_TRUE(box->isEnabled());
        EXPECT_TRUE(box->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("prog"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(dialog->FileName(), InFolder("prog"));
    // prog, opened while the box was checked, comes back with the terminal request.
    EXPECT_TRUE(dialog->RunInTerminal());
}

// The keyboard of the list: a name's first letters find it, Tab goes on to
// the file types and the buttons and back, Alt+T still reaches the file
// types, Esc cancels.
TEST_F(ApplicationsTest, TheKeyboardFindsAnApplicationByNameAndReachesTheFileTypes)
{
    // No categories and no default, so the four are listed by name.
    for (const char* name : {"Alpha", "Bravo", "Charlie", "Delta"})
        WriteApplication(system, (std::string("org.example.") + name + ".desktop").c_str(),
                         std::string("Name=") + name + "\n");
    OpenOnApplications();
    const bool chosen = ExecuteWith([&](QWidget&, QFileDialog& files) {
        QTreeView& view = ApplicationsOf(files);
        ASSERT_EQ(QApplication::focusWidget(), &view);
        // Typing "ch" finds Charlie by its first letters.
        QTest::keyClicks(&view, QStringLiteral("ch"));
        EXPECT_EQ(view.currentIndex().data().toString(), QStringLiteral("Charlie"));
        QTest::keyClick(&view, Qt::Key_Down);
        EXPECT_EQ(view.currentIndex().data().toString(), QStringLiteral("Delta"));

        // Tab goes round the list, the file types, Open and Cancel; the
        // controls for files are passed over.
        QWidget* const types = files.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        // Tab from the list visits the type box, Open and Cancel and returns to the list, passing
        // over the disabled file controls.
        const std::vector<QWidget*> round = {types, &ButtonOf(files, "Open"), &ButtonOf(files, "Cancel"), &view};
        for (QWidget* next : round) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), next);
        }
        QTest::keyClick(&view, Qt::Key_T, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), types);
        // Shift+Tab from the type box returns to the list.
        QTest::keyClick(types, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), &view);
        // The disabled controls take no focus from their accelerators.
        QTest::keyClick(&view, Qt::Key_N, Qt::AltModifier);
        QTest::keyClick(&view, Qt::Key_L, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), &view);
        QTest::keyClick(&view, Qt::Key_Escape);
    });
    // Esc cancels, so nothing is chosen.
    EXPECT_FALSE(chosen);
}

// Icons: a name from the icon theme (a picture's suffix dropped), a file by
// its absolute path, and the generic application for none or one not found.
TEST_F(ApplicationsTest, EachApplicationShowsItsIconOrTheGenericOne)
{
    const std::string theme = TestHome::DataHome() + "/icons/example";
    EntryFiles::Write(theme + "/index.theme",
                      "[Icon Theme]\nName=Example\nDirectories=16x16/apps\n\n[16x16/apps]\nSize=16\nType=Fixed\n");
    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    std::filesystem::create_directories(theme + "/16x16/apps");
    ASSERT_TRUE(red.save(QString::fromStdString(theme + "/16x16/apps/example-red.png")));
    QImage blue(16, 16, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const std::string blueFile = TestHome::Root() + "/blue.png";
    ASSERT_TRUE(blue.save(QString::fromStdString(blueFile)));
    // The current theme paths and name are saved and set back at the end.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    QIcon::setThemeSearchPaths({QString::fromStdString(TestHome::DataHome() + "/icons")});
    QIcon::setThemeName(QStringLiteral("example"));

    // The names begin with A to E, so with no categories the entries sort into rows 0 to 4 in that
    // order.
    WriteApplication(system, "a.desktop", "Name=A theme icon\nIcon=example-red\n");
    WriteApplication(system, "b.desktop", "Name=B theme icon with a suffix\nIcon=example-red.png\n");
    WriteApplication(system, "c.desktop", "Name=C file\nIcon=" + blueFile + "\n");
    WriteApplication(system, "d.desktop", "Name=D none\n");
    WriteApplication(system, "e.desktop", "Name=E not found\nIcon=example-missing\n");
    OpenOnApplications();
    ExecuteWith([&](QWidget&, QFileDialog& files) {
        const QAbstractItemModel& model = *ApplicationsOf(files).model();
        const auto colour = [&](int row) {
            const QIcon icon = model.index(row, 0).data(Qt::DecorationRole).value<QIcon>();
            // Reads the centre pixel of the icon drawn at 16x16.
            return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
        };
        EXPECT_EQ(colour(0), QColor(Qt::red));
        EXPECT_EQ(colour(1), QColor(Qt::red));
        EXPECT_EQ(colour(2), QColor(Qt::blue));
        // The generic application: a window, its caption navy.
        const QImage generic = model.index(3, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
        // The pixel at (8, 3) lies in the caption of the generic icon's window.
        EXPECT_EQ(generic.pixelColor(8, 3), QColor(0, 0, 128));
        // An icon name not in the theme gives the same picture as no icon at all.
        EXPECT_EQ(model.index(4, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage(), generic);
    });
    // The theme is put back so later tests see the saved name and paths.
    QIcon::setThemeName(themeName);
    QIcon::setThemeSearchPaths(searchPaths);
}

}  // namespace
