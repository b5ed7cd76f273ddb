/*
 * Takes from a text/uri-list the first item whose path fits in maxLength bytes, turning a menu
 * entry in an applications folder into its desktop-file ID.
 */
#include "desktop/DroppedPath.h"

#include "desktop/DesktopFileId.h"
#include "desktop/UriList.h"

namespace {

std::string PathOf(const UriItem& item)
{
    if (item.kind == UriItem::Kind::Path) {
        // Only a local path is looked up; a menu entry under an applications folder becomes its
        // ID, while any other path or URL is kept as text.
        if (std::optional<std::string> id = DesktopFileIdOf(item.text))
            return std::move(*id);
    }
    return item.text;
}

}  // namespace

std::optional<std::string> DroppedPath(std::string_view uriList, std::size_t maxLength)
{
    for (const std::string_view uri : UrisOf(uriList)) {
        const std::optional<UriItem> item = ReadUri(uri);
        if (!item)
            continue;
        std::string path = PathOf(*item);
        if (path.size() <= maxLength)
            return path;
    }
    return std::nullopt;
}
