/*
 * Parses key-file text into groups and entries kept as offsets into one owned copy of the text,
 * and decodes values on request. Parse walks the text line by line. Header lines go to AddGroup
 * and other non-comment lines go to AddEntry, which appends to entries_ and extends the range of
 * the most recently added group. Each group therefore records a contiguous half-open range
 * [firstEntry, endEntry) of entries_. Lookups go through FindGroup, which sees only findable
 * groups, then scan that range and return raw views or pass them through Unescape, SplitList or
 * ParseBoolean.
 */
#include "desktop/KeyFile.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Only space and tab; a "\r" before the newline is handled separately in Parse.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimStart(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

std::string_view TrimEnd(std::string_view s)
{
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// What `\c` stands for in a value; nothing for a backslash that escapes
// nothing, which stays as written.
std::optional<char> Escaped(char c)
{
    switch (c) {
    // \s lets a value start with a space despite the trimming of leading blanks after "=".
    case 's': return ' ';
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case '\\': return '\\';
    default: return std::nullopt;
    }
}

// Appends the escape sequence that starts at raw[i] (a backslash) and
// returns the index after it. With `inList`, "\;" stands for ";".
std::size_t AppendEscape(std::string_view raw, std::size_t i, bool inList, std::string& out)
{
    // A backslash as the last character escapes nothing and is kept alone.
    if (i + 1 == raw.size()) {
        out += '\\';
        return i + 1;
    }
    const char next = raw[i + 1];
    // Checked before Escaped, so "\;" becomes ";" only in lists; in a plain value it stays "\;".
    if (inList && next == ';') {
        out += ';';
    } else if (const std::optional<char> c = Escaped(next)) {
        out += *c;
    } else {
        // Unknown escapes keep both characters, so `\"` reaches the Exec parser unchanged.
        out += '\\';
        out += next;
    }
    return i + 2;
}

// Which names may not hold each byte: a bit for each kind of name. No name
// holds a control character or a bracket; a key or locale holds no blank,
// and a key no "=".
enum NameKind : std::uint8_t { GroupName = 1, LocaleName = 2, KeyName = 4 };

// Built at compile time: bytes 0x00 to 0x1f, 0x7f and both brackets are banned in every kind of
// name, a space in locales and keys, and "=" in keys only; bytes from 0x80 up are allowed
// everywhere.
constexpr std::array<std::uint8_t, 256> BannedIn = [] {
    std::array<std::uint8_t, 256> banned{};
    const std::uint8_t all = GroupName | LocaleName | KeyName;
    for (std::size_t c = 0; c < 0x20; ++c)
        banned[c] = all;
    banned[0x7f] = banned['['] = banned[']'] = all;
    banned[' '] = LocaleName | KeyName;
    banned['='] = KeyName;
    return banned;
}();

bool IsName(std::string_view name, NameKind kind)
{
    // The cast to unsigned char keeps bytes above 0x7f from indexing with a negative value where
    // char is signed.
    return std::none_of(name.begin(), name.end(),
                        [kind](char c) { return (BannedIn[static_cast<unsigned char>(c)] & kind) != 0; });
}

}  // namespace

KeyFile KeyFile::Parse(std::string text, Extent extent)
{
    KeyFile file;
    file.text_ = std::move(text);
    // Views are taken only after the text is stored in the KeyFile, and are kept as offsets
    // (Span), which stay valid when the KeyFile is moved or copied.
    const std::string_view all(file.text_);
    // At most one entry per line, so the newline count plus one is enough room.
    file.entries_.reserve(static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n')) + 1);
    std::size_t start = 0;
    while (start < all.size()) {
        // The last line may lack a newline; min turns npos into the end of the text.
        const std::size_t newline = std::min(all.find('\n', start), all.size());
        std::string_view line = all.substr(start, newline - start);
        start = newline + 1;
        // Only one "\r" right before the newline is dropped.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = TrimStart(line);
        // A "#" counts as a comment only as the first character after leading blanks.
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // With FirstGroup, the second header ends parsing, so later groups and their entries
            // are never stored.
            if (extent == Extent::FirstGroup && !file.groups_.empty())
                break;
            file.AddGroup(line);
        } else if (!file.groups_.empty()) {
            file.AddEntry(line);
        }
    }
    return file;
}

