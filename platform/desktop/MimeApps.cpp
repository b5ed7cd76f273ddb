/*
 * Chooses the default application for a MIME type and lists the applications associated with it,
 * from the mimeapps.list files of the configuration and application folders. Levels reads every
 * list once, in priority order, each level holding its desktop-specific files before its plain
 * one. ListedDefault takes the first listed default that is installed. Associations then merges
 * added associations, removals and the MimeType claims of each application folder's own entries,
 * level by level. One Resolver finds applications by ID across these calls, searching installed
 * applications on demand or within a set the caller supplies.
 */
#include "desktop/MimeApps.h"

#include "desktop/ApplicationCatalog.h"
#include "desktop/CurrentDesktop.h"
#include "desktop/DesktopFileId.h"
#include "desktop/KeyFile.h"
#include "desktop/OutsideFile.h"
#include "system/UserDirectories.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

// The byte limit passed to ReadOutsideFile for each list, one MiB.
constexpr std::size_t MaxListBytes = 1 << 20;

// Only ASCII letters are folded; other bytes compare as they are.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return LowerAscii(c); });
    return lower;
}

bool SameType(std::string_view a, std::string_view b)
{
    // Types compare case-insensitively in ASCII, so "Text/HTML" matches "text/html".
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return LowerAscii(x) == LowerAscii(y);
    });
}

// One mimeapps.list that was there to read.
struct ListFile {
    KeyFile keys;
    bool desktopSpecific = false;

    // The IDs the group lists for the type (the first entry for it).
    std::vector<std::string> Ids(std::string_view group, std::string_view mimeType) const
    {
        for (const KeyFileEntry& entry : keys.Entries(group)) {
            // Only the first unlocalised entry for the type counts, even when a later entry
            // repeats it in another case.
            if (entry.locale.empty() && SameType(entry.key, mimeType))
                return SplitList(entry.value);
        }
        return {};
    }
};

// The files of one folder of configuration or data, in their order.
struct Level {
    std::vector<ListFile> files;
    std::size_t firstFolder = 0;             // additions count for applications from this folder on
    std::optional<std::size_t> ownFolder;    // the applications folder it is, if one
};

std::vector<ListFile> ListFilesIn(const std::string& folder, const std::vector<std::string>& desktops)
{
    std::vector<ListFile> files;
    const auto read = [&](const std::string& name, bool desktopSpecific) {
        Outcome<std::string> text = ReadOutsideFile(folder + "/" + name, MaxListBytes, name);
        // A file that cannot be read is left out; its folder still forms a level.
        if (text)
            files.push_back({KeyFile::Parse(std::move(*text)), desktopSpecific});
    };
    // Each current desktop's file, its name lowercased, comes before the folder's mimeapps.list,
    // in the order CurrentDesktops gives.
    for (const std::string& desktop : desktops)
        read(LowerAscii(desktop) + "-mimeapps.list", true);
    read("mimeapps.list", false);
    return files;
}

std::vector<Level> Levels()
{
    const std::vector<std::string> desktops = CurrentDesktops();
    std::vector<Level> levels;
    // Configuration levels have firstFolder 0, so their additions accept applications from any
    // folder, and they have no ownFolder.
    levels.push_back({ListFilesIn(ConfigHome(), desktops), 0, std::nullopt});
    for (const std::string& folder : ConfigDirectories())
        levels.push_back({ListFilesIn(folder, desktops), 0, std::nullopt});
    const std::vector<std::string> applications = ApplicationFolders();
    for (std::size_t index = 0; index < applications.size(); ++index)
        levels.push_back({ListFilesIn(applications[index], desktops), index, index});
    return levels;
}

bool Claims(const DesktopEntry& entry, std::string_view mimeType)
{
    return std::any_of(entry.mimeTypes.begin(), entry.mimeTypes.end(),
                       [&](const std::string& type) { return SameType(type, mimeType); });
}

// The installed applications that IDs name, each looked up once; or found
// among those the caller read.
class Resolver {
public:
    explicit Resolver(std::string_view searchPath) : searchPath_(searchPath) {}
    // Keeps a pointer to the caller's vector, which must outlive the resolver.
    explicit Resolver(const std::vector<InstalledApplication>& installed) : given_(&installed) {}

