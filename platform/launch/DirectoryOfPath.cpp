#include "launch/DirectoryOfPath.h"

std::string DirectoryOfPath(std::string_view path)
{
    const std::size_t separator = path.find_last_of(":\\");
    if (separator == std::string_view::npos)
        return {};
    // The path up to and including its last separator, less that separator.
    return std::string(path.substr(0, separator));
}