void KeyFile::AddGroup(std::string_view header)
{
    // Trailing blanks after "]" are allowed, so "[Desktop Entry]  " is still well formed.
    header = TrimEnd(header);
    Group group;
    // The group starts with an empty range at the current end of entries_; AddEntry moves
    // endEntry.
    group.firstEntry = group.endEntry = entries_.size();
    if (header.size() >= 2 && header.back() == ']') {
        const std::string_view name = header.substr(1, header.size() - 2);
        group.name = SpanOf(name);
        // FindGroup runs before this group is pushed, so it sees only earlier groups, and a
        // repeated name makes the later group unfindable.
        group.findable = IsName(name, GroupName) && !FindGroup(name);
    } else {
        group.findable = false;
    }
    // An unfindable group keeps an empty name, which FirstGroup reports as "".
    if (!group.findable)
        group.name = {};
    // Even an unfindable group is pushed, so the entries after it attach to it instead of to the
    // group before it.
    groups_.push_back(group);
}

void KeyFile::AddEntry(std::string_view line)
{
    // Split at the first "=", so a value may itself contain "=".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return;
    const std::string_view keyPart = TrimEnd(line.substr(0, equals));
    std::string_view key = keyPart;
    std::string_view locale;
    const std::size_t bracket = keyPart.find('[');
    if (bracket != std::string_view::npos) {
        // A locale must close the key part: "Name[de]x" is dropped.
        if (keyPart.back() != ']')
            return;
        key = keyPart.substr(0, bracket);
        // Example: "Name[sr@latin]" gives key "Name" and locale "sr@latin"; "Name[]" gives an
        // empty locale and is dropped below.
        locale = keyPart.substr(bracket + 1, keyPart.size() - bracket - 2);
        if (locale.empty() || !IsName(locale, LocaleName))
            return;
    }
    if (key.empty() || !IsName(key, KeyName))
        return;
    // Only the value's leading blanks are trimmed; trailing ones stay.
    const std::string_view value = TrimStart(line.substr(equals + 1));
    entries_.push_back({SpanOf(key), SpanOf(locale), SpanOf(value)});
    // Only a stored entry extends the group's range.
    groups_.back().endEntry = entries_.size();
}

KeyFile::Span KeyFile::SpanOf(std::string_view part) const
{
    // An empty part maps to offset 0 and size 0 wherever it lies, so "no locale" is recognised by
    // size alone.
    if (part.empty())
        return {};
    return {static_cast<std::size_t>(part.data() - text_.data()), part.size()};
}

std::string_view KeyFile::View(Span span) const { return std::string_view(text_).substr(span.offset, span.size); }

const KeyFile::Group* KeyFile::FindGroup(std::string_view name) const
{
    for (const Group& group : groups_) {
        // The first findable group with the name wins; AddGroup already keeps names unique among
        // findable groups.
        if (group.findable && View(group.name) == name)
            return &group;
    }
    return nullptr;
}

std::optional<std::string_view> KeyFile::FirstGroup() const
{
    if (groups_.empty())
        return std::nullopt;
    // This may be an empty view when the first header was unfindable.
    return View(groups_.front().name);
}

bool KeyFile::HasGroup(std::string_view group) const { return FindGroup(group) != nullptr; }

std::vector<KeyFileEntry> KeyFile::Entries(std::string_view group) const
{
    std::vector<KeyFileEntry> entries;
    if (const Group* found = FindGroup(group)) {
        entries.reserve(found->endEntry - found->firstEntry);
        for (std::size_t i = found->firstEntry; i < found->endEntry; ++i)
            entries.push_back({View(entries_[i].key), View(entries_[i].locale), View(entries_[i].value)});
    }
    return entries;
}

