// Fuzz target for the profile reader and writer (ProfileText).
//
// Input: section 0x01 key 0x01 value 0x01 text. Without three 0x01 bytes the
// whole input is the text, and section/key/value are Paths/MailPath/x.
//
// Checks, against a reader written here from the documented rules, line by
// line and independently of the one under test:
//   - FindProfileValue agrees with it for the given names and for every
//     section/key name that occurs in the text, and points into the text;
//   - SetProfileValue refuses exactly the entries that cannot be stored;
//   - after a write the entry reads back as the value written, and every
//     other entry of the text reads as it did before.
// And, with the code under test alone, that what the reader accepts the
// writer writes back: for the given names and every name in the text that the
// writer takes, the value read can be set again; the text then reads the same
// everywhere.

#include "system/ProfileText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

// One line of the text as the rules see it.
struct ModelLine {
    enum class Kind { Other, Section, Entry } kind = Kind::Other;
    std::string_view name;   // section name or key, trimmed
    std::string_view value;  // trimmed and unquoted
};

ModelLine Classify(std::string_view line)
{
    ModelLine result;
    const std::string_view content = Trim(line);
    if (content.empty() || content.front() == ';')
        return result;
    if (content.front() == '[') {
        const std::size_t close = content.find(']');
        if (close != std::string_view::npos) {
            result.kind = ModelLine::Kind::Section;
            result.name = Trim(content.substr(1, close - 1));
        }
        return result;
    }
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos || Trim(content.substr(0, equals)).empty())
        return result;
    result.kind = ModelLine::Kind::Entry;
    result.name = Trim(content.substr(0, equals));
    std::string_view value = Trim(content.substr(equals + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    result.value = value;
    return result;
}

std::vector<ModelLine> ModelLines(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<ModelLine> lines;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(Classify(line));
    }
    return lines;
}

// The first entry named `key` in the first section named `section`.
std::optional<std::string_view> ModelFind(const std::vector<ModelLine>& lines, std::string_view section,
                                          std::string_view key)
{
    bool inSection = false;
    for (const ModelLine& line : lines) {
        if (line.kind == ModelLine::Kind::Section) {
            if (inSection)
                return std::nullopt;
            inSection = SameIgnoringAsciiCase(line.name, section);
        } else if (line.kind == ModelLine::Kind::Entry && inSection && SameIgnoringAsciiCase(line.name, key)) {
            return line.value;
        }
    }
    return std::nullopt;
}

// The section/key pairs that occur in the text (the first 64: each check
// reads the whole text).
std::vector<std::pair<std::string, std::string>> NamesIn(const std::vector<ModelLine>& lines)
{
    constexpr std::size_t MaxNames = 64;
    std::vector<std::pair<std::string, std::string>> names;
    std::optional<std::string_view> section;
    for (const ModelLine& line : lines) {
        if (names.size() == MaxNames)
            break;
        if (line.kind == ModelLine::Kind::Section)
            section = line.name;
        else if (line.kind == ModelLine::Kind::Entry && section)
            names.emplace_back(std::string(*section), std::string(line.name));
    }
    return names;
}

bool ModelStorable(std::string_view section, std::string_view key, std::string_view value)
{
    for (const std::string_view s : {section, key}) {
        if (s.find_first_of("\r\n") != std::string_view::npos)
            return false;
    }
    if (value.find('\n') != std::string_view::npos)
        return false;
    const auto blankEnds = [](std::string_view s) { return !s.empty() && (IsBlank(s.front()) || IsBlank(s.back())); };
    if (section.find(']') != std::string_view::npos || blankEnds(section))
        return false;
    return !key.empty() && key.find('=') == std::string_view::npos && key.front() != ';' && key.front() != '['
        && !blankEnds(key);
}

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

bool Same(std::optional<std::string_view> a, std::optional<std::string_view> b)
{
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

// The reader under test agrees with the model for these names, and its
// result lies inside the text.
void CheckRead(std::string_view text, const std::vector<ModelLine>& lines, std::string_view section,
               std::string_view key)
{
    const std::optional<std::string_view> found = FindProfileValue(text, section, key);
    Require(Same(found, ModelFind(lines, section, key)));
    if (found)
        Require(found->data() >= text.data() && found->data() + found->size() <= text.data() + text.size());
}

// Sets the value that the reader finds for section/key (when it finds one
// and the writer takes the names) back into the text: that must be accepted,
// and the value must read back the same. With `others`, every other name must
// read as before too.
void CheckWriteBack(std::string_view text, std::string_view section, std::string_view key,
                    const std::vector<std::pair<std::string, std::string>>& others)
{
    const std::optional<std::string_view> read = FindProfileValue(text, section, key);
    if (!read || !IsStorableProfileEntry(section, key, ""))
        return;
    const std::optional<std::string> written = SetProfileValue(text, section, key, *read);
    Require(written.has_value());
    Require(Same(FindProfileValue(*written, section, key), read));
    for (const auto& [s, k] : others)
        Require(Same(FindProfileValue(*written, s, k), FindProfileValue(text, s, k)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view parts[4] = {"Paths", "MailPath", "x", input};
    std::string_view rest = input;
    std::size_t found = 0;
    for (; found < 3; ++found) {
        const std::size_t cut = rest.find('\x01');
        if (cut == std::string_view::npos)
            break;
        parts[found] = rest.substr(0, cut);
        rest = rest.substr(cut + 1);
    }
    if (found == 3)
        parts[3] = rest;
    else
        parts[0] = "Paths", parts[1] = "MailPath", parts[2] = "x";
    const auto [section, key, value, text] = parts;

    const std::vector<ModelLine> before = ModelLines(text);
    const auto names = NamesIn(before);
    CheckRead(text, before, section, key);
    for (const auto& [s, k] : names)
        CheckRead(text, before, s, k);
    CheckWriteBack(text, section, key, names);
    for (const auto& [s, k] : names)
        CheckWriteBack(text, s, k, {});

    Require(IsStorableProfileEntry(section, key, value) == ModelStorable(section, key, value));
    const std::optional<std::string> written = SetProfileValue(text, section, key, value);
    Require(written.has_value() == ModelStorable(section, key, value));
    if (!written)
        return 0;

    const std::vector<ModelLine> after = ModelLines(*written);
    CheckRead(*written, after, section, key);
    Require(Same(ModelFind(after, section, key), value));
    for (const auto& [s, k] : names) {
        if (SameIgnoringAsciiCase(s, section) && SameIgnoringAsciiCase(k, key))
            continue;
        CheckRead(*written, after, s, k);
        Require(Same(ModelFind(after, s, k), ModelFind(before, s, k)));
    }
    // Nothing new turned up beside the entry written.
    for (const auto& [s, k] : NamesIn(after)) {
        if (!(SameIgnoringAsciiCase(s, section) && SameIgnoringAsciiCase(k, key)))
            Require(Same(ModelFind(after, s, k), ModelFind(before, s, k)));
    }
    return 0;
}
