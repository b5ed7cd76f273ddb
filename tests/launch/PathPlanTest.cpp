// What a button's path names, and what a click on it does: the kinds of target
// told apart, the default application for an untouched default path, and
// what the desktop is told of each.

#include "launch/PathPlan.h"

#include "EntryFiles.h"
#include "ScopedVariable.h"
#include "TestHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using EntryFiles::SystemApplications;
using EntryFiles::UserApplications;
using Strings = std::vector<std::string>;

// The subject Plan uses by default: its untouched default path is "c:\www\netscape.exe" and its
// default application is looked up under the http scheme.
const LaunchSubject Browser{"WWW Browser", "c:\\www\\netscape.exe", "http", "web browser"};

class PathPlanTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Stubs for every program a plan may name: xdg-open serves links and URLs, and
        // xdg-terminal-exec serves entries with Terminal=true.
        for (const char* program : {"mailer", "xdg-open", "browser", "xdg-terminal-exec"})
            EntryFiles::InstallProgram(bin + "/" + program);
    }

    // Passes an empty third argument and the fixture's environment; every expected plan carries
    // that environment back unchanged.
    Outcome<LaunchAction> Plan(const std::string& path, const LaunchSubject& subject = Browser) const
    {
        return PlanPath(subject, path, {}, environment);
    }

    const std::string root = TestHome::Root();
    const std::string home = root + "/home";
    const std::string bin = root + "/bin";
    // PATH holds only `bin`, so each expected program file is one of the stubs installed in SetUp.
    const std::vector<std::string> environment = {"PATH=" + bin};
};

TEST_F(PathPlanTest, EachKindOfPathStartsWhatItNames)
{
    // The same ID lies in a system folder and in the user's folder; the user's copy must be the
    // one planned, with mailer and not browser.
    EntryFiles::WriteEntry(SystemApplications(0) + "/org.example.Mail.desktop", "Type=Application\nName=Sys Mail\nExec=browser\n");
    EntryFiles::WriteEntry(UserApplications() + "/org.example.Mail.desktop",  // the user's own wins
                           "Type=Application\nName=Mail\nName[de]=Post\nExec=mailer --compose %U\n");
    // An entry in a subfolder is addressed by an ID whose folder separator becomes '-', here
    // "vendor-web.desktop".
    EntryFiles::WriteEntry(SystemApplications(1) + "/vendor/web.desktop", "Type=Application\nName=Web\nExec=browser %u\n");
    // An entry outside every applications folder is addressed by its full path; its Path key sets
    // the working directory to /tmp.
    const std::string elsewhere = EntryFiles::WriteEntry(root + "/entries/tool.desktop",
                                                         "Type=Application\nName=Tool\nExec=mailer\nPath=/tmp\n");
    EntryFiles::WriteEntry(UserApplications() + "/site.desktop", "Type=Link\nName=Site\nURL=https://www.example.org/\n");
    // Terminal=true runs through xdg-terminal-exec, which receives the resolved program path, and
    // argv[0] is the full path of xdg-terminal-exec, unlike the other cases.
    EntryFiles::WriteEntry(UserApplications() + "/term.desktop", "Type=Application\nName=Term\nExec=mailer\nTerminal=true\n");
    struct Case {
        std::string path;
        std::string file;
        Strings arguments;
        std::string directory;
    };
    // Field codes are dropped when no file is given (%U and %u vanish), an entry without Path
    // starts in the home folder, and URLs, including a bare "mailto:" and an unknown gopher
    // scheme, go to xdg-open.
    const Case cases[] = {
        {"org.example.Mail.desktop", bin + "/mailer", {"mailer", "--compose"}, home},
        {"vendor-web.desktop", bin + "/browser", {"browser"}, home},
        {elsewhere, bin + "/mailer", {"mailer"}, "/tmp"},
        {"site.desktop", bin + "/xdg-open", {"xdg-open", "https://www.example.org/"}, home},
        {"term.desktop", bin + "/xdg-terminal-exec", {bin + "/xdg-terminal-exec", bin + "/mailer"}, home},
        {"https://www.example.org/", bin + "/xdg-open", {"xdg-open", "https://www.example.org/"}, home},
        {"mailto:", bin + "/xdg-open", {"xdg-open", "mailto:"}, home},
        {"gopher://gopher.example.org/1", bin + "/xdg-open", {"xdg-open", "gopher://gopher.example.org/1"}, home},
        {"mailer", bin + "/mailer", {"mailer"}, home},
    };
    // Set after the entries are written and kept for the loop and the last check, so Name[de] is
    // the name chosen for the Mail entry.
    const ScopedVariable language("LC_ALL", "de_DE.UTF-8");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Outcome<LaunchAction> action = Plan(c.path);
        ASSERT_TRUE(action) << action.Reason();
        EXPECT_EQ(action->plan.file, c.file);
        EXPECT_EQ(action->plan.arguments, c.arguments);
        EXPECT_EQ(action->plan.directory, c.directory);
        EXPECT_EQ(action->plan.environment, environment);
        // Only a substituted default application leaves a note; none of these does.
        EXPECT_TRUE(action->note.empty());
    }
    EXPECT_EQ(Plan("org.example.Mail.desktop")->name, "Post");
}

