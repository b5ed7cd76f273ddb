/*
 * Checks the text/uri-list reader. UrisOf splits a list into its URIs, and ReadUri turns one URI
 * into a local path, a URL kept as written, or nothing. File URIs become paths only when their
 * host is this machine. Percent escapes are decoded byte for byte, and any escape that cannot be
 * part of a file name is refused.
 */
#include "desktop/UriList.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Uris = std::vector<std::string_view>;

std::string ThisHost()
{
    char name[HOST_NAME_MAX + 1] = {};
    // With the array zeroed and one byte held back, the name stays terminated even if gethostname
    // truncates it.
    gethostname(name, sizeof name - 1);
    return name;
}

std::optional<UriItem> Path(std::string text) { return UriItem{UriItem::Kind::Path, std::move(text)}; }
std::optional<UriItem> Url(std::string text) { return UriItem{UriItem::Kind::Url, std::move(text)}; }
constexpr std::nullopt_t Unusable = std::nullopt;

TEST(UriListTest, TheListIsItsLinesLessCommentsAndBlanks)
{
    // Lines end at LF, with or without CR. Blanks and CRs are trimmed at the ends only, and
    // comment and blank lines are dropped. The URIs are string_views into the list text.
    const struct {
        std::string list;
        Uris uris;
    } cases[] = {
        {"file:///a\r\nfile:///b\r\n", {"file:///a", "file:///b"}},
        {"file:///a\nfile:///b", {"file:///a", "file:///b"}},  // LF alone, no end at the end
        {"# a comment\r\n\r\nfile:///a\r\n \t\r\n#file:///c\r\nmailto:x@example.org\r\n",
         {"file:///a", "mailto:x@example.org"}},
        {"  file:///a b \t\r\r\n", {"file:///a b"}},  // blanks and CRs at the ends, not inside
        {"", {}},
        {"\r\n\n#\n", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UrisOf(c.list), c.uris) << c.list;
}

TEST(UriListTest, AFileUriOfThisMachineIsItsPathByteForByte)
{
    // The host may be empty, "localhost" in any case, or this machine's name, and the scheme is
    // case-insensitive. Escapes are decoded to raw bytes with no charset check. An encoded "/",
    // NUL, LF or CR, a bad escape, a query, a fragment, a relative path or a URI with no path
    // gives nothing.
    const struct {
        std::string uri;
        std::optional<UriItem> item;
    } cases[] = {
        {"file:///usr/bin/thunderbird", Path("/usr/bin/thunderbird")},
        {"file://localhost/usr/bin/mutt", Path("/usr/bin/mutt")},
        {"FILE://LocalHost/usr/bin/mutt", Path("/usr/bin/mutt")},
        {"file://" + ThisHost() + "/opt/mail", Path("/opt/mail")},
        {"file:/opt/mail", Path("/opt/mail")},  // no authority at all
        {"file:///", Path("/")},
        {"file:///opt/caf%C3%A9/mail", Path("/opt/caf\xc3\xa9/mail")},  // UTF-8
        {"file:///opt/caf%e9/mail", Path("/opt/caf\xe9/mail")},         // Latin-1, in lower-case hex
        {"file:///opt/a%20b%25c%3Fd%23e", Path("/opt/a b%c?d#e")},
        {"file:///opt/a%1Bb", Path("/opt/a\x1b" "b")},  // storable; shown escaped
        {"file:///opt/caf\xe9", Path("/opt/caf\xe9")},   // a byte a source did not escape
        {"file:///opt/a%2Fb", Unusable},  // a "/" inside a name
        {"file:///opt/a%2fb", Unusable},
        {"file:///opt/a%00b", Unusable},
        {"file:///opt/a%0Ab", Unusable},
        {"file:///opt/a%0db", Unusable},
        {"file:///opt/a%", Unusable},
        {"file:///opt/a%4", Unusable},
        {"file:///opt/a%zz", Unusable},
        {"file:///opt/a?b", Unusable},  // a query or a fragment names no file
        {"file:///opt/a#b", Unusable},
        {"file:opt/mail", Unusable},  // relative
        {"file:", Unusable},
        {"file://", Unusable},
        {"file://localhost", Unusable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadUri(c.uri), c.item) << c.uri;
}

TEST(UriListTest, AnyOtherUriWithASchemeIsKeptAsItsUrl)
{
    // URIs with any other scheme are kept unchanged, escapes included. A file URI whose host only
    // starts with this machine's name is foreign and is kept as a URL. A scheme must begin with a
    // letter and may hold "+". No scheme, or a raw control character or DEL, gives nothing.
    const struct {
        std::string uri;
        std::optional<UriItem> item;
    } cases[] = {
        {"https://www.example.org/a%20b?c=d#e", Url("https://www.example.org/a%20b?c=d#e")},
        {"mailto:someone@example.org", Url("mailto:someone@example.org")},
        {"gopher://gopher.example.org/1/", Url("gopher://gopher.example.org/1/")},
        {"file://elsewhere.example.org/opt/mail", Url("file://elsewhere.example.org/opt/mail")},
        {"file://" + ThisHost() + ".example/opt/mail", Url("file://" + ThisHost() + ".example/opt/mail")},
        {"svn+ssh://host/repo", Url("svn+ssh://host/repo")},
        {"usr/bin/mutt", Unusable},  // relative references
        {"/usr/bin/mutt", Unusable},
        {"1http://example.org/", Unusable},
        {":x", Unusable},
        {"https://example.org/\x01", Unusable},  // a control character, unescaped
        {"https://example.org/\x7f", Unusable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadUri(c.uri), c.item) << c.uri;
}

}  // namespace
