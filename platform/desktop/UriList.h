#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// text/uri-list (RFC 2483), as file managers, menus and browsers offer it in a
// drag, and the file URIs in it (RFC 8089) turned back into paths.

// What one URI of a list names: a path of this machine's file system, or a
// URL to be kept as it is written.
struct UriItem {
    enum class Kind { Path, Url };
    Kind kind = Kind::Url;
    std::string text;  // the path's bytes, or the URL as written

    bool operator==(const UriItem&) const = default;
};

// The scheme of a URI (RFC 3986: a letter, then letters, digits, "+", "-" or
// ".", then ":"), or nothing for a relative reference.
[[nodiscard]] std::optional<std::string_view> UriSchemeOf(std::string_view uri);

// The URIs of a list, in order. Lines end in CRLF or LF; blanks (spaces and
// tabs) and CRs at a line's ends are dropped; blank lines and comment lines
// (a "#" first) are skipped.
[[nodiscard]] std::vector<std::string_view> UrisOf(std::string_view list);

// What `uri` names, or nothing when it would not make a path or URL to keep:
//   - a file URI of this machine, with an empty host, "localhost" or this
//     machine's host name (file:///p, file://localhost/p, file:/p; the scheme
//     and host in any letter case), is its path, percent-decoded byte for
//     byte, so that a name that is not UTF-8 keeps its bytes. Nothing when
//     that path is not absolute, holds a zero byte, CR or LF, when an escape
//     is not "%" and two hex digits or is %2F (a "/" inside a name, which no
//     file has), or when the URI has a query or a fragment;
//   - a file URI with another host, and any other URI with a scheme
//     (https:, mailto:, gopher:), is that URI, a URL. Nothing for a text
//     without a scheme (a relative reference) or holding a control character.
[[nodiscard]] std::optional<UriItem> ReadUri(std::string_view uri);