    const InstalledApplication* Find(const std::string& id)
    {
        if (given_) {
            // Linear scan of the given set; the first application with the ID wins.
            const auto named = [&](const InstalledApplication& application) { return application.file.id == id; };
            const auto it = std::find_if(given_->begin(), given_->end(), named);
            return it == given_->end() ? nullptr : &*it;
        }
        // A miss is cached as an empty optional too, so each ID is looked up at most once;
        // pointers into the map stay valid while the resolver lives, since std::map does not move
        // its nodes.
        auto [it, added] = found_.try_emplace(id);
        if (added)
            it->second = FindInstalledApplication(id, searchPath_);
        return it->second ? &*it->second : nullptr;
    }

    // Every installed application, read on first need.
    const std::vector<InstalledApplication>& All()
    {
        if (given_)
            return *given_;
        if (!all_)
            all_ = InstalledApplications(searchPath_);
        return *all_;
    }

private:
    const std::vector<InstalledApplication>* given_ = nullptr;
    std::string searchPath_;
    std::map<std::string, std::optional<InstalledApplication>> found_;
    std::optional<std::vector<InstalledApplication>> all_;
};

void AddOnce(std::vector<std::string>& ids, const std::string& id)
{
    // Keeps the first position of an ID, so earlier levels rank higher.
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
}

std::optional<std::string> ListedDefault(const std::vector<Level>& levels, std::string_view mimeType,
                                         Resolver& resolver)
{
    // Desktop-specific files take part here, unlike in Associations, and removals are not
    // consulted; an ID that names nothing installed is passed over for the next.
    for (const Level& level : levels) {
        for (const ListFile& file : level.files) {
            for (const std::string& id : file.Ids("Default Applications", mimeType)) {
                if (resolver.Find(id))
                    return id;
            }
        }
    }
    return std::nullopt;
}

std::vector<std::string> Associations(const std::vector<Level>& levels, std::string_view mimeType,
                                      Resolver& resolver)
{
    std::vector<std::string> ids;
    std::set<std::string> removed;
    for (const Level& level : levels) {
        for (const ListFile& file : level.files) {
            // Desktop-specific files contribute no associations.
            if (file.desktopSpecific)
                continue;
            // Additions are read before the same file's removals, so a file that both adds and
            // removes an ID still adds it; its removals affect only later files and levels.
            for (const std::string& id : file.Ids("Added Associations", mimeType)) {
                const InstalledApplication* application = removed.contains(id) ? nullptr : resolver.Find(id);
                // Example: an addition in the list of applications folder 2 is ignored for an
                // application installed in folder 1.
                if (application && application->file.folder >= level.firstFolder)
                    AddOnce(ids, id);
            }
            for (std::string& id : file.Ids("Removed Associations", mimeType))
                removed.insert(std::move(id));
        }
        if (!level.ownFolder)
            continue;
        // After its lists, an applications folder adds its own applications whose MimeType claims
        // the type, unless a list read so far removed them.
        for (const InstalledApplication& application : resolver.All()) {
            if (application.file.folder == *level.ownFolder && !removed.contains(application.file.id)
                && Claims(application.entry, mimeType))
                AddOnce(ids, application.file.id);
        }
    }
    return ids;
}

std::optional<std::string> DefaultApplication(std::string_view mimeType, Resolver& resolver)
{
    const std::vector<Level> levels = Levels();
    // A listed default wins; otherwise the first association, the most preferred one, is chosen.
    if (std::optional<std::string> listed = ListedDefault(levels, mimeType, resolver))
        return listed;
    std::vector<std::string> associated = Associations(levels, mimeType, resolver);
    return associated.empty() ? std::nullopt : std::optional<std::string>(std::move(associated.front()));
}

}  // namespace

std::optional<std::string> DefaultApplicationFor(std::string_view mimeType, std::string_view searchPath)
{
    Resolver resolver(searchPath);
    return DefaultApplication(mimeType, resolver);
}

std::optional<std::string> DefaultApplicationFor(std::string_view mimeType,
                                                 const std::vector<InstalledApplication>& installed)
{
    Resolver resolver(installed);
    return DefaultApplication(mimeType, resolver);
}

std::vector<std::string> ApplicationsFor(std::string_view mimeType, std::string_view searchPath)
{
    // The levels are read once, and both calls below share them and the resolver's lookups.
    const std::vector<Level> levels = Levels();
    Resolver resolver(searchPath);
    std::vector<std::string> ids;
    // The default leads the list, and AddOnce keeps it from appearing a second time.
    if (std::optional<std::string> listed = ListedDefault(levels, mimeType, resolver))
        ids.push_back(std::move(*listed));
    for (const std::string& id : Associations(levels, mimeType, resolver))
        AddOnce(ids, id);
    return ids;
}
