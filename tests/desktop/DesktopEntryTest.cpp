/*
 * Tests how a [Desktop Entry] group is parsed into a DesktopEntry, how ShownIn and TryExecFound
 * judge a parsed entry, and how ReadDesktopEntry refuses files it must not read. Most tests go
 * through Parsed, which adds the group header and a fixed location to a list of keys. The file
 * tests write real files under TestHome's root and compare the exact reason each failed Outcome
 * gives. The last test leaves the locale to the environment, set through ScopedVariable.
 */
#include "desktop/DesktopEntry.h"

#include "EntryFiles.h"
#include "ScopedVariable.h"
#include "ScopedWorkingDirectory.h"
#include "TestHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Strings = std::vector<std::string>;

// A default-constructed locale, passed where a test checks no localised key.
const MessageLocale NoLocale;

// On a parse failure this records a failed expectation with the reason and returns an empty
// DesktopEntry, so the calling test still runs to its end.
DesktopEntry Parsed(const std::string& keys, const MessageLocale& locale = NoLocale)
{
    Outcome<DesktopEntry> entry = ParseDesktopEntry("[Desktop Entry]\n" + keys, "/apps/x.desktop", locale);
    EXPECT_TRUE(entry) << entry.Reason();
    return entry ? *entry : DesktopEntry{};
}

// Name[de] and Icon[de] win under de_DE.UTF-8; Exec keeps its quote marks, which are split later;
// Path has its \s unescaped to a space; the first Exec counts and the second is dropped; a
// trailing ';' adds no empty list element; and keys of the action group do not leak into the
// entry.
TEST(DesktopEntryTest, TheKeysALauncherNeedsAreRead)
{
    const DesktopEntry entry = Parsed(
        "Type=Application\n"
        "Name=Mail\n"
        "Name[de]=Post\n"
        "GenericName=Mail Client\n"
        "Icon=mail\n"
        "Icon[de]=post\n"
        "Exec=mail \"--to=a b\" %u\n"
        "TryExec=mail\n"
        "Path=/work\\sdir\n"
        "Terminal=true\n"
        "StartupWMClass=Mail\n"
        "DBusActivatable=true\n"
        "NoDisplay=true\n"
        "OnlyShowIn=GNOME;KDE;\n"
        "NotShowIn=XFCE\n"
        "Categories=Network;Email;\n"
        "MimeType=x-scheme-handler/mailto;message/rfc822\n"
        "Exec=second is ignored\n"
        "[Desktop Action compose]\n"
        "Exec=compose\n",
        MessageLocale::Parse("de_DE.UTF-8"));
    EXPECT_EQ(entry.location, "/apps/x.desktop");
    EXPECT_EQ(entry.type, "Application");
    EXPECT_EQ(entry.name, "Post");
    EXPECT_EQ(entry.genericName, "Mail Client");
    EXPECT_EQ(entry.icon, "post");
    EXPECT_EQ(entry.exec, "mail \"--to=a b\" %u");
    EXPECT_EQ(entry.tryExec, "mail");
    EXPECT_EQ(entry.path, "/work dir");
    EXPECT_TRUE(entry.terminal);
    EXPECT_EQ(entry.startupNotify, std::nullopt);
    EXPECT_EQ(entry.startupWmClass, "Mail");
    EXPECT_TRUE(entry.dbusActivatable);
    EXPECT_FALSE(entry.hidden);
    EXPECT_TRUE(entry.noDisplay);
    EXPECT_EQ(entry.onlyShowIn, (Strings{"GNOME", "KDE"}));
    EXPECT_EQ(entry.notShowIn, Strings{"XFCE"});
    EXPECT_EQ(entry.categories, (Strings{"Network", "Email"}));
    EXPECT_EQ(entry.mimeTypes, (Strings{"x-scheme-handler/mailto", "message/rfc822"}));
}

// Only the exact words true and false count: "yes" leaves the value unset, as if the key were
// absent.
TEST(DesktopEntryTest, StartupNotifyIsAbsentTrueOrFalse)
{
    const std::pair<std::string, std::optional<bool>> cases[] = {
        {"", std::nullopt},
        {"StartupNotify=true\n", true},
        {"StartupNotify=false\n", false},
        {"StartupNotify=yes\n", std::nullopt},
    };
    for (const auto& [keys, expected] : cases)
        EXPECT_EQ(Parsed("Type=Application\n" + keys).startupNotify, expected) << keys;
}

// The desktops are tried in order and the first one that either list names decides; a desktop in
// neither list is passed over, and if none matches, a present OnlyShowIn hides the entry while its
// absence shows it.
TEST(DesktopEntryTest, OnlyShowInAndNotShowInDecideByTheFirstListedDesktop)
{
    struct Case {
        std::string keys;
        Strings desktops;
        bool shown;
    };
    const Case cases[] = {
        {"", {}, true},
        {"", {"GNOME"}, true},
        {"OnlyShowIn=KDE;\n", {}, false},
        {"OnlyShowIn=KDE;\n", {"GNOME"}, false},
        {"OnlyShowIn=KDE;\n", {"ubuntu", "KDE"}, true},
        {"OnlyShowIn=\n", {"GNOME"}, false},  // present, if empty: hidden by default
        {"NotShowIn=KDE;\n", {"KDE"}, false},
        {"NotShowIn=KDE;\n", {"GNOME"}, true},
        {"NotShowIn=kde;\n", {"KDE"}, true},  // names are compared exactly
        {"OnlyShowIn=GNOME;\nNotShowIn=Unity;\n", {"Unity", "GNOME"}, false},  // the first listed decides
        {"OnlyShowIn=GNOME;\nNotShowIn=Unity;\n", {"GNOME", "Unity"}, true},
    };
    for (const Case& c : cases) {
        // The trace names the first desktop only, since it is usually the one that decides.
        SCOPED_TRACE(c.keys + " on " + (c.desktops.empty() ? "" : c.desktops.front()));
        EXPECT_EQ(ShownIn(Parsed(c.keys), c.desktops), c.shown);
    }
}

