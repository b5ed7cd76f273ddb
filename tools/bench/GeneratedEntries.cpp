/*
 * Builds large desktop-entry texts and writes them into a fresh temporary XDG tree, then points
 * the XDG variables at that tree so the code being measured finds only these entries.
 * GeneratedEntryText derives one entry from its number, and the constructor writes entries 0 to
 * count-1 with it before setting the environment. The destructor deletes the whole tree. FirstFile
 * names entry 0, which exists only when count is at least 1.
 */
#include "GeneratedEntries.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace {

// Thirty codes, each giving one translated Name, GenericName and Comment key, which makes 90
// localized lines per entry.
const char* const Languages[] = {"ar", "bg", "ca", "cs", "da", "de", "el", "es", "et", "eu",
                                 "fi", "fr", "gl", "he", "hr", "hu", "it", "ja", "ko", "lt",
                                 "nb", "nl", "pl", "pt_BR", "ro", "ru", "sk", "sv", "tr", "zh_CN"};

std::filesystem::path Applications(const std::filesystem::path& root) { return root / "data" / "applications"; }

}  // namespace

std::string GeneratedEntryText(int number)
{
    const std::string name = "Application " + std::to_string(number);
    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\nName=" + name + "\n";
    for (const char* language : Languages)
        text += std::string("Name[") + language + "]=" + name + " (" + language + ")\n";
    text += "GenericName=Network Tool\n";
    for (const char* language : Languages)
        text += std::string("GenericName[") + language + "]=Network tool in " + language + "\n";
    text += "Comment=Does something useful with the network\n";
    for (const char* language : Languages)
        text += std::string("Comment[") + language + "]=Does something useful, said in " + language + "\n";
    text += "Keywords=network;internet;tool;\n";
    text += "Exec=application-" + std::to_string(number) + " --new-window %U\n";
    // Numbers 0, 4, 8 and so on get TryExec=sh, so with count 1000 there are 250 such entries.
    if (number % 4 == 0)
        text += "TryExec=sh\n";
    text += "Icon=application-" + std::to_string(number) + "\nTerminal=false\nStartupNotify=true\n";
    text += "Categories=Network;WebBrowser;\nMimeType=text/html;x-scheme-handler/http;x-scheme-handler/https;\n";
    // The blank line closes the main group before the action group starts.
    text += "Actions=new-window;\n\n[Desktop Action new-window]\nName=New Window\nExec=application --new-window\n";
    return text;
}

GeneratedEntries::GeneratedEntries(int count)
{
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/quorvel-bench-entries.XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("cannot make a folder for the entries");
    root_ = pattern;
    std::filesystem::create_directories(Applications(root_));
    // Each ofstream is a temporary, so the file is flushed and closed at the end of its statement.
    for (int number = 0; number < count; ++number)
        std::ofstream(Applications(root_) / ("application-" + std::to_string(number) + ".desktop"))
            << GeneratedEntryText(number);
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    // The "none" folders are never created, so the system data and config searches find nothing.
    setenv("XDG_DATA_DIRS", (root_ / "none").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root_ / "none").c_str(), 1);
    unsetenv("XDG_CURRENT_DESKTOP");
}

// The XDG variables set by the constructor keep pointing at the removed paths.
GeneratedEntries::~GeneratedEntries() { std::filesystem::remove_all(root_); }

std::string GeneratedEntries::FirstFile() const { return (Applications(root_) / "application-0.desktop").string(); }
