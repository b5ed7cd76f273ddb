/*
 * Checks how the default application and the ordered list of applications for a MIME type are
 * chosen from installed desktop entries and the mimeapps.list files around them. The fixture
 * installs entries in two system application folders. Each test then writes list files or user
 * entries in the test home and asks DefaultApplicationFor and ApplicationsFor, given a program
 * search path. Cases cover the precedence of user, system, desktop-specific and per-folder lists,
 * added and removed associations, case-insensitive type matching, and user entries that hide
 * system ones. One case covers a list file that is not a regular file.
 */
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
        // browser-b writes the type in mixed case and with no closing ";", yet it claims http in
        // every result below, so types compare without regard to case and the last item needs no
        // separator.
        Install(SystemApplications(0), "browser-b.desktop", "MimeType=text/html;X-Scheme-Handler/HTTP\n");
        Install(SystemApplications(0), "mailer.desktop", "MimeType=x-scheme-handler/mailto;\n");
        // This entry claims no type and is NoDisplay; it shows up only where a list names it as a
        // default.
        Install(SystemApplications(0), "telnet-handler.desktop", "NoDisplay=true\n");
        // Both claim http but never appear in a result: gone is Hidden, and notry's TryExec
        // program is not on the search path.
        Install(SystemApplications(0), "gone.desktop", http + "Hidden=true\n");
        Install(SystemApplications(0), "notry.desktop", http + "TryExec=missing\n");
        // Because browser-c sits in the second folder, it comes after a and b when no list orders
        // them: claimants are ordered by folder first, then by ID.
        Install(SystemApplications(1), "browser-c.desktop", http);
    }

    // Every entry gets the same Type, Name and Exec, so the entries differ only in the keys a case
    // passes.
    static void Install(const std::string& folder, const std::string& id, const std::string& keys)
    {
        EntryFiles::WriteEntry(folder + "/" + id, "Type=Application\nName=" + id + "\nExec=app\n" + keys);
    }

    const std::string searchPath = TestHome::Root() + "/bin";
};

// One group of a mimeapps.list, listing `ids` for the http scheme.
std::string Defaults(const std::string& ids) { return "[Default Applications]\nx-scheme-handler/http=" + ids + "\n"; }
// These build the same http line under the groups for added and removed associations; a case joins
// several of them into one file.
std::string Added(const std::string& ids) { return "[Added Associations]\nx-scheme-handler/http=" + ids + "\n"; }
std::string Removed(const std::string& ids) { return "[Removed Associations]\nx-scheme-handler/http=" + ids + "\n"; }

TEST_F(MimeAppsTest, TheDefaultAndTheOrderFollowTheListsInTheirPrecedence)
{
    const std::string config = ConfigHome() + "/";
    const std::string system = TestHome::ConfigDirs() + "/";
    const std::string data0 = SystemApplications(0) + "/";
    const std::string data1 = SystemApplications(1) + "/";
    const std::string a = "browser-a.desktop";
    const std::string b = "browser-b.desktop";
    const std::string c = "browser-c.desktop";
    const std::string mailer = "mailer.desktop";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // file, text
        std::optional<std::string> desktop;
        std::optional<std::string> expectedDefault;
        Strings expectedList;
    };
    // Each row writes its files, sets or clears XDG_CURRENT_DESKTOP, and expects both the default
    // and the full list, with the default moved to the front. With "ubuntu:GNOME" the lowercased
    // "gnome-mimeapps.list" is read before the plain list, so c beats b. In the folder row,
    // data1's addition of mailer is ignored because mailer lives in the earlier data0, while
    // data0's addition of c counts because c lives in data1.
    const Case cases[] = {
        {"no lists: the claims, by folder then ID", {}, std::nullopt, a, {a, b, c}},
        {"the user's default", {{config + "mimeapps.list", Defaults(c)}}, std::nullopt, c, {c, a, b}},
        {"the first installed of the listed defaults",
         {{config + "mimeapps.list", Defaults("gone.desktop;notry.desktop;absent.desktop;" + b + ";")}},
         std::nullopt, b, {b, a, c}},
        {"the user's list before the system's",
         {{config + "mimeapps.list", Defaults(b)}, {system + "mimeapps.list", Defaults(c)}}, std::nullopt, b,
         {b, a, c}},
        {"the desktop's own list first",
         {{config + "gnome-mimeapps.list", Defaults(c)}, {config + "mimeapps.list", Defaults(b)}}, "ubuntu:GNOME", c,
         {c, a, b}},
        {"another desktop's list is not read",
         {{config + "kde-mimeapps.list", Defaults(c)}, {config + "mimeapps.list", Defaults(b)}}, "ubuntu:GNOME", b,
         {b, a, c}},
        {"the user's plain list before the system's desktop list",
         {{system + "gnome-mimeapps.list", Defaults(c)}, {config + "mimeapps.list", Defaults(b)}}, "GNOME", b,
         {b, a, c}},
        {"a deprecated list in an applications folder", {{data1 + "mimeapps.list", Defaults(b)}}, std::nullopt, b,
         {b, a, c}},
        {"a removed association", {{config + "mimeapps.list", Removed(a + ";")}}, std::nullopt, b, {b, c}},
        {"an added association comes first", {{config + "mimeapps.list", Added(mailer + ";")}}, std::nullopt, mailer,
         {mailer, a, b, c}},
        {"a folder's addition counts for its own folder and later ones only",
         {{data1 + "mimeapps.list", Added(mailer)}, {data0 + "mimeapps.list", Added(c)}}, std::nullopt, c, {c, a, b}},
        {"a removal below does not undo an addition above",
         {{config + "mimeapps.list", Added(mailer)}, {system + "mimeapps.list", Removed(mailer + ";" + c)}},
         std::nullopt, mailer, {mailer, a, b}},
        {"a desktop's list gives defaults only", {{config + "gnome-mimeapps.list", Removed(a) + Added(mailer)}},
         "GNOME", a, {a, b, c}},
        {"a removed default is still the default", {{config + "mimeapps.list", Defaults(c) + Removed(c)}},
         std::nullopt, c, {c, a, b}},
    };
    // Files are removed after each row and the desktop variable is scoped to it, so no row sees
    // another's lists.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        for (const auto& [file, text] : test.files)
            EntryFiles::Write(file, text);
        const ScopedVariable desktop("XDG_CURRENT_DESKTOP", test.desktop);
        EXPECT_EQ(DefaultApplicationFor(Http, searchPath), test.expectedDefault);
        // The default must come out the same whether it is found from the search path or from an
        // already built InstalledApplications list.
        EXPECT_EQ(DefaultApplicationFor(Http, InstalledApplications(searchPath)), test.expectedDefault);
        EXPECT_EQ(ApplicationsFor(Http, searchPath), test.expectedList);
        for (const auto& [file, text] : test.files)
            std::filesystem::remove(file);
    }
}

