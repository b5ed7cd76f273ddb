/*
 * Checks whether a name is a well-known D-Bus bus name, element by element, and maps a bus name to
 * the object path that a D-Bus activatable application is called on.
 */
#include "desktop/DBusName.h"

#include <algorithm>

namespace {

constexpr std::size_t MaxNameLength = 255;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsElementCharacter(char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
}

bool IsElement(std::string_view element)
{
    return !element.empty() && !IsDigit(element.front())
        && std::all_of(element.begin(), element.end(), IsElementCharacter);
}

}  // namespace

bool IsWellKnownBusName(std::string_view name)
{
    if (name.size() > MaxNameLength)
        return false;
    std::size_t elements = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = name.find('.', start);
        // A substr length of npos takes the rest of the name as the last element, and an element
        // left empty by a leading, trailing or doubled dot fails IsElement.
        if (!IsElement(name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start)))
            return false;
        ++elements;
        if (dot == std::string_view::npos)
            return elements >= 2;
        start = dot + 1;
    }
}

std::string ObjectPathOf(std::string_view busName)
{
    std::string path = "/";
    for (const char c : busName)
        path += c == '.' ? '/' : c == '-' ? '_' : c;
    return path;
}
