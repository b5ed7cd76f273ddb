/*
 * Tests PlanEntryLaunch and PlanEntryLaunchOfId, which read a menu entry and decide how to start
 * it without starting anything. The fixture writes entries into the user's applications folder and
 * installs programs in a private bin folder named by the PATH in the environment it passes. A plan
 * is either a program with its file, arguments and working folder, possibly wrapped in a terminal
 * or backed by a bus name, or a link with its URL. Failures are checked by their exact reason
 * strings.
 */
#include "desktop/EntryLaunch.h"

#include "EntryFiles.h"
#include "ScopedVariable.h"
#include "TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using EntryFiles::UserApplications;
using Strings = std::vector<std::string>;

// Entries in the user's applications folder, programs in a private PATH.
class EntryLaunchTest : public testing::Test {
protected:
    // The program in a folder with a space tests that quoted Exec paths keep the space.
    void SetUp() override
    {
        EntryFiles::InstallProgram(bin + "/qprog");
        EntryFiles::InstallProgram(root + "/my apps/run");
    }

    // Returns the path of the written file, so a plan can be made from it directly.
    std::string Entry(const std::string& id, const std::string& keys) const
    {
        return EntryFiles::WriteEntry(UserApplications() + "/" + id, keys);
    }

    Outcome<EntryLaunch> Plan(const std::string& keys) const
    {
        return PlanEntryLaunch(Entry("app.desktop", keys), environment);
    }

    const std::string root = TestHome::Root();
    const std::string home = root + "/home";
    const std::string bin = root + "/bin";
    // The planner sees only this list, not the test process's own environment; the expected
    // working folder is root plus /home, not this HOME value.
    const std::vector<std::string> environment = {"PATH=" + bin, "HOME=/not/used/for/the/folder"};
};

