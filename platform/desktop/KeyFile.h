#pragma once

#include "desktop/MessageLocale.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The key-file text of desktop entries and mimeapps.list, as the
// Desktop Entry Specification describes it, read from memory.
//
// Lines end at "\n" (a "\r" before it is dropped); blanks and tabs at the
// start of a line are ignored. A line is blank, a comment ("#" first), a group
// header ("[Group Name]") or an entry: "Key=Value" or "Key[locale]=Value",
// with blanks around "=" ignored; the value keeps blanks at its end. Any other
// line, and any entry before the first group, is ignored. A header without
// its closing "]", or whose name holds "[", "]" or a control character, opens
// a group that no name finds, so the entries under it go nowhere. Keys and
// group names are compared exactly (case matters). When a group name comes
// again, only its first group counts; when a key comes twice in a group, its
// first value counts.
//
// Values are stored raw; the accessors undo the string escapes (Unescape:
// \s \n \t \r and \\). Anything else after a backslash is kept as it stands, backslash
// included, so Exec's own quoting gets `\"` whether the file wrote `\"` or
// `\\"`.

// One entry of a group: the key, the locale in brackets ("" for none) and
// the raw value, each a view into the parsed text.
struct KeyFileEntry {
    std::string_view key;
    std::string_view locale;
    std::string_view value;
};

class KeyFile {
public:
    enum class Extent {
        AllGroups,
        FirstGroup,  // stop at the second group header: all a launcher needs
    };

    [[nodiscard]] static KeyFile Parse(std::string text, Extent extent = Extent::AllGroups);

    // The name of the first group; nothing when the text has no group
    // header, empty for a header that no name finds.
    [[nodiscard]] std::optional<std::string_view> FirstGroup() const;

    [[nodiscard]] bool HasGroup(std::string_view group) const;

    // The entries of the group, in the order of the text (duplicates too).
    [[nodiscard]] std::vector<KeyFileEntry> Entries(std::string_view group) const;

    // The raw value of the unlocalised key.
    [[nodiscard]] std::optional<std::string_view> RawValue(std::string_view group, std::string_view key) const;

    // The value with its escapes undone.
    [[nodiscard]] std::optional<std::string> String(std::string_view group, std::string_view key) const;

    // The value of the best-matching localised key (see MessageLocale), its
    // escapes undone.
    [[nodiscard]] std::optional<std::string> LocaleString(std::string_view group, std::string_view key,
                                                          const MessageLocale& locale) const;

    // "true" or "false"; nothing when the key is absent or holds anything else.
    [[nodiscard]] std::optional<bool> Boolean(std::string_view group, std::string_view key) const;

    // A ";"-separated list (see SplitList).
    [[nodiscard]] std::optional<std::vector<std::string>> StringList(std::string_view group,
                                                                     std::string_view key) const;

private:
    struct Span {
        std::size_t offset = 0;
        std::size_t size = 0;
    };
    struct Entry {
        Span key, locale, value;
    };
    struct Group {
        Span name;
        bool findable = true;  // a well-formed header, the first of its name
        std::size_t firstEntry = 0;
        std::size_t endEntry = 0;
    };

    // Where a view into text_ lies in it, and back.
    [[nodiscard]] Span SpanOf(std::string_view part) const;
    [[nodiscard]] std::string_view View(Span span) const;
    [[nodiscard]] const Group* FindGroup(std::string_view name) const;
    void AddGroup(std::string_view header);
    void AddEntry(std::string_view line);

    std::string text_;
    std::vector<Group> groups_;
    std::vector<Entry> entries_;
};

// The value with the string escapes \s \n \t \r \\ undone; any other
// backslash is kept with what follows it.
[[nodiscard]] std::string Unescape(std::string_view raw);

// The raw value that Unescape turns back into `value`, for writing a file:
// backslash, newline, tab and carriage return escaped, and a blank at the
// start written \s (the reader would drop it).
[[nodiscard]] std::string EscapeValue(std::string_view value);

// A ";"-separated list: the items with their escapes undone, "\;" being a ";"
// inside an item. The ";" after the last item is optional; empty items are
// left out.
[[nodiscard]] std::vector<std::string> SplitList(std::string_view raw);

// "true" or "false"; nothing otherwise.
[[nodiscard]] std::optional<bool> ParseBoolean(std::string_view raw);
