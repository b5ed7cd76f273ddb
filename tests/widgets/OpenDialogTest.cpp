// The open-file dialog as the user meets it: what "Programs" lists, the folder
// it opens on, the name it offers, its keyboard, its columns and its frame.
// Each test runs the real dialog and looks at it while it is open.

#include "TestHome.h"
#include "widgets/BorderStyle.h"
#include "widgets/CaptionBar.h"
#include "widgets/ModalResult.h"
#include "widgets/TForm.h"
#include "widgets/filedialog/TOpenDialog.h"
#include "widgets/look/WindowsLook.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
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

const QString ProgramsFilter = QStringLiteral("Programs|*.exe;*.pif;*.com;*.bat|All Files|*.*");
const QString Programs = QStringLiteral("Programs (*.exe *.pif *.com *.bat)");
const QString AllFiles = QStringLiteral("All Files (*)");
constexpr int TypeColumn = 2;  // of the detailed list

class OpenDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = TestHome::Root() + "/programs";
        fs::create_directories(folder + "/tools");
        Write("prog", "#!/bin/sh\n", fs::perms(0755));
        Write("notes.txt", "a note\n", fs::perms(0644));
        Write("setup.exe", "MZ", fs::perms(0644));
        // The widest size and a wide date the list writes.
        fs::resize_file(folder + "/setup.exe", 1023 * 1024 + 1013);
        owner = std::make_unique<TForm>();
        owner->SetClientWidth(200);
        owner->SetClientHeight(100);
        owner->Show();
        owner->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(owner.get()));
        dialog = std::make_unique<TOpenDialog>(nullptr);
        dialog->SetFilter(ProgramsFilter);
        dialog->SetOptions(TOpenDialog::ofHideReadOnly | TOpenDialog::ofFileMustExist);
        dialog->SetInitialDir(Folder());
    }

    void Write(const char* name, const char* text, fs::perms mode) const
    {
        std::ofstream(folder + "/" + name) << text;
        fs::permissions(folder + "/" + name, mode);
    }

    QString Folder() const { return QString::fromStdString(folder); }
    QString InFolder(const char* name) const { return Folder() + QLatin1Char('/') + QLatin1String(name); }

    // Runs Execute; once the dialog is up, `inspect` gets its window and Qt's
    // file dialog inside it. A dialog `inspect` leaves open is cancelled.
    bool ExecuteWith(const std::function<void(QWidget&, QFileDialog&)>& inspect)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            QPointer<QWidget> window = QApplication::activeModalWidget();
            QPointer<QFileDialog> files = window ? window->findChild<QFileDialog*>() : nullptr;
            if (!files) {
                ADD_FAILURE() << "no file dialog in the modal window";
                if (window)
                    window->close();
                return;
            }
            // Activation arrives as an event (the offscreen platform's wait
            // for it returns at once).
            EXPECT_TRUE(QTest::qWaitFor([&] { return window && window->isActiveWindow(); }));
            inspect(*window, *files);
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
    auto* view = files.findChild<QTreeView*>();
    if (!view)
        throw std::runtime_error("no detailed list");
    return *view;
}

// The names the list shows, in its order.
QStringList Listed(const QTreeView& view)
{
    QStringList names;
    const QAbstractItemModel* model = view.model();
    for (int row = 0; row < model->rowCount(view.rootIndex()); ++row)
        names.append(model->index(row, 0, view.rootIndex()).data().toString());
    return names;
}

// Waits for the list to show `expected` (the folder is read in the
// background), and checks it.
void ExpectListed(const QTreeView& view, const QStringList& expected)
{
    static_cast<void>(QTest::qWaitFor([&] { return Listed(view) == expected; }));
    EXPECT_EQ(Listed(view), expected);
}

TEST_F(OpenDialogTest, ProgramsListsExecutablesAndProgramEndingsAllFilesListsAll)
{
    // Folders first, then files by name, as Qt's dialog sorts.
    const QStringList programs{QStringLiteral("tools"), QStringLiteral("prog"), QStringLiteral("setup.exe")};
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
        view.setFocus();
        view.setCurrentIndex(prog.first());
        QTest::keyClick(&view, Qt::Key_Return);
    });
    EXPECT_TRUE(chosen);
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
        dialog->SetInitialDir(start);
        QString shown;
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
    const std::vector<Row> rows = {
        {"a file in the folder, by its name", InFolder("prog"), QStringLiteral("prog")},
        {"a file elsewhere, by its path", QStringLiteral("/usr/bin/env"), QStringLiteral("/usr/bin/env")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        dialog->SetFileName(row.last);
        QString offered, shown;
        const bool chosen = ExecuteWith([&](QWidget&, QFileDialog& files) {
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
    ExecuteWith([&](QWidget& window, QFileDialog& files) {
        const QSize opening = window.size();
        files.selectNameFilter(AllFiles);
        QTreeView& view = ListOf(files);
        ExpectListed(view, {QStringLiteral("tools"), QStringLiteral("notes.txt"), QStringLiteral("prog"),
                            QStringLiteral("setup.exe")});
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
        ASSERT_EQ(header.count(), 4);
        for (int column = 0; column < header.count(); ++column) {
            SCOPED_TRACE(header.model()->headerData(column, Qt::Horizontal).toString().toStdString());
            EXPECT_FALSE(header.isSectionHidden(column));
            EXPECT_GE(header.sectionSize(column), header.sectionSizeHint(column));
            EXPECT_GE(header.sectionSize(column), cells.sizeHintForColumn(column));
        }
        // All four in the list, and the list inside the window.
        EXPECT_LE(header.length(), view.viewport()->width());
        const QRect list(view.mapTo(&window, QPoint(0, 0)), view.size());
        EXPECT_TRUE(qobject_cast<TForm*>(&window)->ClientArea()->geometry().contains(list));
        // The places at the left (the only list of one column shown) show
        // their names whole too.
        int placeLists = 0;
        for (const QListView* places : files.findChildren<QListView*>()) {
            if (!places->isVisible())
                continue;
            ++placeLists;
            const QAbstractItemView& items = *places;
            EXPECT_GE(places->viewport()->width(), items.sizeHintForColumn(0));
        }
        EXPECT_EQ(placeLists, 1);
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
        EXPECT_EQ(caption->geometry(), QRect(4, 4, form->width() - 8, CaptionBar::Height));
        EXPECT_EQ(caption->grab().toImage().pixelColor(caption->width() / 2, 2), WindowsLook::ActiveCaption());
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
        dialog->SetFileName({});
        int result = mrNone;
        const bool chosen = ExecuteWith([&](QWidget& window, QFileDialog& files) {
            row.end(window, files);
            result = qobject_cast<TForm*>(&window)->Result();  // the loop ends when this returns
        });
        EXPECT_EQ(result, row.chosen ? mrOk : mrCancel);
        EXPECT_EQ(chosen, row.chosen);
    }
}

}  // namespace
