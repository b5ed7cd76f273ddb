/*
 * Tests how desktop-file IDs map to files under the applications folders named by the XDG data
 * variables. ApplicationFolders gives the folders in search order; the fixture fills the user's
 * folder and two system folders with overlapping, hidden, nested and non-entry files.
 * FindDesktopFile resolves one ID to the first folder that has it, DesktopFileIdOf goes from a
 * path back to its ID, and ListDesktopFiles gives every ID once. Folder index 0 is the user's
 * folder, SystemApplications(0) is index 1 and SystemApplications(1) is index 2.
 */
#include "desktop/DesktopFileId.h"

#include "EntryFiles.h"
#include "ScopedVariable.h"
#include "ScopedWorkingDirectory.h"
#include "TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;
using EntryFiles::SystemApplications;
using EntryFiles::UserApplications;

// The least set of keys that makes an installed application.
constexpr std::string_view App = "Type=Application\nName=App\nExec=app\n";

// XDG_DATA_HOME comes first, then each XDG_DATA_DIRS entry, each with /applications added; a
// relative XDG_DATA_HOME falls back to the default under the home folder, an empty XDG_DATA_DIRS
// falls back to the two default system folders, and empty or relative entries in it are dropped.
TEST(DesktopFileIdTest, TheApplicationsFoldersFollowTheXdgVariables)
{
    const std::string root = TestHome::Root();
    struct Case {
        std::optional<std::string> dataHome, dataDirs;
        Strings folders;
    };
    const Case cases[] = {
        {root + "/data", root + "/a:" + root + "/b",
         {root + "/data/applications", root + "/a/applications", root + "/b/applications"}},
        {std::nullopt, std::nullopt,
         {root + "/home/.local/share/applications", "/usr/local/share/applications", "/usr/share/applications"}},
        {"relative", "", {root + "/home/.local/share/applications", "/usr/local/share/applications",
                          "/usr/share/applications"}},
        {root + "/data", ":rel:" + root + "/b::", {root + "/data/applications", root + "/b/applications"}},
    };
    for (const Case& c : cases) {
        const ScopedVariable dataHome("XDG_DATA_HOME", c.dataHome);
        const ScopedVariable dataDirs("XDG_DATA_DIRS", c.dataDirs);
        EXPECT_EQ(ApplicationFolders(), c.folders);
    }
}

// Each ID is placed so that its case depends on folder order, nesting or file type.
class InstalledEntries : public testing::Test {
protected:
    void SetUp() override
    {
        EntryFiles::WriteEntry(UserApplications() + "/mail.desktop", App);
        EntryFiles::WriteEntry(SystemApplications(0) + "/mail.desktop", App);
        // A Hidden copy in the user's folder stands for a deleted application, so the system copy
        // under the same ID must not be used.
        EntryFiles::WriteEntry(UserApplications() + "/gone.desktop", "Hidden=true\n");
        EntryFiles::WriteEntry(SystemApplications(1) + "/gone.desktop", App);
        EntryFiles::WriteEntry(SystemApplications(1) + "/vendor/app.desktop", App);
        EntryFiles::WriteEntry(SystemApplications(0) + "/kde4/sub/deep.desktop", App);
        // both/flat.desktop and both-flat.desktop share one ID; the test expects the file with
        // fewer folders in its path to win.
        EntryFiles::WriteEntry(SystemApplications(0) + "/both/flat.desktop", App);
        EntryFiles::WriteEntry(SystemApplications(0) + "/both-flat.desktop", App);
        EntryFiles::WriteEntry(SystemApplications(1) + "/my-vendor/tool.desktop", App);
        // Not ending in .desktop, this file has no ID and must never appear.
        EntryFiles::Write(SystemApplications(1) + "/notes.txt", "not an entry\n");
        fs::create_directories(UserApplications());
        // A FIFO in the user's folder shadows the regular system file of the same ID; the lookup
        // only names the file and leaves reading it to the reader.
        mkfifo((UserApplications() + "/fifo.desktop").c_str(), 0600);
        EntryFiles::WriteEntry(SystemApplications(0) + "/fifo.desktop", App);
    }
};

