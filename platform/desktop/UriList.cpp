#include "desktop/UriList.h"

#include "system/HostName.h"

#include <algorithm>

namespace {

constexpr std::string_view Blanks = " \t\r";

bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string_view Trimmed(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return line.substr(first, line.find_last_not_of(Blanks) - first + 1);
}

bool HoldsControlCharacter(std::string_view text)
{
    return std::ranges::any_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    const char lower = LowerAscii(c);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// The bytes that `text` stands for, each %XX made its byte; nothing for a
// broken escape or an escaped "/", which would join two names into one.
std::optional<std::string> PercentDecoded(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        const char byte = static_cast<char>(high * 16 + low);
        if (byte == '/')
            return std::nullopt;
        bytes += byte;
        i += 2;
    }
    return bytes;
}

// Whether a file URI's host is this machine.
bool IsThisMachine(std::string_view host)
{
    return host.empty() || EqualIgnoringCase(host, "localhost") || EqualIgnoringCase(host, HostName());
}

// A file URI's part after "file:", split: the host between "//" and the next
// "/" (empty without "//"), and the path from there on.
struct FileUriParts {
    std::string_view host;
    std::string_view path;
};

FileUriParts SplitFileUri(std::string_view rest)
{
    if (!rest.starts_with("//"))
        return {{}, rest};
    const std::size_t slash = rest.find('/', 2);
    if (slash == std::string_view::npos)
        return {rest.substr(2), {}};
    return {rest.substr(2, slash - 2), rest.substr(slash)};
}

// The path of a file URI's path part, or nothing when it names no file that
// a button could keep.
std::optional<std::string> LocalPathOf(std::string_view path)
{
    if (path.find_first_of("?#") != std::string_view::npos)
        return std::nullopt;
    std::optional<std::string> decoded = PercentDecoded(path);
    // A zero byte would cut the path short; CR and LF would break its line in
    // the settings file.
    constexpr std::string_view unstorable("\0\r\n", 3);
    if (!decoded || !decoded->starts_with('/') || decoded->find_first_of(unstorable) != std::string::npos)
        return std::nullopt;
    return decoded;
}

}  // namespace

std::optional<std::string_view> UriSchemeOf(std::string_view uri)
{
    const std::size_t colon = uri.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsAlpha(uri.front()))
        return std::nullopt;
    const std::string_view scheme = uri.substr(0, colon);
    const bool valid = std::ranges::all_of(scheme, [](char c) {
        return IsAlpha(c) || IsDigit(c) || c == '+' || c == '-' || c == '.';
    });
    return valid ? std::optional(scheme) : std::nullopt;
}

std::vector<std::string_view> UrisOf(std::string_view list)
{
    std::vector<std::string_view> uris;
    while (!list.empty()) {
        const std::size_t end = list.find('\n');
        const std::string_view line = Trimmed(list.substr(0, end));
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        if (!line.empty() && !line.starts_with('#'))
            uris.push_back(line);
    }
    return uris;
}

std::optional<UriItem> ReadUri(std::string_view uri)
{
    const std::optional<std::string_view> scheme = UriSchemeOf(uri);
    if (!scheme || HoldsControlCharacter(uri))
        return std::nullopt;
    const FileUriParts parts = SplitFileUri(uri.substr(scheme->size() + 1));
    if (!EqualIgnoringCase(*scheme, "file") || !IsThisMachine(parts.host))
        return UriItem{UriItem::Kind::Url, std::string(uri)};
    std::optional<std::string> path = LocalPathOf(parts.path);
    if (!path)
        return std::nullopt;
    return UriItem{UriItem::Kind::Path, std::move(*path)};
}
