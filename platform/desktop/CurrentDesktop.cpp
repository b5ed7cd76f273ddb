/*
 * Splits $XDG_CURRENT_DESKTOP on colons into the names of the current desktop, in order, leaving
 * out empty pieces and giving none when the variable is unset.
 */
#include "desktop/CurrentDesktop.h"

#include <cstdlib>
#include <string_view>

std::vector<std::string> CurrentDesktops()
{
    std::vector<std::string> names;
    const char* value = std::getenv("XDG_CURRENT_DESKTOP");
    if (!value)
        return names;
    const std::string_view list(value);
    std::size_t start = 0;
    // The loop runs while start <= size so that the piece after the last colon is read; "a::b:"
    // gives a and b, and an empty value gives nothing.
    while (start <= list.size()) {
        const std::size_t colon = list.find(':', start);
        const std::size_t end = colon == std::string_view::npos ? list.size() : colon;
        if (end > start)
            names.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}