// An ID maps to a relative path by turning '-' into '/' where such a folder exists, and the first
// folder in search order that holds a match wins.
TEST_F(InstalledEntries, AnIdFindsTheFirstFoldersFile)
{
    struct Case {
        std::string id;
        std::string path;  // empty: not found
        std::size_t folder;
        std::string reason;
    };
    const Case cases[] = {
        {"mail.desktop", UserApplications() + "/mail.desktop", 0, ""},  // the user's overrides the system's
        {"vendor-app.desktop", SystemApplications(1) + "/vendor/app.desktop", 2, ""},
        {"kde4-sub-deep.desktop", SystemApplications(0) + "/kde4/sub/deep.desktop", 1, ""},
        {"both-flat.desktop", SystemApplications(0) + "/both-flat.desktop", 1, ""},  // fewer folders win
        {"my-vendor-tool.desktop", SystemApplications(1) + "/my-vendor/tool.desktop", 2, ""},
        {"fifo.desktop", UserApplications() + "/fifo.desktop", 0, ""},  // the reader will say what it is
        {"gone.desktop", "", 0, "the application is not installed"},   // Hidden: deleted, no fall-through
        {"absent.desktop", "", 0, "no application has the ID absent.desktop"},
        {"vendor/app.desktop", "", 0, "vendor/app.desktop is not a desktop-file ID"},
        {"mail", "", 0, "mail is not a desktop-file ID"},
        {".desktop", "", 0, ".desktop is not a desktop-file ID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The reason is checked before success so a found file must also carry an empty reason.
        const Outcome<DesktopFile> found = FindDesktopFile(c.id);
        EXPECT_EQ(found.Reason(), c.reason);
        if (c.path.empty()) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(found->id, c.id);
        EXPECT_EQ(found->path, c.path);
        EXPECT_EQ(found->folder, c.folder);
    }
}

// Dot segments and doubled slashes are normalised before matching, and the file need not exist,
// since x.desktop is never written; a path beside an applications folder, such as
// applications-old, or a name that is only .desktop, gives no ID.
TEST_F(InstalledEntries, AFileUnderAnApplicationsFolderHasAnId)
{
    const std::string root = TestHome::Root();
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {UserApplications() + "/mail.desktop", "mail.desktop"},
        {SystemApplications(1) + "/vendor/app.desktop", "vendor-app.desktop"},
        {SystemApplications(0) + "/../../share/applications/x.desktop", "x.desktop"},
        {SystemApplications(0) + "//kde4/./sub/deep.desktop", "kde4-sub-deep.desktop"},
        {root + "/elsewhere/x.desktop", std::nullopt},
        {root + "/usr/share/applications-old/x.desktop", std::nullopt},
        {SystemApplications(1) + "/notes.txt", std::nullopt},
        {SystemApplications(1) + "/.desktop", std::nullopt},
    };
    for (const auto& [path, id] : cases)
        EXPECT_EQ(DesktopFileIdOf(path), id) << path;

    // A relative path is resolved against the working directory before it is matched.
    const ScopedWorkingDirectory cwd(SystemApplications(1));
    EXPECT_EQ(DesktopFileIdOf("vendor/app.desktop"), "vendor-app.desktop");
}

// The expected order is by folder, then by ID within a folder, and Hidden and FIFO entries are
// listed too, since listing does not read them.
TEST_F(InstalledEntries, TheListHoldsEachIdOnceFromItsFirstFolder)
{
    // A link back up must not lead round in a circle.
    fs::create_directory_symlink("..", SystemApplications(0) + "/kde4/up");
    std::vector<std::pair<std::string, std::string>> listed;
    for (const DesktopFile& file : ListDesktopFiles())
        listed.emplace_back(file.id, file.path);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"fifo.desktop", UserApplications() + "/fifo.desktop"},
        {"gone.desktop", UserApplications() + "/gone.desktop"},
        {"mail.desktop", UserApplications() + "/mail.desktop"},
        {"both-flat.desktop", SystemApplications(0) + "/both-flat.desktop"},
        {"kde4-sub-deep.desktop", SystemApplications(0) + "/kde4/sub/deep.desktop"},
        {"my-vendor-tool.desktop", SystemApplications(1) + "/my-vendor/tool.desktop"},
        {"vendor-app.desktop", SystemApplications(1) + "/vendor/app.desktop"},
    };
    EXPECT_EQ(listed, expected);
}

}  // namespace
