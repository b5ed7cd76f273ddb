#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The user's language for the localised keys of desktop entries (Name[de],
// Icon[sr@latin]), matched as the Desktop Entry Specification says: for a
// locale lang_COUNTRY.ENCODING@MODIFIER the keys tried are, best first,
// lang_COUNTRY@MODIFIER, lang_COUNTRY, lang@MODIFIER, lang, then the key
// without a locale. The encoding plays no part. A locale without a modifier
// never matches a key with one, and likewise for the country.
class MessageLocale {
public:
    // No locale: only unlocalised keys match.
    MessageLocale() = default;

    // The locale of messages from the environment: LC_ALL, else LC_MESSAGES,
    // else LANG, the first that is set and not empty.
    [[nodiscard]] static MessageLocale FromEnvironment();

    // lang_COUNTRY.ENCODING@MODIFIER, each part but lang optional. "C",
    // "POSIX" (with or without an encoding or modifier) and "" mean no locale.
    [[nodiscard]] static MessageLocale Parse(std::string_view name);

    // How well a key with `keyLocale` in brackets matches: 0 is best, the
    // larger the worse; the key without a locale ("") matches always, worst
    // of all (Unlocalised). Nothing when it does not match.
    [[nodiscard]] std::optional<int> Rank(std::string_view keyLocale) const;

    static constexpr int Unlocalised = 4;

private:
    // The locales of keys that match, best first (at most four).
    std::vector<std::string> candidates_;
};