TEST_F(PathPlanTest, WhatCannotStartSaysWhy)
{
    // The user's Hidden=true entry hides the system entry with the same ID as well, so nothing is
    // installed under that ID.
    EntryFiles::WriteEntry(UserApplications() + "/gone.desktop", "Type=Application\nName=Gone\nExec=mailer\nHidden=true\n");
    EntryFiles::WriteEntry(SystemApplications(0) + "/gone.desktop", "Type=Application\nName=Sys\nExec=mailer\n");
    EntryFiles::WriteEntry(UserApplications() + "/quotes.desktop", "Type=Application\nName=Q\nExec=mailer \"open\n");
    EntryFiles::WriteEntry(UserApplications() + "/code.desktop", "Type=Application\nName=C\nExec=mailer %z\n");
    EntryFiles::WriteEntry(UserApplications() + "/lost.desktop", "Type=Application\nName=L\nExec=nosuchprogram\n");
    // A TryExec program that cannot be found counts as the application not being installed, even
    // though Exec would resolve.
    EntryFiles::WriteEntry(UserApplications() + "/try.desktop", "Type=Application\nName=T\nExec=mailer\nTryExec=nosuch\n");
    EntryFiles::WriteEntry(UserApplications() + "/what.desktop", "Type=Service\nName=W\nExec=mailer\n");
    // Written without the "[Desktop Entry]" group header.
    EntryFiles::Write(UserApplications() + "/nogroup.desktop", "[Desktop Action x]\nExec=mailer\n");
    // "c:netscape" fails as a missing file rather than going to xdg-open, because a single letter
    // before ':' is read as a drive and not as a URL scheme.
    const std::pair<std::string, std::string> cases[] = {
        {"gone.desktop", "the application is not installed"},  // the user's Hidden=true deletes it
        {"try.desktop", "the application is not installed"},
        {"quotes.desktop", "the command line has an unbalanced quote"},
        {"lost.desktop", "the program nosuchprogram is not installed"},
        {"what.desktop", "the menu entry has the unknown type Service"},
        {"nosuch.desktop", "no application has the ID nosuch.desktop"},
        {"c:\\www\\netscape.exe", "no such file"},  // the default, but nothing answers for http
        {"c:netscape", "no such file"},              // one letter before ":" is a drive
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        const Outcome<LaunchAction> action = Plan(path);
        ASSERT_FALSE(action);
        EXPECT_EQ(action.Reason(), reason);
    }
    // Only checked for containing the bad field code and the missing group name, so the rest of
    // their wording is not fixed here.
    EXPECT_NE(Plan("code.desktop").Reason().find("%z"), std::string::npos) << Plan("code.desktop").Reason();
    EXPECT_NE(Plan("nogroup.desktop").Reason().find("[Desktop Entry]"), std::string::npos)
        << Plan("nogroup.desktop").Reason();
}

