/*
 * Records, under one mutex, each variable's value from before this process first changed it, and
 * builds each child's environment from environ with those variables put back. A variable changed
 * by setenv directly, not through SetOwnEnvironmentVariable, is not recorded and reaches children
 * as changed.
 */
#include "system/LaunchEnvironment.h"

#include <cstdlib>
#include <map>
#include <mutex>

extern char** environ;

namespace {

// Guards the originals map and the walk of environ made while reading it.
std::mutex ownEnvironmentMutex;

// Variables this process changed for itself, with the values the programs it
// starts must see instead (nullopt: the variable did not exist).
std::map<std::string, std::optional<std::string>>& OwnEnvironmentOriginals()
{
    static std::map<std::string, std::optional<std::string>> originals;
    return originals;
}

std::string_view NameOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// Sets or adds each "NAME=value" of `extra`.
void SetEntries(std::vector<std::string>& environment, std::span<const std::string> extra)
{
    for (const std::string& entry : extra) {
        const auto same = [&](const std::string& e) { return NameOf(e) == NameOf(entry); };
        std::erase_if(environment, same);
        environment.push_back(entry);
    }
}

}  // namespace

void SetOwnEnvironmentVariable(const char* name, const char* value)
{
    // Names that are empty or hold "=" are ignored, since an entry could not be split back into
    // such a name.
    if (!name || !*name || std::string_view(name).find('=') != std::string_view::npos)
        return;
    const std::lock_guard lock(ownEnvironmentMutex);
    auto& originals = OwnEnvironmentOriginals();
    // Only the first change records a value, so after several changes children still get the value
    // from before any of them.
    if (!originals.contains(name)) {
        const char* previous = std::getenv(name);
        originals.emplace(name, previous ? std::optional<std::string>(previous) : std::nullopt);
    }
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

std::vector<std::string> LaunchEnvironment(std::span<const std::string> extra)
{
    std::vector<std::string> environment;
    {
        const std::lock_guard lock(ownEnvironmentMutex);
        const auto& originals = OwnEnvironmentOriginals();
        for (char** entry = environ; entry && *entry; ++entry) {
            const std::string_view text(*entry);
            if (!originals.contains(std::string(NameOf(text))))
                environment.emplace_back(text);
        }
        // Restored variables come after the others, in map order; a nullopt leaves the variable
        // out entirely.
        for (const auto& [name, value] : originals) {
            if (value)
                environment.push_back(name + "=" + *value);
        }
    }
    SetEntries(environment, extra);
    return environment;
}

std::optional<std::string> ValueIn(const std::vector<std::string>& environment, std::string_view name)
{
    for (const std::string& entry : environment) {
        // Needs a character past the name and that it is "=", so "PATHX=1" does not match "PATH".
        if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0
            && entry[name.size()] == '=')
            return entry.substr(name.size() + 1);
    }
    return std::nullopt;
}
