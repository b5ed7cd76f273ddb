// The two writing occasions at the window level when the settings file cannot
// be written: the toolbar's close (StoreWindowPosition) and the dialog's OK
// reached through the toolbar's configure command (SaveDialogSettings).
//
// Each fault is real: a full tmpfs, a read-only bind mount, a directory in the
// file's place, a file without any write bit (mode 0444, which is read-only
// for everyone, root included, though the folder would let a rename replace
// it). Each occasion then shows exactly one error box and leaves the old file
// byte for byte, with its mode, and no temporary file. A symbolic link in the
// file's place is no fault: the write goes through it and the link stays.

#include "ReadBytes.h"
#include "ScratchMount.h"
#include "TestHome.h"
#include "core/LaunchTarget.h"
#include "ui/Configur.h"
#include "ui/Toolbar.h"
#include "widgets/TBitBtn.h"
#include "widgets/application/Application.h"
#include "widgets/hints/HintManager.h"

#include <QAction>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

Application* app() { return Application::Instance(); }

// A settings file with every key, so that any write the occasions make
// changes it. The dialog's edits then change the mail path, the toolbar sits
// elsewhere than the file says.
const std::string OldFile =
    "[General]\nAlwaysOnTop=1\nStartWithWindows=0\nShowHints=1\nSaveToolbarPosition=1\n"
    "PositionTop=16\nPositionLeft=500\n\n[Paths]\nWinsockPath=/opt/winsock\nBrowserPath=/opt/browser\n"
    "MailPath=/opt/mail\nNewsPath=/opt/news\nFTPPath=/opt/ftp\nTelnetPath=/opt/telnet\n"
    "GopherPath=/opt/gopher\n";
const std::string AfterOk = [] {
    std::string text = OldFile;
    text.replace(text.find("/opt/mail"), 9, "/usr/bin/mutt");
    return text;
}();
const std::string AfterOkAndClose = [] {
    std::string text = AfterOk;
    text.replace(text.find("PositionTop=16"), 14, "PositionTop=-7");
    text.replace(text.find("PositionLeft=500"), 16, "PositionLeft=321");
    return text;
}();

const QString WriteError = QStringLiteral("Unable to write to QUORVEL.INI.");

std::set<std::string> NamesIn(const std::string& directory)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

