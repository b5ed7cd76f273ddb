/*
 * Reads a desktop file's [Desktop Entry] group into a DesktopEntry, and answers the TryExec and
 * OnlyShowIn/NotShowIn questions about one. ReadDesktopEntry fetches the text within a byte bound
 * and hands it to ParseDesktopEntry, which has KeyFile parse only the first group. Name,
 * GenericName and Icon are each chosen by locale rank through a LocalisedValue. Every other key
 * the entry keeps is stored through a table of setters, and only unlocalised lines reach that
 * table.
 */
#include "desktop/DesktopEntry.h"

#include "desktop/KeyFile.h"
#include "desktop/OutsideFile.h"
#include "system/ProgramSearch.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

constexpr std::string_view EntryGroup = "Desktop Entry";

// A localised key's value, kept while a better-matching one may follow.
struct LocalisedValue {
    // A lower rank is a better match. It stays empty until a line whose locale the MessageLocale
    // ranks is offered, and only a strictly better rank replaces the kept line, so among equal
    // ranks the first line wins.
    std::optional<int> rank;
    // A view into the parsed KeyFile's text, so Value must be taken while that KeyFile lives, as
    // ParseDesktopEntry does before it returns.
    std::string_view raw;

    void Offer(const MessageLocale& locale, std::string_view keyLocale, std::string_view value)
    {
        const std::optional<int> offered = locale.Rank(keyLocale);
        if (offered && (!rank || *offered < *rank)) {
            rank = offered;
            raw = value;
        }
    }
    // Unescaping waits until the best line is known, so each key is unescaped once.
    std::optional<std::string> Value() const { return rank ? std::optional<std::string>(Unescape(raw)) : std::nullopt; }
};

using Setter = std::function<void(DesktopEntry&, std::string_view raw)>;

// How each unlocalised key the entry keeps is stored.
const std::map<std::string_view, Setter>& Setters()
{
    // A boolean that does not parse counts as false, except StartupNotify, which stays absent so
    // that the launcher can apply its own default.
    static const std::map<std::string_view, Setter> setters = {
        {"Type", [](DesktopEntry& e, std::string_view raw) { e.type = Unescape(raw); }},
        {"Exec", [](DesktopEntry& e, std::string_view raw) { e.exec = Unescape(raw); }},
        {"TryExec", [](DesktopEntry& e, std::string_view raw) { e.tryExec = Unescape(raw); }},
        {"Path", [](DesktopEntry& e, std::string_view raw) { e.path = Unescape(raw); }},
        {"URL", [](DesktopEntry& e, std::string_view raw) { e.url = Unescape(raw); }},
        {"StartupWMClass", [](DesktopEntry& e, std::string_view raw) { e.startupWmClass = Unescape(raw); }},
        {"Terminal", [](DesktopEntry& e, std::string_view raw) { e.terminal = ParseBoolean(raw).value_or(false); }},
        {"StartupNotify", [](DesktopEntry& e, std::string_view raw) { e.startupNotify = ParseBoolean(raw); }},
        {"DBusActivatable",
         [](DesktopEntry& e, std::string_view raw) { e.dbusActivatable = ParseBoolean(raw).value_or(false); }},
        {"Hidden", [](DesktopEntry& e, std::string_view raw) { e.hidden = ParseBoolean(raw).value_or(false); }},
        {"NoDisplay", [](DesktopEntry& e, std::string_view raw) { e.noDisplay = ParseBoolean(raw).value_or(false); }},
        {"OnlyShowIn", [](DesktopEntry& e, std::string_view raw) { e.onlyShowIn = SplitList(raw); }},
        {"NotShowIn", [](DesktopEntry& e, std::string_view raw) { e.notShowIn = SplitList(raw); }},
        {"Categories", [](DesktopEntry& e, std::string_view raw) { e.categories = SplitList(raw); }},
        {"MimeType", [](DesktopEntry& e, std::string_view raw) { e.mimeTypes = SplitList(raw); }},
    };
    return setters;
}

bool Lists(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

Outcome<DesktopEntry> ReadDesktopEntry(const std::string& file, const MessageLocale& locale)
{
    Outcome<std::string> text = ReadOutsideFile(file, MaxDesktopEntryBytes, "the menu entry");
    if (!text)
        return Outcome<DesktopEntry>::Failure(text.Reason());
    return ParseDesktopEntry(std::move(*text), file, locale);
}

Outcome<DesktopEntry> ParseDesktopEntry(std::string text, std::string location, const MessageLocale& locale)
{
    const KeyFile keys = KeyFile::Parse(std::move(text), KeyFile::Extent::FirstGroup);
    if (keys.FirstGroup() != EntryGroup)
        return Outcome<DesktopEntry>::Failure("the menu entry has no [Desktop Entry] group first");

    DesktopEntry entry;
    entry.location = std::move(location);
    LocalisedValue name;
    LocalisedValue genericName;
    LocalisedValue icon;
    std::vector<std::string_view> seen;
    const auto& setters = Setters();
    for (const KeyFileEntry& line : keys.Entries(EntryGroup)) {
        if (line.key == "Name")
            name.Offer(locale, line.locale, line.value);
        else if (line.key == "GenericName")
            genericName.Offer(locale, line.locale, line.value);
        else if (line.key == "Icon")
            icon.Offer(locale, line.locale, line.value);
        // Localised variants such as Exec[de] never reach the setters; Name, GenericName and Icon
        // lines of every locale have already been offered above.
        if (!line.locale.empty())
            continue;
        const auto setter = setters.find(line.key);
        // Only the first unlocalised line of a key is stored; seen holds the keys already set, so
        // a later duplicate is skipped.
        if (setter == setters.end() || std::find(seen.begin(), seen.end(), line.key) != seen.end())
            continue;
        seen.push_back(line.key);
        setter->second(entry, line.value);
    }
    // Name and Icon become "" when no line ranked, while GenericName stays absent.
    entry.name = name.Value().value_or("");
    entry.genericName = genericName.Value();
    entry.icon = icon.Value().value_or("");
    return Outcome<DesktopEntry>::Success(std::move(entry));
}

bool TryExecFound(const DesktopEntry& entry, std::string_view searchPath)
{
    // FindProgram is called only for a present and non-empty TryExec.
    return !entry.tryExec || entry.tryExec->empty() || FindProgram(*entry.tryExec, searchPath).has_value();
}

bool ShownIn(const DesktopEntry& entry, const std::vector<std::string>& desktops)
{
    // The first desktop that appears in either list decides, with OnlyShowIn checked first. With
    // desktops {ubuntu, GNOME}, OnlyShowIn=GNOME shows the entry at GNOME, while NotShowIn=ubuntu
    // hides it at ubuntu before GNOME is looked at.
    for (const std::string& desktop : desktops) {
        if (entry.onlyShowIn && Lists(*entry.onlyShowIn, desktop))
            return true;
        if (Lists(entry.notShowIn, desktop))
            return false;
    }
    return !entry.onlyShowIn;
}
