/*
 * Checks how TerminalCommand picks a terminal emulator from a colon-separated search path, and
 * which arguments it puts before the program. The first test installs every known terminal and
 * removes the winner each round, so each one is shown to beat all those below it. The second test
 * shows which path entries and files are passed over.
 */
#include "desktop/TerminalCommand.h"

#include "EntryFiles.h"
#include "ScopedWorkingDirectory.h"
#include "TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Every terminal known, most preferred first, with its option.
const std::vector<Strings> Preference = {
    {"xdg-terminal-exec"},  {"x-terminal-emulator", "-e"}, {"gnome-terminal", "--"}, {"mate-terminal", "-x"},
    {"xfce4-terminal", "-x"}, {"konsole", "-e"},          {"tilix", "-e"},          {"terminator", "-x"},
    {"lxterminal", "-e"},   {"qterminal", "-e"},          {"kitty"},                {"alacritty", "-e"},
    {"foot"},               {"wezterm", "start", "--"},   {"urxvt", "-e"},          {"rxvt", "-e"},
    {"xterm", "-e"},
};

TEST(TerminalCommandTest, TheMostPreferredInstalledTerminalIsUsedWithItsOption)
{
    const std::string bin = TestHome::Root() + "/bin";
    for (const Strings& terminal : Preference)
        EntryFiles::InstallProgram(bin + "/" + terminal.front());
    // Take the chosen one away each time: the next is chosen, down to none.
    for (const Strings& terminal : Preference) {
        SCOPED_TRACE(terminal.front());
        Strings expected = terminal;
        expected.front() = bin + "/" + terminal.front();
        // The leading folder that does not exist must be skipped, not end the search.
        EXPECT_EQ(TerminalCommand("/nonexistent:" + bin), expected);
        std::filesystem::remove(bin + "/" + terminal.front());
    }
    // Once every terminal has been removed, no command is given.
    EXPECT_EQ(TerminalCommand(bin), std::nullopt);
}

TEST(TerminalCommandTest, OnlyExecutableFilesOnAbsoluteFoldersOfThePathCount)
{
    const std::string root = TestHome::Root();
    EntryFiles::Write(root + "/plain/gnome-terminal", "not executable\n");
    std::filesystem::create_directories(root + "/folder/konsole");
    EntryFiles::InstallProgram(root + "/relative/tilix");
    EntryFiles::InstallProgram(root + "/late/xterm");
    const ScopedWorkingDirectory cwd(root);
    // The non-executable file, the folder named konsole, the relative entry (even though it
    // resolves from the working directory) and the empty entry are all skipped, so only the late
    // xterm is found.
    EXPECT_EQ(TerminalCommand(root + "/plain:" + root + "/folder:relative::" + root + "/late"),
              (Strings{root + "/late/xterm", "-e"}));
}

}  // namespace