// An empty or absent TryExec passes; a bare name must be an executable regular file in a PATH
// folder, and an absolute name is checked where it stands.
TEST(DesktopEntryTest, TryExecNamesAnInstalledProgram)
{
    const std::string bin = TestHome::Root() + "/bin";
    EntryFiles::InstallProgram(bin + "/present");
    EntryFiles::Write(bin + "/not-executable", "text\n");
    EntryFiles::InstallProgram(TestHome::Root() + "/rel/present");
    EntryFiles::InstallProgram(TestHome::Root() + "/rel/only-here");
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"TryExec=\n", true},
        {"TryExec=present\n", true},
        {"TryExec=" + bin + "/present\n", true},
        {"TryExec=missing\n", false},
        {"TryExec=" + bin + "/missing\n", false},
        {"TryExec=not-executable\n", false},
        {"TryExec=" + bin + "\n", false},  // a folder
        {"TryExec=rel/present\n", false},  // never from the working directory
        {"TryExec=only-here\n", false},    // nor from a relative entry of PATH
    };
    const std::string searchPath = "rel:" + bin;  // "rel" would lead from the working directory
    // With the working directory at root, both rel/present and rel/only-here exist when resolved
    // from it, so the false results prove relative names and relative PATH entries are never
    // resolved that way.
    const ScopedWorkingDirectory cwd(TestHome::Root());
    for (const auto& [keys, found] : cases)
        EXPECT_EQ(TryExecFound(Parsed(keys), searchPath), found) << keys;
}

// Each case must give exactly the expected reason, and on success the entry's location must equal
// the path passed in.
TEST(DesktopEntryTest, OnlyARegularFileOfBoundedSizeIsRead)
{
    const std::string root = TestHome::Root();
    const std::string good = EntryFiles::WriteEntry(root + "/good.desktop", "Type=Application\nName=Good\n");
    const std::string fifo = root + "/fifo.desktop";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = root + "/large.desktop";
    {
        std::ofstream out(large, std::ios::binary);
        out << "[Desktop Entry]\nType=Application\n";
        // The padding alone is MaxDesktopEntryBytes long, so the file is larger than the limit
        // whatever the header adds.
        out << "X-Padding=" << std::string(MaxDesktopEntryBytes, 'x') << "\n";
    }
    const std::string sparse = root + "/sparse.desktop";
    std::ofstream(sparse).close();
    // The file reports a size of 2^34 bytes while holding no data, so only a check on the size,
    // before any read, can give the expected reason.
    ASSERT_EQ(truncate(sparse.c_str(), 1LL << 34), 0);  // 16 GiB that take no room
    const std::string atLimit = root + "/limit.desktop";
    {
        std::string text = "[Desktop Entry]\nType=Application\nX-Padding=";
        // The padding is sized so the whole text is exactly MaxDesktopEntryBytes: header, padding
        // of the limit minus the header minus one, then one newline; this file must be accepted,
        // so the limit is inclusive.
        text += std::string(MaxDesktopEntryBytes - text.size() - 1, 'x') + "\n";
        EntryFiles::Write(atLimit, text);
    }
    // A key before any group, and an action group before the main one, both fail: [Desktop Entry]
    // must be the first group.
    const std::string noGroup = EntryFiles::Write(root + "/nogroup.desktop", "Type=Application\n");
    const std::string actionFirst =
        EntryFiles::Write(root + "/action.desktop",
                          "[Desktop Action new]\nExec=x\n[Desktop Entry]\nType=Application\n");

    const std::pair<std::string, std::string> cases[] = {
        {good, ""},
        {atLimit, ""},
        {fifo, "the menu entry is not a regular file"},  // no writer: would block if opened plainly
        {"/dev/zero", "the menu entry is not a regular file"},
        {root, "the menu entry is not a regular file"},
        {large, "the menu entry is larger than 1 MiB"},
        {sparse, "the menu entry is larger than 1 MiB"},
        {root + "/missing.desktop", "the menu entry does not exist"},
        {good + "/below", "the menu entry cannot be read: a part of the path is not a folder"},
        {noGroup, "the menu entry has no [Desktop Entry] group first"},
        {actionFirst, "the menu entry has no [Desktop Entry] group first"},
    };
    // A read that blocked (on the FIFO, say) would never come back: the alarm
    // ends the test program instead of leaving it hanging.
    alarm(60);
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file);
        const Outcome<DesktopEntry> entry = ReadDesktopEntry(file, NoLocale);
        EXPECT_EQ(entry.Reason(), reason);
        // Success and an empty reason must always go together.
        EXPECT_EQ(static_cast<bool>(entry), reason.empty());
        if (entry) {
            EXPECT_EQ(entry->location, file);
        }
    }
    // Cancels the pending alarm once every read has returned.
    alarm(0);
}

TEST(DesktopEntryTest, LocalisedKeysFollowTheEnvironmentByDefault)
{
    const std::string file =
        EntryFiles::WriteEntry(TestHome::Root() + "/l.desktop", "Name=Browser\nName[fr]=Navigateur\n");
    // LC_ALL is unset because it would take precedence over LC_MESSAGES; with it gone, the French
    // name must come from LC_MESSAGES alone.
    const ScopedVariable all("LC_ALL", std::nullopt);
    const ScopedVariable messages("LC_MESSAGES", "fr_FR.UTF-8");
    const Outcome<DesktopEntry> entry = ReadDesktopEntry(file);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "Navigateur");
}

}  // namespace