// Fills the file system under `directory` to the last byte.
void FillUp(const std::string& directory)
{
    const int fd = ::open((directory + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::string block(512, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    const int error = errno;
    ::close(fd);
    ASSERT_EQ(error, ENOSPC);
    const int probe = ::open((directory + "/probe").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(probe, 0);
    EXPECT_LT(::write(probe, "x", 1), 1) << "the file system still takes data";
    ::close(probe);
    ::unlink((directory + "/probe").c_str());
}

// One way of making the settings file unwritable, set up in the test's home
// with the old file in place. Gives what the file's place holds before the
// occasions, or nothing and why not when the fault cannot be made here.
struct Fault {
    const char* name;
    std::function<std::unique_ptr<ScratchMount>(std::string& whyNot)> make;
};

// Printed by its name, so that the test's name stays the same from build to
// build (GoogleTest would print the bytes of the object, addresses included).
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

const Fault Faults[] = {
    {"FullDisk",
     [](std::string& whyNot) {
         auto mount = ScratchMount::Tmpfs(TestHome::ConfigDir(), 64 * 1024, whyNot);
         if (mount) {
             TestHome::WriteSettings(OldFile);
             FillUp(TestHome::ConfigDir());
         }
         return mount;
     }},
    {"ReadOnlyDirectory",
     [](std::string& whyNot) {
         TestHome::WriteSettings(OldFile);
         return ScratchMount::ReadOnly(TestHome::ConfigDir(), whyNot);
     }},
    {"FileIsADirectory",
     [](std::string&) {
         fs::create_directories(TestHome::SettingsPath() + "/inside");
         return std::unique_ptr<ScratchMount>();
     }},
    {"ReadOnlyFile",
     [](std::string&) {
         TestHome::WriteSettings(OldFile);
         fs::permissions(TestHome::SettingsPath(),
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         return std::unique_ptr<ScratchMount>();
     }},
};

// What lies at the settings file's place: its mode and bytes, or a
// directory's listing.
std::string Snapshot()
{
    const std::string path = TestHome::SettingsPath();
    if (!fs::is_directory(path))
        return std::to_string(static_cast<unsigned>(fs::status(path).permissions())) + " " + ReadBytes(path);
    std::string listing = "<directory>";
    for (const std::string& name : NamesIn(path))
        listing += " " + name;
    return listing;
}

class FaultTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(TestHome::ConfigDir());
        app()->SetTitle(QStringLiteral("Quorvel"));
        app()->SetErrorReport([this](const QString&, const QString& text) { reports.push_back(text); });
    }
    void TearDown() override
    {
        dialog.reset();
        MultPageDlg = nullptr;
        toolbar.reset();
        Form1 = nullptr;
        app()->SetErrorReport({});
        HintManager::Instance()->SetShowHint(true);
    }

    // The toolbar and the dialog, made as the program makes them (the
    // toolbar is not the application's main form here, so that its close
    // hides it instead of ending the test's event loop).
    void CreateWindows()
    {
        toolbar = std::make_unique<TForm1>();
        Form1 = toolbar.get();
        toolbar->Create();
        dialog = std::make_unique<TMultPageDlg>();
        MultPageDlg = dialog.get();
        dialog->Create();
        toolbar->Show();
        toolbar->move(321, -7);
    }

    // The configure command, with a new mail path typed and OK pressed. A
    // dialog that stays open after OK (its save failed) is cancelled; whether
    // it stayed is kept in okFailed.
    void ConfigureAndConfirm()
    {
        QTimer::singleShot(0, [this] {
            dialog->EditOf(LaunchTargets()[2])->setText(QStringLiteral("/usr/bin/mutt"));
            dialog->OKBtn->click();
            okFailed = dialog->Result() == mrNone;
            if (okFailed)
                dialog->CancelBtn->click();
        });
        toolbar->ConfigureM->trigger();
    }

    std::unique_ptr<TForm1> toolbar;
    std::unique_ptr<TMultPageDlg> dialog;
    std::vector<QString> reports;
    bool okFailed = false;
};

class UnwritableTest : public FaultTest, public testing::WithParamInterface<Fault> {};

TEST_P(UnwritableTest, EachOccasionReportsOnceAndLeavesTheOldFile)
{
    std::string whyNot;
    const auto mount = GetParam().make(whyNot);
    if (!whyNot.empty())
        GTEST_SKIP() << whyNot;
    ASSERT_FALSE(HasFatalFailure());
    const std::string before = Snapshot();
    const std::set<std::string> namesBefore = NamesIn(TestHome::ConfigDir());
    CreateWindows();
    const std::string mailPath = toolbar->Settings.MailPath;

    // The failed OK keeps the dialog open and changes nothing: neither the
    // file nor the toolbar.
    ConfigureAndConfirm();
    EXPECT_TRUE(okFailed);
    EXPECT_EQ(dialog->Result(), mrCancel);
    EXPECT_EQ(toolbar->Settings.MailPath, mailPath);
    EXPECT_EQ(reports, std::vector<QString>{WriteError});
    EXPECT_EQ(Snapshot(), before);

    reports.clear();
    toolbar->Close();
    EXPECT_EQ(reports, std::vector<QString>{WriteError});
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(NamesIn(TestHome::ConfigDir()), namesBefore);
}

INSTANTIATE_TEST_SUITE_P(Faults, UnwritableTest, testing::ValuesIn(Faults),
                         [](const testing::TestParamInfo<Fault>& info) { return info.param.name; });

// A link, relative as users make them, to a file in another directory.
TEST_F(FaultTest, ASymbolicLinkIsWrittenThroughAndStays)
{
    const std::string elsewhere = TestHome::Root() + "/dotfiles";
    fs::create_directories(elsewhere);
    {
        const int fd = ::open((elsewhere + "/quorvel.ini").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0640);
        ASSERT_EQ(::write(fd, OldFile.data(), OldFile.size()), static_cast<ssize_t>(OldFile.size()));
        ::close(fd);
    }
    fs::create_symlink("../../dotfiles/quorvel.ini", TestHome::SettingsPath());
    CreateWindows();

    ConfigureAndConfirm();
    EXPECT_FALSE(okFailed);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(ReadBytes(elsewhere + "/quorvel.ini"), AfterOk);

    toolbar->Close();
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_EQ(ReadBytes(elsewhere + "/quorvel.ini"), AfterOkAndClose);

    EXPECT_EQ(fs::read_symlink(TestHome::SettingsPath()), "../../dotfiles/quorvel.ini");
    EXPECT_EQ(fs::status(elsewhere + "/quorvel.ini").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(NamesIn(TestHome::ConfigDir()), std::set<std::string>{"QUORVEL.INI"});
    EXPECT_EQ(NamesIn(elsewhere), std::set<std::string>{"quorvel.ini"});
}

}  // namespace
