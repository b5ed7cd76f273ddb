/*
 * Maps desktop-file IDs to files in the applications folders, lists every such file, and finds the
 * ID of a given path. FindDesktopFile probes candidate files for one ID with CollectMatches,
 * reading each "-" either as a dash or as a subfolder separator. ListDesktopFiles walks each
 * folder with FolderWalk and derives each ID by turning "/" into "-". In both, Preferred chooses
 * between two files of one ID inside one folder, and the earlier folder in ApplicationFolders
 * order wins across folders. DesktopFileIdOf goes the other way, from a path to its ID.
 */
#include "desktop/DesktopFileId.h"

#include "desktop/DesktopEntry.h"
#include "system/FileNames.h"
#include "system/UserDirectories.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>

namespace {

constexpr std::string_view Suffix = ".desktop";

// A file in one applications folder: its path relative to the folder.
using RelativePath = std::string;

std::size_t Depth(const RelativePath& path)
{
    // The number of subfolders a relative path lies in: "vendor/app.desktop" has depth 1.
    return static_cast<std::size_t>(std::count(path.begin(), path.end(), '/'));
}

// Which of two files of the same ID in the same folder wins.
bool Preferred(const RelativePath& a, const RelativePath& b)
{
    const std::size_t depthA = Depth(a);
    const std::size_t depthB = Depth(b);
    // "vendor-app.desktop" (depth 0) beats "vendor/app.desktop" (depth 1); at equal depth, the
    // path that sorts first wins.
    return depthA != depthB ? depthA < depthB : a < b;
}

std::string IdOf(RelativePath path)
{
    // "a/b/c.desktop" gives "a-b-c.desktop".
    std::replace(path.begin(), path.end(), '/', '-');
    return path;
}

bool IsDirectory(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Something that is not a folder: a regular file, or anything else the
// entry reader will refuse with its own reason.
bool IsNonDirectory(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

// The files under `folder` whose ID is `rest`, each "-" in it being a "-" of
// a name or the "/" after a subfolder.
void CollectMatches(const std::string& folder, std::string_view rest, const RelativePath& prefix, int depth,
                    std::vector<RelativePath>& found)
{
    // The whole remaining ID is first tried as a file name at this level; stat follows links, so a
    // link to a file counts.
    if (IsNonDirectory(folder + "/" + std::string(rest)))
        found.push_back(prefix + std::string(rest));
    // Recursion stops at MaxIdDepth subfolders, the same limit that FolderWalk keeps.
    if (depth == MaxIdDepth)
        return;
    // Each dash is tried as a folder boundary. For "a-b-c.desktop" this tries folder a with
    // "b-c.desktop" and folder a-b with "c.desktop", and each of those recurses in turn; a leading
    // dash gives an empty folder name and is skipped.
    for (std::size_t dash = rest.find('-'); dash != std::string_view::npos; dash = rest.find('-', dash + 1)) {
        const std::string sub(rest.substr(0, dash));
        if (!sub.empty() && IsDirectory(folder + "/" + sub))
            CollectMatches(folder + "/" + sub, rest.substr(dash + 1), prefix + sub + "/", depth + 1, found);
    }
}

// Every *.desktop file under one folder, by ID, each the preferred one.
class FolderWalk {
public:
    explicit FolderWalk(const std::string& folder) { Walk(folder, {}, 0); }

    const std::map<std::string, RelativePath>& Files() const { return files_; }

private:
    void Walk(const std::string& directory, const RelativePath& prefix, int depth)
    {
        // stat follows symbolic links, so the device and inode recorded are those of the folder a
        // link leads to.
        struct stat status {};
        if (::stat(directory.c_str(), &status) != 0 || !visited_.insert({status.st_dev, status.st_ino}).second)
            return;  // gone, or a link back into a folder already walked
        DIR* dir = ::opendir(directory.c_str());
        if (!dir)
            return;
        while (const dirent* item = ::readdir(dir)) {
            const std::string name = item->d_name;
            if (name == "." || name == "..")
                continue;
            const std::string path = directory + "/" + name;
            // d_type is DT_LNK for a symbolic link and may be DT_UNKNOWN on some filesystems, so
            // those entries are checked with stat. A link to a folder is walked, and a link to a
            // file falls through to be offered.
            const bool mayBeFolder = item->d_type == DT_DIR || item->d_type == DT_LNK || item->d_type == DT_UNKNOWN;
            if (mayBeFolder && depth < MaxIdDepth && IsDirectory(path))
                Walk(path, prefix + name + "/", depth + 1);
            else if (item->d_type != DT_DIR && IsDesktopFileId(name))
                Offer(prefix + name);
        }
        ::closedir(dir);
    }

    void Offer(const RelativePath& file)
    {
        // The first file offered for an ID is kept unless a later one is preferred, so the outcome
        // does not depend on readdir order.
        auto [it, added] = files_.emplace(IdOf(file), file);
        if (!added && Preferred(file, it->second))
            it->second = file;
    }

    std::map<std::string, RelativePath> files_;
    std::set<std::pair<dev_t, ino_t>> visited_;
};

}  // namespace

std::vector<std::string> ApplicationFolders()
{
    // The user's folder comes first, so its entries win over those of the data directories.
    std::vector<std::string> folders = {DataHome() + "/applications"};
    for (const std::string& data : DataDirectories())
        folders.push_back(data + "/applications");
    return folders;
}

bool IsDesktopFileId(std::string_view id)
{
    // The length test refuses ".desktop" on its own.
    return id.size() > Suffix.size() && id.ends_with(Suffix) && id.find('/') == std::string_view::npos;
}

bool NamesMenuEntry(std::string_view path)
{
    // Unlike an ID, an absolute path may contain "/".
    return IsDesktopFileId(path) || (path.starts_with('/') && path.ends_with(Suffix));
}

Outcome<DesktopFile> FindDesktopFile(std::string_view id)
{
    if (!IsDesktopFileId(id))
        return Outcome<DesktopFile>::Failure(std::string(id) + " is not a desktop-file ID");
    const std::vector<std::string> folders = ApplicationFolders();
    for (std::size_t index = 0; index < folders.size(); ++index) {
        std::vector<RelativePath> matches;
        CollectMatches(folders[index], id, {}, 0, matches);
        if (matches.empty())
            continue;
        // Preferred as the ordering makes min_element pick the file in the fewest subfolders, then
        // the one whose path sorts first.
        const RelativePath best = *std::min_element(matches.begin(), matches.end(), Preferred);
        DesktopFile file{std::string(id), folders[index] + "/" + best, index};
        // Only Hidden is read here, so a default MessageLocale is enough. An entry that fails to
        // read is still returned, leaving its reason to the later reading.
        const Outcome<DesktopEntry> entry = ReadDesktopEntry(file.path, MessageLocale());
        // A Hidden first match ends the search; later folders are not consulted.
        if (entry && entry->hidden)
            return Outcome<DesktopFile>::Failure("the application is not installed");
        return Outcome<DesktopFile>::Success(std::move(file));
    }
    return Outcome<DesktopFile>::Failure("no application has the ID " + std::string(id));
}

std::optional<std::string> DesktopFileIdOf(std::string_view path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path absolute = fs::absolute(fs::path(path), error);
    if (error)
        return std::nullopt;
    // absolute takes a relative path from the working directory, and lexically_normal removes "."
    // and ".." by name without following links.
    const std::string file = absolute.lexically_normal().string();
    for (const std::string& folder : ApplicationFolders()) {
        std::string prefix = fs::path(folder).lexically_normal().string();
        // The trailing "/" keeps a folder named applications2 from matching the prefix of
        // applications.
        if (!prefix.ends_with('/'))
            prefix += '/';
        if (!file.starts_with(prefix))
            continue;
        // The first folder holding the path decides; when the file name is not an ID, the result
        // is nothing, and no later folder is tried.
        if (!IsDesktopFileId(BaseNameOf(file)))
            return std::nullopt;
        // Under prefix "/usr/share/applications/", the file
        // "/usr/share/applications/vendor/app.desktop" gives "vendor-app.desktop".
        return IdOf(file.substr(prefix.size()));
    }
    return std::nullopt;
}

std::vector<DesktopFile> ListDesktopFiles()
{
    std::vector<DesktopFile> files;
    // The IDs already claimed by an earlier folder; a later folder's file with the same ID is
    // dropped.
    std::set<std::string> taken;
    const std::vector<std::string> folders = ApplicationFolders();
    for (std::size_t index = 0; index < folders.size(); ++index) {
        const FolderWalk walk(folders[index]);
        // Iterating the map yields the IDs of a folder in sorted order.
        for (const auto& [id, relative] : walk.Files()) {
            if (taken.insert(id).second)
                files.push_back({id, folders[index] + "/" + relative, index});
        }
    }
    return files;
}
