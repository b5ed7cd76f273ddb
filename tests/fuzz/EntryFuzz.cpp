// Fuzz target for the key-file reader (KeyFile) and the entry reader
// (ParseDesktopEntry) on text from outside.
//
// Input: value 0x00 text (without a zero byte, the whole input is the text and
// the value is empty). Checks:
//   - reading the text, whole and first group only, and as an entry, never
//     crashes, and no key it finds holds a blank, "=" or a bracket;
//   - the first group and its entries are the same whether the rest is read
//     or not;
//   - in front of any text, "[Desktop Entry]", Name=EscapeValue(value) and an
//     Exec line of QuoteExec({value, value}) read back as written: the name is
//     the value and the command line expands to the two values.

#include "desktop/DesktopEntry.h"
#include "desktop/ExecLine.h"
#include "desktop/KeyFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

bool SameEntries(const std::vector<KeyFileEntry>& a, const std::vector<KeyFileEntry>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].locale != b[i].locale || a[i].value != b[i].value)
            return false;
    }
    return true;
}

void CheckKeyFile(const std::string& text)
{
    const MessageLocale locale = MessageLocale::Parse("de_DE.UTF-8@euro");
    const KeyFile all = KeyFile::Parse(text);
    const KeyFile first = KeyFile::Parse(text, KeyFile::Extent::FirstGroup);
    Require(all.FirstGroup() == first.FirstGroup());
    if (!all.FirstGroup())
        return;
    const std::string group(*all.FirstGroup());
    for (const KeyFileEntry& entry : all.Entries(group)) {
        Require(entry.key.find_first_of("=[] \t\n") == std::string_view::npos);
        (void)all.LocaleString(group, entry.key, locale);
        (void)all.StringList(group, entry.key);
        (void)all.Boolean(group, entry.key);
    }
    // An empty name may be a broken first header, and a later "[]" then
    // exists in the whole reading only.
    Require(group.empty() || SameEntries(first.Entries(group), all.Entries(group)));
}

void CheckWrittenEntry(const std::string& value, const std::string& text)
{
    const std::vector<std::string> argv = {value, value};
    const std::string written = "[Desktop Entry]\nName=" + EscapeValue(value) + "\nExec=" +
                                EscapeValue(QuoteExec(argv)) + "\n" + text;
    const Outcome<DesktopEntry> entry = ParseDesktopEntry(written, "/apps/x.desktop", MessageLocale());
    Require(static_cast<bool>(entry));
    Require(entry->name == value);
    Require(entry->exec.has_value());
    const Outcome<ExecLine> line = ExecLine::Parse(*entry->exec);
    Require(static_cast<bool>(line));
    Require(line->Expand({}) == argv);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t zero = input.find('\0');
    const std::string value(zero == std::string_view::npos ? std::string_view() : input.substr(0, zero));
    const std::string text(zero == std::string_view::npos ? input : input.substr(zero + 1));

    CheckKeyFile(text);
    (void)ParseDesktopEntry(text, "/apps/x.desktop", MessageLocale::Parse("sr_RS@latin"));
    CheckWrittenEntry(value, text);
    return 0;
}
