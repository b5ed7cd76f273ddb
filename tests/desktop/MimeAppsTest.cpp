#include "desktop/MimeApps.h"

#include "EntryFiles.h"
#include "ScopedVariable.h"
#include "TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using EntryFiles::SystemApplications;
using EntryFiles::UserApplications;
using Strings = std::vector<std::string>;

constexpr std::string_view Http = "x-scheme-handler/http";

std::string ConfigHome() { return TestHome::Root() + "/config"; }

// Applications in the two system folders; browser-c in the second.
class MimeAppsTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string http = "MimeType=x-scheme-handler/http;\n";
        Install(SystemApplications(0), "browser-a.desktop", http);
        Install(SystemApplications(0), "browser-b.desktop", "MimeType=text/html;X-Scheme-Handler/HTTP\n");
        Install(SystemApplications(0), "mailer.desktop", "MimeType=x-scheme-handler/mailto;\n");
        Install(SystemApplications(0), "telnet-handler.desktop", "NoDisplay=true\n");
        Install(SystemApplications(0), "gone.desktop", http + "Hidden=true\n");
        Install(SystemApplications(0), "notry.desktop", http + "TryExec=missing\n");
        Install(SystemApplications(1), "browser-c.desktop", http);
    }

    static void Install(const std::string& folder, const std::string& id, const std::string& keys)
    {
        EntryFiles::WriteEntry(folder + "/" + id, "Type=Application\nName=" + id + "\nExec=app\n" + keys);
    }

    const std::string searchPath = TestHome::Root() + "/bin";
};

