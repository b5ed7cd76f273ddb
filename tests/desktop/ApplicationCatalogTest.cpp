/*
 * Tests that ListApplications gathers desktop entry files from the user's and the system's
 * application folders into catalog items, keeping only those a chooser on this desktop would show.
 * Each test writes entry files under the test home and sets PATH, the desktop and the language for
 * its own scope. It then compares the ids, names and other fields of the returned items with what
 * it expects.
 */
#include "desktop/ApplicationCatalog.h"

#include "EntryFiles.h"
#include "ScopedVariable.h"
#include "TestHome.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using EntryFiles::SystemApplications;
using EntryFiles::UserApplications;
using IdAndName = std::pair<std::string, std::string>;

TEST(ApplicationCatalogTest, AChooserListsTheInstalledApplicationsShownHere)
{
    const std::string bin = TestHome::Root() + "/bin";
    EntryFiles::InstallProgram(bin + "/present");
    // PATH holds only bin, so TryExec=present is found there and TryExec=missing is not.
    const ScopedVariable path("PATH", bin);
    // The expected list shows GNOME taken out of "ubuntu:GNOME": OnlyShowIn=KDE;GNOME; is kept and
    // NotShowIn=GNOME; is dropped.
    const ScopedVariable desktop("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    // With German as the language, Name[de] wins over Name, so the localised entry is listed as
    // "Post".
    const ScopedVariable language("LC_ALL", "de_DE.UTF-8");

    const std::string app = "Type=Application\nExec=app\n";
    const std::pair<std::string, std::string> entries[] = {
        {"shown.desktop", app + "Name=Shown\n"},
        {"localised.desktop", app + "Name=Mail\nName[de]=Post\n"},
        {"hidden.desktop", app + "Name=Hidden\nHidden=true\n"},
        {"nodisplay.desktop", app + "Name=NoDisplay\nNoDisplay=true\n"},
        {"link.desktop", "Type=Link\nName=Link\nURL=https://example.org/\n"},
        {"untyped.desktop", "Name=Untyped\nExec=app\n"},
        {"tryexec-missing.desktop", app + "Name=TryExec missing\nTryExec=missing\n"},
        {"tryexec-present.desktop", app + "Name=TryExec present\nTryExec=present\n"},
        {"only-kde.desktop", app + "Name=Only KDE\nOnlyShowIn=KDE;\n"},
        {"only-gnome.desktop", app + "Name=Only GNOME\nOnlyShowIn=KDE;GNOME;\n"},
        {"not-gnome.desktop", app + "Name=Not GNOME\nNotShowIn=GNOME;\n"},
        {"no-exec.desktop", "Type=Application\nName=No Exec\n"},
        {"dbus-only.desktop", "Type=Application\nName=D-Bus\nDBusActivatable=true\n"},
        {"no-name.desktop", app},
        {"vendor/nested.desktop", app + "Name=Nested\n"},
    };
    for (const auto& [file, keys] : entries)
        EntryFiles::WriteEntry(SystemApplications(0) + "/" + file, keys);
    // Written as a raw file with a [Desktop Action a] group ahead of [Desktop Entry]; the expected
    // list leaves this entry out.
    EntryFiles::Write(SystemApplications(0) + "/action-first.desktop",
                      "[Desktop Action a]\n[Desktop Entry]\n" + app + "Name=Action first\n");
    // The user's folder outranks the system's: its over.desktop gives the name, and its
    // deleted.desktop, with only Hidden=true, removes the system's entry of that id.
    EntryFiles::WriteEntry(UserApplications() + "/over.desktop", app + "Name=User's\n");
    EntryFiles::WriteEntry(SystemApplications(1) + "/over.desktop", app + "Name=System's\n");
    EntryFiles::WriteEntry(UserApplications() + "/deleted.desktop", "Hidden=true\n");
    EntryFiles::WriteEntry(SystemApplications(1) + "/deleted.desktop", app + "Name=Deleted\n");

    std::vector<IdAndName> listed;
    for (const CatalogItem& item : ListApplications())
        listed.emplace_back(item.id, item.name);
    // Sorted by id. The D-Bus entry is listed without Exec, and vendor/nested.desktop gets the id
    // vendor-nested.desktop.
    const std::vector<IdAndName> expected = {
        {"dbus-only.desktop", "D-Bus"},
        {"localised.desktop", "Post"},
        {"only-gnome.desktop", "Only GNOME"},
        {"over.desktop", "User's"},
        {"shown.desktop", "Shown"},
        {"tryexec-present.desktop", "TryExec present"},
        {"vendor-nested.desktop", "Nested"},
    };
    EXPECT_EQ(listed, expected);
}

TEST(ApplicationCatalogTest, AnItemCarriesWhatAChooserShows)
{
    // Categories and MimeType end in ';'; the item's lists hold only the pieces between the
    // separators, with no empty last one.
    const std::string file = EntryFiles::WriteEntry(UserApplications() + "/web.desktop",
                                                    "Type=Application\nName=Web\nExec=web %u\nIcon=web-browser\n"
                                                    "Categories=Network;WebBrowser;\n"
                                                    "MimeType=text/html;x-scheme-handler/http;\n");
    const std::vector<CatalogItem> items = ListApplications();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, "web.desktop");
    EXPECT_EQ(items[0].path, file);
    EXPECT_EQ(items[0].name, "Web");
    EXPECT_EQ(items[0].icon, "web-browser");
    EXPECT_EQ(items[0].categories, (std::vector<std::string>{"Network", "WebBrowser"}));
    EXPECT_EQ(items[0].mimeTypes, (std::vector<std::string>{"text/html", "x-scheme-handler/http"}));
}

}  // namespace