std::optional<std::string_view> KeyFile::RawValue(std::string_view group, std::string_view key) const
{
    if (const Group* found = FindGroup(group)) {
        for (std::size_t i = found->firstEntry; i < found->endEntry; ++i) {
            // The first unlocalised entry with the key wins; localised variants are skipped.
            if (entries_[i].locale.size == 0 && View(entries_[i].key) == key)
                return View(entries_[i].value);
        }
    }
    return std::nullopt;
}

std::optional<std::string> KeyFile::String(std::string_view group, std::string_view key) const
{
    const std::optional<std::string_view> raw = RawValue(group, key);
    return raw ? std::optional<std::string>(Unescape(*raw)) : std::nullopt;
}

std::optional<std::string> KeyFile::LocaleString(std::string_view group, std::string_view key,
                                                 const MessageLocale& locale) const
{
    const Group* found = FindGroup(group);
    if (!found)
        return std::nullopt;
    std::optional<int> bestRank;
    std::string_view best;
    for (std::size_t i = found->firstEntry; i < found->endEntry; ++i) {
        if (View(entries_[i].key) != key)
            continue;
        // Rank gives nothing for locales that do not match; a lower rank is better, and
        // Unlocalised ranks last.
        const std::optional<int> rank = locale.Rank(View(entries_[i].locale));
        // Strict less-than keeps the first of several entries of equal rank, so duplicates resolve
        // to the earliest, as in RawValue.
        if (rank && (!bestRank || *rank < *bestRank)) {
            bestRank = rank;
            best = View(entries_[i].value);
        }
    }
    return bestRank ? std::optional<std::string>(Unescape(best)) : std::nullopt;
}

std::optional<bool> KeyFile::Boolean(std::string_view group, std::string_view key) const
{
    const std::optional<std::string_view> raw = RawValue(group, key);
    // The raw value is compared without unescaping, so "true" must be written literally.
    return raw ? ParseBoolean(*raw) : std::nullopt;
}

std::optional<std::vector<std::string>> KeyFile::StringList(std::string_view group, std::string_view key) const
{
    const std::optional<std::string_view> raw = RawValue(group, key);
    return raw ? std::optional<std::vector<std::string>>(SplitList(*raw)) : std::nullopt;
}

std::string Unescape(std::string_view raw)
{
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        if (raw[i] == '\\')
            i = AppendEscape(raw, i, false, out);
        else
            out += raw[i++];
    }
    return out;
}

std::string EscapeValue(std::string_view value)
{
    std::string out;
    out.reserve(value.size() + 8);
    for (std::size_t i = 0; i < value.size(); ++i) {
        switch (value[i]) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case ' ': out += i == 0 ? "\\s" : " "; break;
        default: out += value[i]; break;
        }
    }
    return out;
}

std::vector<std::string> SplitList(std::string_view raw)
{
    std::vector<std::string> items;
    std::string item;
    for (std::size_t i = 0; i < raw.size();) {
        if (raw[i] == '\\') {
            // Example: "a\;b;c" gives "a;b" and "c".
            i = AppendEscape(raw, i, true, item);
        } else if (raw[i] == ';') {
            // Empty items are skipped, so ";a;;b;" gives "a" and "b".
            if (!item.empty())
                items.push_back(std::move(item));
            item.clear();
            ++i;
        } else {
            item += raw[i++];
        }
    }
    if (!item.empty())
        items.push_back(std::move(item));
    return items;
}

std::optional<bool> ParseBoolean(std::string_view raw)
{
    // Case matters: "True" and "1" give nothing.
    if (raw == "true")
        return true;
    if (raw == "false")
        return false;
    return std::nullopt;
}