// The untouched default path, which names nothing here, starts the desktop's
// default application for the subject, saying so; any other path does not.
TEST_F(PathPlanTest, AnUntouchedDefaultPathStartsTheDesktopsDefaultApplication)
{
    EntryFiles::WriteEntry(UserApplications() + "/org.example.Web.desktop",
                           "Type=Application\nName=Example Web\nExec=browser %u\nStartupNotify=true\n");
    // The handler value ends with ';', the list form, and must still be read as the single ID.
    EntryFiles::Write(TestHome::Root() + "/config/mimeapps.list",
                      "[Default Applications]\nx-scheme-handler/http=org.example.Web.desktop;\n");

    // The subject's untouched default path names nothing here, so the http default is planned: %u
    // is dropped, and the note names the path, the subject's description and the entry's Name.
    const Outcome<LaunchAction> action = Plan("c:\\www\\netscape.exe");
    ASSERT_TRUE(action) << action.Reason();
    EXPECT_EQ(action->plan.file, bin + "/browser");
    EXPECT_EQ(action->plan.arguments, Strings{"browser"});
    EXPECT_EQ(action->note, "c:\\www\\netscape.exe is not on this system: started the default web browser, Example Web.");

    // Any other path, even one in the same folder, gets no substitute.
    EXPECT_EQ(Plan("c:\\www\\other.exe").Reason(), "no such file");
    const LaunchSubject winsock{"Winsock", "c:\\www\\tcpman.exe", "", "network program"};
    // A subject with an empty scheme has no default to look up, so its untouched default path
    // fails like any missing file.
    EXPECT_EQ(Plan("c:\\www\\tcpman.exe", winsock).Reason(), "no such file");
}

// What the desktop is told: a program and a URL are announced under their
// file name; an entry only when it supports it, with its window's class.
TEST_F(PathPlanTest, StartupNotificationAsTheTargetAsks)
{
    // An entry is announced when StartupNotify=true, or when StartupWMClass is given without
    // StartupNotify=false; wmClass is passed on whatever announce is.
    const struct {
        const char* keys;
        bool announce;
        const char* wmClass;
    } entries[] = {
        {"StartupNotify=true\n", true, ""},
        {"StartupNotify=false\nStartupWMClass=Mailer\n", false, "Mailer"},
        {"StartupWMClass=Mailer\n", true, "Mailer"},
        {"", false, ""},
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.keys);
        EntryFiles::WriteEntry(UserApplications() + "/m.desktop",
                               std::string("Type=Application\nName=Mailer App\nExec=mailer\n") + entry.keys);
        const Outcome<LaunchAction> action = Plan("m.desktop");
        ASSERT_TRUE(action) << action.Reason();
        EXPECT_EQ(action->announce, entry.announce);
        EXPECT_EQ(action->wmClass, entry.wmClass);
        EXPECT_EQ(action->name, "Mailer App");
        // `bin` holds the program as the Exec line writes it, not the resolved path.
        EXPECT_EQ(action->bin, "mailer");
    }
    // A plain program path is always announced, named by its file name, with the description
    // "Starting " followed by the path.
    const Outcome<LaunchAction> program = Plan(bin + "/mailer");
    ASSERT_TRUE(program);
    EXPECT_TRUE(program->announce);
    EXPECT_EQ(program->name, "mailer");
    EXPECT_EQ(program->description, "Starting " + bin + "/mailer");
}

TEST_F(PathPlanTest, ADBusActivatableEntryIsAskedOverTheBusWithItsExecLineBehind)
{
    EntryFiles::WriteEntry(UserApplications() + "/org.example.Mail.desktop",
                           "Type=Application\nName=Mail\nExec=mailer\nDBusActivatable=true\n");
    EntryFiles::WriteEntry(UserApplications() + "/org.example.Quiet.desktop",
                           "Type=Application\nName=Quiet\nDBusActivatable=true\n");
    const Outcome<LaunchAction> mail = Plan("org.example.Mail.desktop");
    ASSERT_TRUE(mail) << mail.Reason();
    // The bus name is the ID without ".desktop", and the object path swaps each '.' for '/' behind
    // a leading '/': org.example.Mail gives /org/example/Mail.
    EXPECT_EQ(mail->busName, "org.example.Mail");
    EXPECT_EQ(mail->objectPath, "/org/example/Mail");
    EXPECT_EQ(mail->plan.file, bin + "/mailer");
    const Outcome<LaunchAction> quiet = Plan("org.example.Quiet.desktop");
    ASSERT_TRUE(quiet) << quiet.Reason();
    EXPECT_EQ(quiet->busName, "org.example.Quiet");
    // With no Exec line there is no fallback plan, only the bus call.
    EXPECT_TRUE(quiet->plan.file.empty());
}

}  // namespace