// A bare program name is looked up in PATH for file, while arguments[0] keeps it as written; %c
// gives Name, %i gives --icon and the icon or nothing without Icon, %k gives the entry's path, and
// a relative or empty Path is taken from the home folder.
TEST_F(EntryLaunchTest, AnApplicationRunsItsExpandedCommandLine)
{
    const std::string location = UserApplications() + "/app.desktop";
    struct Case {
        std::string keys;
        std::string file;
        Strings arguments;
        std::string directory;
    };
    const Case cases[] = {
        {"Exec=qprog --new %U\n", bin + "/qprog", {"qprog", "--new"}, home},
        {"Exec=" + bin + "/qprog\n", bin + "/qprog", {bin + "/qprog"}, home},
        {"Exec=\"" + root + "/my apps/run\" \"a b\"\n", root + "/my apps/run", {root + "/my apps/run", "a b"}, home},
        {"Exec=qprog %c %i %k\nIcon=mail\n", bin + "/qprog", {"qprog", "App Name", "--icon", "mail", location}, home},
        {"Exec=qprog %i\n", bin + "/qprog", {"qprog"}, home},
        {"Exec=qprog\nPath=/work dir\n", bin + "/qprog", {"qprog"}, "/work dir"},
        {"Exec=qprog\nPath=sub\n", bin + "/qprog", {"qprog"}, home + "/sub"},
        {"Exec=qprog\nPath=\n", bin + "/qprog", {"qprog"}, home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const Outcome<EntryLaunch> launch = Plan("Type=Application\nName=App Name\n" + c.keys);
        ASSERT_TRUE(launch) << launch.Reason();
        EXPECT_EQ(launch->kind, EntryLaunch::Kind::Program);
        EXPECT_EQ(launch->id, "app.desktop");
        EXPECT_EQ(launch->file, c.file);
        EXPECT_EQ(launch->arguments, c.arguments);
        EXPECT_EQ(launch->directory, c.directory);
        EXPECT_FALSE(launch->inTerminal);
        EXPECT_EQ(launch->busName, "");
    }
}

// Both terminals are installed but the second one is expected, so the choice follows the planner's
// own order, not install order.
TEST_F(EntryLaunchTest, ATerminalApplicationRunsInTheFirstTerminalFound)
{
    const std::string app = "Type=Application\nName=Telnet\nTerminal=true\nExec=qprog \"a b\" %u\n";
    {
        const Outcome<EntryLaunch> launch = Plan(app);
        EXPECT_FALSE(launch);
        EXPECT_EQ(launch.Reason(), "no terminal is installed");
    }
    EntryFiles::InstallProgram(bin + "/xterm");
    EntryFiles::InstallProgram(bin + "/gnome-terminal");
    const Outcome<EntryLaunch> launch = Plan(app);
    ASSERT_TRUE(launch) << launch.Reason();
    EXPECT_TRUE(launch->inTerminal);
    EXPECT_EQ(launch->file, bin + "/gnome-terminal");
    // Inside a terminal the program goes by its resolved absolute path after "--", and %u still
    // vanishes.
    EXPECT_EQ(launch->arguments, (Strings{bin + "/gnome-terminal", "--", bin + "/qprog", "a b"}));
}

// A StartupWMClass turns notification on unless StartupNotify=false says otherwise; the class is
// passed on in every case.
TEST_F(EntryLaunchTest, StartupNotificationIsSentOnlyWhenSomeoneEndsIt)
{
    struct Case {
        std::string keys;
        bool notify;
        std::string wmClass;
    };
    const Case cases[] = {
        {"", false, ""},
        {"StartupWMClass=Mail\n", true, "Mail"},
        {"StartupNotify=true\n", true, ""},
        {"StartupNotify=true\nStartupWMClass=Mail\n", true, "Mail"},
        {"StartupNotify=false\nStartupWMClass=Mail\n", false, "Mail"},
        {"StartupNotify=false\n", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const Outcome<EntryLaunch> launch = Plan("Type=Application\nName=A\nExec=qprog\n" + c.keys);
        ASSERT_TRUE(launch) << launch.Reason();
        EXPECT_EQ(launch->startupNotify, c.notify);
        EXPECT_EQ(launch->wmClass, c.wmClass);
    }
}

// The ID without .desktop becomes the bus name when it is a well-known name, and Exec is then only
// a fallback: an Exec that cannot be parsed or whose program is missing leaves no fallback rather
// than failing the plan.
TEST_F(EntryLaunchTest, ADBusActivatableApplicationIsCalledByItsIdWithExecAsFallback)
{
    struct Case {
        std::string id, keys;
        std::string busName, objectPath;
        Strings fallback;
    };
    const Case cases[] = {
        {"org.example.Mail.desktop", "", "org.example.Mail", "/org/example/Mail", {}},
        {"org.example.App-One.desktop", "Exec=qprog --gapplication-service\n", "org.example.App-One",
         "/org/example/App_One", {"qprog", "--gapplication-service"}},
        {"org.example.Broken.desktop", "Exec=qprog \"open\n", "org.example.Broken", "/org/example/Broken", {}},
        {"org.example.Gone.desktop", "Exec=not-installed\n", "org.example.Gone", "/org/example/Gone", {}},
        {"plain-name.desktop", "Exec=qprog\n", "", "", {"qprog"}},        // no bus name: Exec only
        {"org/example/Nested.desktop", "Exec=qprog\n", "", "", {"qprog"}},  // the ID org-example-Nested has no dots
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Outcome<EntryLaunch> launch =
            PlanEntryLaunch(Entry(c.id, "Type=Application\nName=A\nDBusActivatable=true\n" + c.keys), environment);
        ASSERT_TRUE(launch) << launch.Reason();
        EXPECT_EQ(launch->busName, c.busName);
        EXPECT_EQ(launch->objectPath, c.objectPath);
        EXPECT_EQ(launch->arguments, c.fallback);
        // The file is empty exactly when there is no fallback command.
        EXPECT_EQ(launch->file.empty(), c.fallback.empty());
    }
    const Outcome<EntryLaunch> nameless =
        PlanEntryLaunch(Entry("no-bus.desktop", "Type=Application\nName=A\nDBusActivatable=true\n"), environment);
    EXPECT_EQ(nameless.Reason(), "the menu entry has no Exec line");
}

TEST_F(EntryLaunchTest, ALinkOpensItsUrl)
{
    // The URL is kept as written, space included.
    const Outcome<EntryLaunch> link = Plan("Type=Link\nName=Home page\nURL=https://example.org/a b\n");
    ASSERT_TRUE(link) << link.Reason();
    EXPECT_EQ(link->kind, EntryLaunch::Kind::Link);
    EXPECT_EQ(link->url, "https://example.org/a b");
    EXPECT_EQ(Plan("Type=Link\nName=Nowhere\n").Reason(), "the link has no URL");
}

TEST_F(EntryLaunchTest, WhatCannotBeStartedSaysWhy)
{
    EntryFiles::Write(bin + "/not-executable", "text\n");
    const std::string app = "Type=Application\nName=A\n";
    // The Type checks come before Hidden and TryExec, which come before the Exec checks; a zero
    // byte in any value, even of a link, fails the plan.
    const std::pair<std::string, std::string> cases[] = {
        {"Name=A\nExec=qprog\n", "the menu entry has no Type"},
        {"Type=Service\nExec=qprog\n", "the menu entry has the unknown type Service"},
        {"Type=Directory\nName=Folder\n", "a menu folder entry (Type=Directory) cannot be started"},
        {app + "Exec=qprog\nHidden=true\n", "the application is not installed"},
        {app + "Exec=qprog\nTryExec=missing\n", "the application is not installed"},
        {app, "the menu entry has no Exec line"},
        {app + "Exec=\n", "the menu entry has no Exec line"},
        {app + "Exec=qprog \"open\n", "the command line has an unbalanced quote"},
        {app + "Exec=qprog %x\n", "the command line has the unknown field code %x"},
        {app + "Exec=qprog 50%\n", "the command line has a lone % at the end of an argument"},
        {app + "Exec=%U\n", "the command line names no program"},
        {app + "Exec=\"\" x\n", "the command line names no program"},
        {app + "Exec=nothere --x\n", "the program nothere is not installed"},
        {app + "Exec=" + root + "/nothere\n", "the program " + root + "/nothere is not installed"},
        {app + "Exec=not-executable\n", "the program not-executable is not installed"},
        {app + "Exec=bin/qprog\n", "the program bin/qprog is not named by an absolute path"},
        {app + "Exec=qprog a" + std::string(1, '\0') + "b\n", "the menu entry holds a zero byte"},
        {app + "Exec=qprog\nPath=/tmp" + std::string(1, '\0') + "x\n", "the menu entry holds a zero byte"},
        {"Type=Link\nURL=https://a" + std::string(1, '\0') + "b\n", "the menu entry holds a zero byte"},
    };
    for (const auto& [keys, reason] : cases) {
        SCOPED_TRACE(keys);
        const Outcome<EntryLaunch> launch = Plan(keys);
        EXPECT_FALSE(launch);
        EXPECT_EQ(launch.Reason(), reason);
    }
    // The file is named without an ID, outside any applications folder, so the planner reads it by
    // path.
    EXPECT_EQ(PlanEntryLaunch(EntryFiles::Write(root + "/x.desktop", "Type=Application\n"), environment).Reason(),
              "the menu entry has no [Desktop Entry] group first");
    EXPECT_EQ(PlanEntryLaunch(root + "/missing.desktop", environment).Reason(), "the menu entry does not exist");
}

// Each call finds and reads the entry again, so a user copy, an edit or a Hidden override shows up
// at the next launch.
TEST_F(EntryLaunchTest, AnIdNamesTheEntryToLaunchAsItIsNow)
{
    EntryFiles::WriteEntry(EntryFiles::SystemApplications(0) + "/vendor/mail.desktop",
                           "Type=Application\nName=Mail\nExec=qprog --system\n");
    Outcome<EntryLaunch> launch = PlanEntryLaunchOfId("vendor-mail.desktop", environment);
    ASSERT_TRUE(launch) << launch.Reason();
    EXPECT_EQ(launch->id, "vendor-mail.desktop");
    EXPECT_EQ(launch->arguments, (Strings{"qprog", "--system"}));

    // A user's copy, then an edit of it: each launch reads what is there now.
    Entry("vendor-mail.desktop", "Type=Application\nName=Mail\nExec=qprog --user\n");
    launch = PlanEntryLaunchOfId("vendor-mail.desktop", environment);
    ASSERT_TRUE(launch) << launch.Reason();
    EXPECT_EQ(launch->arguments, (Strings{"qprog", "--user"}));
    Entry("vendor-mail.desktop", "Type=Application\nName=Mail\nExec=qprog --edited\n");
    launch = PlanEntryLaunchOfId("vendor-mail.desktop", environment);
    ASSERT_TRUE(launch) << launch.Reason();
    EXPECT_EQ(launch->arguments, (Strings{"qprog", "--edited"}));

    // The Hidden user copy hides the system file of the same ID rather than falling through to it.
    Entry("vendor-mail.desktop", "Hidden=true\n");
    EXPECT_EQ(PlanEntryLaunchOfId("vendor-mail.desktop", environment).Reason(), "the application is not installed");
    EXPECT_EQ(PlanEntryLaunchOfId("other.desktop", environment).Reason(), "no application has the ID other.desktop");
}

}  // namespace