TEST_F(MimeAppsTest, ADefaultNeedNotClaimTheType)
{
    // A telnet handler that is NoDisplay and lists no MimeType at all.
    EntryFiles::Write(ConfigHome() + "/mimeapps.list",
                      "[Default Applications]\nx-scheme-handler/telnet=telnet-handler.desktop\n");
    // An explicit default is returned even though the entry is NoDisplay and claims nothing. The
    // second call shows that the type is matched without regard to case. A type with neither a
    // default nor a claimant gives no default and an empty list.
    EXPECT_EQ(DefaultApplicationFor("x-scheme-handler/telnet", searchPath), "telnet-handler.desktop");
    EXPECT_EQ(DefaultApplicationFor("X-Scheme-Handler/Telnet", searchPath), "telnet-handler.desktop");
    EXPECT_EQ(DefaultApplicationFor("x-scheme-handler/gopher", searchPath), std::nullopt);
    EXPECT_EQ(ApplicationsFor("x-scheme-handler/gopher", searchPath), Strings{});
}

TEST_F(MimeAppsTest, AListThatIsNoRegularFileIsPassedOverWithoutWaiting)
{
    std::filesystem::create_directories(ConfigHome());
    // Opening a FIFO for reading blocks until a writer appears, so the reader has to check the
    // file type first and skip the list, falling through to the system one.
    ASSERT_EQ(mkfifo((ConfigHome() + "/mimeapps.list").c_str(), 0600), 0);  // nobody will ever write it
    EntryFiles::Write(TestHome::ConfigDirs() + "/mimeapps.list",
                      "[Default Applications]\nx-scheme-handler/http=browser-b.desktop\n");
    // SIGALRM's default action ends the process, so a hang fails within a minute instead of
    // stalling the whole run.
    alarm(60);  // a read that blocked would end the test program here
    EXPECT_EQ(DefaultApplicationFor(Http, searchPath), "browser-b.desktop");
    alarm(0);
}

TEST_F(MimeAppsTest, AUsersEntryHidesAndOverridesTheSystems)
{
    // The user's copy of browser-a no longer claims the type; browser-c is deleted.
    EntryFiles::WriteEntry(UserApplications() + "/browser-a.desktop", "Type=Application\nName=A\nExec=a\n");
    // A user entry with the same ID replaces the system one: browser-a now claims nothing, and a
    // bare Hidden=true file is enough to drop browser-c, leaving only b.
    EntryFiles::WriteEntry(UserApplications() + "/browser-c.desktop", "Hidden=true\n");
    EXPECT_EQ(ApplicationsFor(Http, searchPath), Strings{"browser-b.desktop"});
}

}  // namespace
