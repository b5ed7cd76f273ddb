// The launcher as the toolbar uses it: what reaches the spawn, the startup id
// a launch carries or not, and the words the user gets.

#include "launch/Launcher.h"

#include "EntryFiles.h"
#include "ScopedVariable.h"
#include "SpawnRecorder.h"
#include "TestHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using EntryFiles::UserApplications;

class LauncherTest : public testing::Test {
protected:
    // Members are built before SetUp runs, so PATH already points at `bin` when the stub mailer is
    // installed there, and the bare name "mailer" resolves through it.
    void SetUp() override { EntryFiles::InstallProgram(bin + "/mailer"); }

    // Starts `path` for the Mail button, with what it says on standard error.
    std::pair<Launcher::Result, std::string> Start(const std::string& path)
    {
        // Capture starts before the launch and ends after it, so everything the launcher writes to
        // standard error for this one call is returned with its result.
        testing::internal::CaptureStderr();
        Launcher::Result result = launcher.Start(mail, path);
        return {result, testing::internal::GetCapturedStderr()};
    }

    // Declared before `path`, because members are initialised in declaration order and `path`
    // reads `bin`.
    const std::string bin = TestHome::Root() + "/bin";
    const ScopedVariable path{"PATH", bin};
    // Left by whoever started the toolbar; no launch may pass it on.
    const ScopedVariable stale{"DESKTOP_STARTUP_ID", "launcher-of-quorvel_TIME1"};
    // The fields as these tests use them: the name in "Cannot start Mail", the untouched default
    // path, the URL scheme whose default handler stands in for it, and the words "mail program" in
    // the notice.
    const LaunchSubject mail{"Mail", "c:\\www\\weudora.exe", "mailto", "mail program"};
    Launcher launcher;
    SpawnRecorder spawned;
    // A reference into `spawned`, so clearing it in a test empties the recorder's own list; it is
    // declared after `spawned` so that list already exists.
    std::vector<LaunchPlan>& plans = spawned.plans;
};

TEST_F(LauncherTest, EachLaunchCarriesItsOwnStartupIdOrNoneWhenTheEntrySaysSo)
{
    EntryFiles::WriteEntry(UserApplications() + "/quiet.desktop",
                           "Type=Application\nName=Quiet\nExec=mailer\nStartupNotify=false\n");
    // Three forms of target: an absolute program path, a bare name found on PATH, and an entry
    // that turns startup notification off.
    for (const std::string& path : {bin + "/mailer", std::string("mailer"), std::string("quiet.desktop")}) {
        const auto [result, said] = Start(path);
        EXPECT_TRUE(result.started) << path;
        EXPECT_TRUE(result.notice.empty()) << path;
        EXPECT_TRUE(said.empty()) << said;
    }
    // Stops the test before plans[0] to plans[2] are read when fewer than three launches were
    // recorded.
    ASSERT_EQ(plans.size(), 3u);
    const std::string ids[] = {SpawnRecorder::StartupIdOf(plans[0]), SpawnRecorder::StartupIdOf(plans[1]),
                               SpawnRecorder::StartupIdOf(plans[2])};
    EXPECT_TRUE(ids[0].starts_with("quorvel-")) << ids[0];
    EXPECT_TRUE(ids[1].starts_with("quorvel-")) << ids[1];
    // Two launches of the same program still get different ids, so neither can be the inherited
    // one.
    EXPECT_NE(ids[0], ids[1]);
    // The entry with StartupNotify=false gets no id at all, not the stale one from the
    // environment.
    EXPECT_EQ(ids[2], "");
}

TEST_F(LauncherTest, TheUserIsToldWhyNothingStartedOrWhatStartedInstead)
{
    EntryFiles::WriteEntry(UserApplications() + "/org.example.Mail.desktop", "Type=Application\nName=Post\nExec=mailer\n");
    // Names the entry written above as the mailto handler, so the untouched default path of `mail`
    // resolves to it and its Name, Post, appears in the notice.
    EntryFiles::Write(TestHome::Root() + "/config/mimeapps.list",
                      "[Default Applications]\nx-scheme-handler/mailto=org.example.Mail.desktop\n");
    const struct {
        std::string path;
        bool started;
        std::string notice;
    } cases[] = {
        {"", false, "Cannot start Mail: no program set."},
        {"broken.desktop", false, "Cannot start broken.desktop: no application has the ID broken.desktop."},
        {"c:\\www\\weudora.exe", true,
         "c:\\www\\weudora.exe is not on this system: started the default mail program, Post."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case counts only its own spawns.
        plans.clear();
        const auto [result, said] = Start(c.path);
        EXPECT_EQ(result.started, c.started);
        EXPECT_EQ(result.notice, c.notice);
        // The notice is also printed to standard error, prefixed and ended with a newline, in the
        // case that started something as well as the ones that failed.
        EXPECT_EQ(said, "quorvel: " + c.notice + "\n");
        // A failed start must spawn nothing; a started one spawns exactly once.
        EXPECT_EQ(plans.size(), c.started ? 1u : 0u);
    }
}

// Without a session bus (or when the call fails), the Exec line runs: a click
// never silently starts nothing.
TEST_F(LauncherTest, WithoutASessionBusADBusActivatableEntryRunsItsExecLine)
{
    // Replaced for this test only, so the launch has no session bus to reach and has to fall back
    // to the entry's Exec line.
    const ScopedVariable noBus("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    EntryFiles::WriteEntry(UserApplications() + "/org.example.Mail.desktop",
                           "Type=Application\nName=Mail\nExec=mailer --activated\nDBusActivatable=true\n");
    const auto [result, said] = Start("org.example.Mail.desktop");
    EXPECT_TRUE(result.started);
    ASSERT_EQ(plans.size(), 1u);
    // The Exec line is split into the program and its argument, with no field codes left to
    // expand.
    EXPECT_EQ(plans[0].arguments, (std::vector<std::string>{"mailer", "--activated"}));
}

}  // namespace
