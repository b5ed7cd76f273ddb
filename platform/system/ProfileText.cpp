#include "system/ProfileText.h"

#include <cstring>

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool HasBlankEnds(std::string_view s)
{
    return !s.empty() && (IsBlank(s.front()) || IsBlank(s.back()));
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool IsQuoted(std::string_view s) { return s.size() >= 2 && IsQuote(s.front()) && s.back() == s.front(); }

std::string_view Unquote(std::string_view s) { return IsQuoted(s) ? s.substr(1, s.size() - 2) : s; }

// One line of the text: its content without the line break (every CR before
// the LF, or before the end of the text, belongs to it), and where the next
// line starts.
struct Line {
    std::size_t begin;
    std::size_t contentEnd;
    std::size_t next;
    bool hasBreak;
};

Line LineAt(std::string_view text, std::size_t pos)
{
    const void* lf = std::memchr(text.data() + pos, '\n', text.size() - pos);
    const std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data())
                               : text.size();
    Line line{pos, end, lf ? end + 1 : end, lf != nullptr};
    while (line.contentEnd > pos && text[line.contentEnd - 1] == '\r')
        --line.contentEnd;
    return line;
}

// What one scan of the text learns about section/key.
struct Location {
    bool sectionFound = false;
    std::size_t insertAt = 0;       // just past the section's last entry, or its header
    bool insertNeedsBreak = false;  // that line is the last one and has no line break
    bool keyFound = false;
    std::size_t valueBegin = 0;     // after "=" and the blanks that follow it
    std::size_t valueEnd = 0;       // the end of the entry's line, before its line break
};

// Lines outside the wanted section are only looked at for a "[": the scan
// is one pass of memchr from line to line, and it stops at the key or at the
// end of the first matching section.
Location Locate(std::string_view text, std::string_view section, std::string_view key)
{
    Location found;
    bool inSection = false;
    std::size_t pos = text.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
    while (pos < text.size()) {
        const Line line = LineAt(text, pos);
        pos = line.next;
        const std::string_view content = text.substr(line.begin, line.contentEnd - line.begin);
        std::size_t start = 0;
        while (start < content.size() && IsBlank(content[start]))
            ++start;
        if (start == content.size())
            continue;
        const char first = content[start];
        if (first == '[') {
            const std::size_t close = content.find(']', start + 1);
            if (close == std::string_view::npos)
                continue;
            if (inSection)
                break;
            if (SameName(TrimBlanks(content.substr(start + 1, close - start - 1)), section)) {
                inSection = found.sectionFound = true;
                found.insertAt = line.next;
                found.insertNeedsBreak = !line.hasBreak;
            }
            continue;
        }
        if (!inSection || first == ';')
            continue;
        const std::size_t equals = content.find('=', start);
        if (equals == std::string_view::npos)
            continue;
        const std::string_view name = TrimBlanks(content.substr(start, equals - start));
        if (name.empty())
            continue;
        found.insertAt = line.next;
        found.insertNeedsBreak = !line.hasBreak;
        if (SameName(name, key)) {
            std::size_t valueBegin = line.begin + equals + 1;
            while (valueBegin < line.contentEnd && IsBlank(text[valueBegin]))
                ++valueBegin;
            found.keyFound = true;
            found.valueBegin = valueBegin;
            found.valueEnd = line.contentEnd;
            break;
        }
    }
    return found;
}

std::string_view LineBreakOf(std::string_view text)
{
    const std::size_t lf = text.find('\n');
    return (lf != std::string_view::npos && lf > 0 && text[lf - 1] == '\r') ? "\r\n" : "\n";
}

// The break that ends a last line which has none; a lone CR there already
// is the first half of one.
std::string_view BreakToEnd(std::string_view text, std::string_view lineBreak)
{
    return text.ends_with('\r') ? "\n" : lineBreak;
}

// Whether the text, which ends in a line break, ends in a line of blanks.
bool EndsWithBlankLine(std::string_view text)
{
    text.remove_suffix(1);
    if (text.ends_with('\r'))
        text.remove_suffix(1);
    const std::size_t lf = text.rfind('\n');
    const std::string_view last = lf == std::string_view::npos ? text : text.substr(lf + 1);
    return last.find_first_not_of(" \t\r") == std::string_view::npos;
}

// Quotes keep what the reader would drop: blanks at the ends, a CR at the
// end (line-break noise to it), a pair of quotes of the value's own.
std::string EncodeValue(std::string_view value)
{
    if (!HasBlankEnds(value) && !value.ends_with('\r') && !IsQuoted(value))
        return std::string(value);
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted += '"';
    quoted += value;
    quoted += '"';
    return quoted;
}

std::string EntryLine(std::string_view key, std::string_view value, std::string_view lineBreak)
{
    std::string line(key);
    line += '=';
    line += EncodeValue(value);
    line += lineBreak;
    return line;
}

std::string AppendSection(std::string_view text, std::string_view section, std::string entry,
                          std::string_view lineBreak)
{
    std::string out(text);
    if (!text.empty() && text != ByteOrderMark) {
        if (!text.ends_with('\n'))
            out += BreakToEnd(text, lineBreak);
        if (!EndsWithBlankLine(out))
            out += lineBreak;
    }
    out += '[';
    out += section;
    out += ']';
    out += lineBreak;
    out += entry;
    return out;
}

}  // namespace

std::optional<std::string_view> FindProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key)
{
    const Location found = Locate(text, section, key);
    if (!found.keyFound)
        return std::nullopt;
    return Unquote(TrimBlanks(text.substr(found.valueBegin, found.valueEnd - found.valueBegin)));
}

bool IsStorableProfileEntry(std::string_view section, std::string_view key, std::string_view value)
{
    const auto hasBreak = [](std::string_view s) {
        return s.find_first_of("\r\n") != std::string_view::npos;
    };
    if (hasBreak(section) || hasBreak(key) || value.find('\n') != std::string_view::npos)
        return false;
    if (section.find(']') != std::string_view::npos || HasBlankEnds(section))
        return false;
    return !key.empty() && key.find('=') == std::string_view::npos && key.front() != ';'
        && key.front() != '[' && !HasBlankEnds(key);
}

std::optional<std::string> SetProfileValue(std::string_view text, std::string_view section,
                                           std::string_view key, std::string_view value)
{
    if (!IsStorableProfileEntry(section, key, value))
        return std::nullopt;
    const Location found = Locate(text, section, key);
    const std::string_view lineBreak = LineBreakOf(text);
    if (found.keyFound) {
        std::string out(text.substr(0, found.valueBegin));
        out += EncodeValue(value);
        out += text.substr(found.valueEnd);
        return out;
    }
    std::string entry = EntryLine(key, value, lineBreak);
    if (!found.sectionFound)
        return AppendSection(text, section, std::move(entry), lineBreak);
    std::string out(text.substr(0, found.insertAt));
    if (found.insertNeedsBreak)
        out += BreakToEnd(text, lineBreak);
    out += entry;
    out += text.substr(found.insertAt);
    return out;
}
