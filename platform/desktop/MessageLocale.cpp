/*
 * Reads the message locale from the environment and turns it into an ordered list of locale
 * suffixes to match against localised keys. Parse splits the name into language, country and
 * modifier, drops any encoding and fills candidates_ best first. Rank then reports a key's
 * position in that list.
 */
#include "desktop/MessageLocale.h"

#include <cstdlib>

namespace {

const char* NonEmptyVariable(const char* name)
{
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so an empty LC_ALL lets LC_MESSAGES decide.
    return value && *value ? value : nullptr;
}

}  // namespace

MessageLocale MessageLocale::FromEnvironment()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = NonEmptyVariable(name))
            return Parse(value);
    }
    // With none set, the default locale matches only unlocalised keys.
    return {};
}

MessageLocale MessageLocale::Parse(std::string_view name)
{
    const std::size_t at = name.find('@');
    const std::string_view modifier = at == std::string_view::npos ? std::string_view() : name.substr(at + 1);
    // Example: "sr_RS.UTF-8@latin" gives modifier "latin", lang "sr" and country "RS"; the
    // candidates become sr_RS@latin, sr_RS, sr@latin, sr.
    const std::string_view beforeModifier = name.substr(0, at);
    const std::string_view withoutEncoding = beforeModifier.substr(0, beforeModifier.find('.'));
    const std::size_t underscore = withoutEncoding.find('_');
    const std::string_view lang = withoutEncoding.substr(0, underscore);
    const std::string_view country =
        underscore == std::string_view::npos ? std::string_view() : withoutEncoding.substr(underscore + 1);

    MessageLocale locale;
    // A lang of "C" or "POSIX" leaves no candidates, whatever country or modifier follows.
    if (lang.empty() || lang == "C" || lang == "POSIX")
        return locale;
    const auto join = [](std::string_view first, char separator, std::string_view second) {
        std::string joined(first);
        joined += separator;
        joined.append(second);
        return joined;
    };
    auto& candidates = locale.candidates_;
    if (!country.empty() && !modifier.empty())
        candidates.push_back(join(join(lang, '_', country), '@', modifier));
    if (!country.empty())
        candidates.push_back(join(lang, '_', country));
    if (!modifier.empty())
        candidates.push_back(join(lang, '@', modifier));
    // lang is always the last candidate, so ranks run from 0 up to at most 3, below Unlocalised
    // (4).
    candidates.emplace_back(lang);
    return locale;
}

std::optional<int> MessageLocale::Rank(std::string_view keyLocale) const
{
    if (keyLocale.empty())
        return Unlocalised;
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        if (candidates_[i] == keyLocale)
            return static_cast<int>(i);
    }
    return std::nullopt;
}