TEST_F(MimeAppsTest, TheDefaultAndTheOrderFollowTheListsInTheirPrecedence)
{
    const std::string config = ConfigHome();
    const std::string system = TestHome::ConfigDirs();
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::optional<std::string> desktop;
        std::optional<std::string> expectedDefault;
        Strings expectedList;
    };
    const Strings byFolder = {"browser-a.desktop", "browser-b.desktop", "browser-c.desktop"};
    const Case cases[] = {
        {"no lists: the claims, by folder then ID", {}, std::nullopt, "browser-a.desktop", byFolder},
        {"the user's default",
         {{config + "/mimeapps.list", "[Default Applications]\nx-scheme-handler/http=browser-c.desktop\n"}},
         std::nullopt, "browser-c.desktop", {"browser-c.desktop", "browser-a.desktop", "browser-b.desktop"}},
        {"the first installed of the listed defaults",
         {{config + "/mimeapps.list",
           "[Default Applications]\nx-scheme-handler/http=gone.desktop;notry.desktop;absent.desktop;browser-b.desktop;\n"}},
         std::nullopt, "browser-b.desktop", {"browser-b.desktop", "browser-a.desktop", "browser-c.desktop"}},
        {"the user's list before the system's",
         {{config + "/mimeapps.list", "[Default Applications]\nx-scheme-handler/http=browser-b.desktop\n"},
          {system + "/mimeapps.list", "[Default Applications]\nx-scheme-handler/http=browser-c.desktop\n"}},
         std::nullopt, "browser-b.desktop", {"browser-b.desktop", "browser-a.desktop", "browser-c.desktop"}},
        {"the desktop's own list first",
         {{config + "/gnome-mimeapps.list", "[Default Applications]\nx-scheme-handler/http=browser-c.desktop\n"},
          {config + "/mimeapps.list", "[Default Applications]\nx-scheme-handler/http=browser-b.desktop\n"}},
         "ubuntu:GNOME", "browser-c.desktop", {"browser-c.desktop", "browser-a.desktop", "browser-b.desktop"}},
        {"another desktop's list is not read",
         {{config + "/kde-mimeapps.list", "[Default Applications]\nx-scheme-handler/http=browser-c.desktop\n"},
          {config + "/mimeapps.list", "[Default Applications]\nx-scheme-handler/http=browser-b.desktop\n"}},
         "ubuntu:GNOME", "browser-b.desktop", {"browser-b.desktop", "browser-a.desktop", "browser-c.desktop"}},
        {"the user's plain list before the system's desktop list",
         {{system + "/gnome-mimeapps.list", "[Default Applications]\nx-scheme-handler/http=browser-c.desktop\n"},
          {config + "/mimeapps.list", "[Default Applications]\nx-scheme-handler/http=browser-b.desktop\n"}},
         "GNOME", "browser-b.desktop", {"browser-b.desktop", "browser-a.desktop", "browser-c.desktop"}},
        {"a deprecated list in an applications folder",
         {{SystemApplications(1) + "/mimeapps.list", "[Default Applications]\nx-scheme-handler/http=browser-b.desktop\n"}},
         std::nullopt, "browser-b.desktop", {"browser-b.desktop", "browser-a.desktop", "browser-c.desktop"}},
        {"a removed association",
         {{config + "/mimeapps.list", "[Removed Associations]\nx-scheme-handler/http=browser-a.desktop;\n"}},
         std::nullopt, "browser-b.desktop", {"browser-b.desktop", "browser-c.desktop"}},
        {"an added association comes first",
         {{config + "/mimeapps.list", "[Added Associations]\nx-scheme-handler/http=mailer.desktop;\n"}},
         std::nullopt, "mailer.desktop", {"mailer.desktop", "browser-a.desktop", "browser-b.desktop", "browser-c.desktop"}},
        {"a folder's addition counts for its own folder and later ones only",
         {{SystemApplications(1) + "/mimeapps.list", "[Added Associations]\nx-scheme-handler/http=mailer.desktop;\n"},
          {SystemApplications(0) + "/mimeapps.list", "[Added Associations]\nx-scheme-handler/http=browser-c.desktop;\n"}},
         std::nullopt, "browser-c.desktop", {"browser-c.desktop", "browser-a.desktop", "browser-b.desktop"}},
        {"a removal below does not undo an addition above",
         {{config + "/mimeapps.list", "[Added Associations]\nx-scheme-handler/http=mailer.desktop;\n"},
          {system + "/mimeapps.list", "[Removed Associations]\nx-scheme-handler/http=mailer.desktop;browser-c.desktop\n"}},
         std::nullopt, "mailer.desktop", {"mailer.desktop", "browser-a.desktop", "browser-b.desktop"}},
        {"a desktop's list gives defaults only",
         {{config + "/gnome-mimeapps.list", "[Removed Associations]\nx-scheme-handler/http=browser-a.desktop;\n"
                                            "[Added Associations]\nx-scheme-handler/http=mailer.desktop;\n"}},
         "GNOME", "browser-a.desktop", byFolder},
        {"a removed default is still the default",
         {{config + "/mimeapps.list", "[Default Applications]\nx-scheme-handler/http=browser-c.desktop\n"
                                      "[Removed Associations]\nx-scheme-handler/http=browser-c.desktop\n"}},
         std::nullopt, "browser-c.desktop", {"browser-c.desktop", "browser-a.desktop", "browser-b.desktop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [file, text] : c.files)
            EntryFiles::Write(file, text);
        const ScopedVariable desktop("XDG_CURRENT_DESKTOP", c.desktop);
        EXPECT_EQ(DefaultApplicationFor(Http, searchPath), c.expectedDefault);
        EXPECT_EQ(ApplicationsFor(Http, searchPath), c.expectedList);
        for (const auto& [file, text] : c.files)
            std::remove(file.c_str());
    }
}

TEST_F(MimeAppsTest, ADefaultNeedNotClaimTheType)
{
    // A telnet handler that is NoDisplay and lists no MimeType at all.
    EntryFiles::Write(ConfigHome() + "/mimeapps.list",
                      "[Default Applications]\nx-scheme-handler/telnet=telnet-handler.desktop\n");
    EXPECT_EQ(DefaultApplicationFor("x-scheme-handler/telnet", searchPath), "telnet-handler.desktop");
    EXPECT_EQ(DefaultApplicationFor("X-Scheme-Handler/Telnet", searchPath), "telnet-handler.desktop");
    EXPECT_EQ(DefaultApplicationFor("x-scheme-handler/gopher", searchPath), std::nullopt);
    EXPECT_EQ(ApplicationsFor("x-scheme-handler/gopher", searchPath), Strings{});
}

TEST_F(MimeAppsTest, AListThatIsNoRegularFileIsPassedOverWithoutWaiting)
{
    std::filesystem::create_directories(ConfigHome());
    ASSERT_EQ(mkfifo((ConfigHome() + "/mimeapps.list").c_str(), 0600), 0);  // nobody will ever write it
    EntryFiles::Write(TestHome::ConfigDirs() + "/mimeapps.list",
                      "[Default Applications]\nx-scheme-handler/http=browser-b.desktop\n");
    alarm(60);  // a read that blocked would end the test program here
    EXPECT_EQ(DefaultApplicationFor(Http, searchPath), "browser-b.desktop");
    alarm(0);
}

TEST_F(MimeAppsTest, AUsersEntryHidesAndOverridesTheSystems)
{
    // The user's copy of browser-a no longer claims the type; browser-c is deleted.
    EntryFiles::WriteEntry(UserApplications() + "/browser-a.desktop", "Type=Application\nName=A\nExec=a\n");
    EntryFiles::WriteEntry(UserApplications() + "/browser-c.desktop", "Hidden=true\n");
    EXPECT_EQ(ApplicationsFor(Http, searchPath), Strings{"browser-b.desktop"});
}

}  // namespace
