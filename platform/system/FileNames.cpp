/*
 * Splits names at the last "/" found by rfind, and walks a ":" list entry by entry.
 */
#include "system/FileNames.h"

#include <algorithm>

std::string FolderOf(std::string_view name)
{
    const std::size_t slash = name.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    // A slash at index 0 gives "/" as the folder, so "/etc" yields "/" rather than an empty
    // folder.
    return slash == 0 ? std::string("/") : std::string(name.substr(0, slash));
}

std::string BaseNameOf(std::string_view name)
{
    const std::size_t slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

std::vector<std::string> AbsoluteFoldersIn(std::string_view list)
{
    std::vector<std::string> folders;
    std::size_t start = 0;
    // "<=" lets the last entry be checked even when it is empty; "a:/b:" yields only "/b".
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        const std::string_view entry = list.substr(start, end - start);
        if (!entry.empty() && entry.front() == '/')
            folders.emplace_back(entry);
        start = end + 1;
    }
    return folders;
}
