/*
 * Checks the writer of a hidden desktop entry that runs a program in a terminal, and how its file
 * ID is made from a button name. Entries are read back through PlanEntryLaunchOfId and
 * ListApplications, so an argument vector must survive Exec quoting byte for byte and the entry
 * must stay out of listings.
 */
#include "desktop/TerminalEntryWriter.h"

#include "desktop/ApplicationCatalog.h"
#include "desktop/EntryLaunch.h"

#include "EntryFiles.h"
#include "ReadBytes.h"
#include "ScopedVariable.h"
#include "TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

TEST(TerminalEntryWriterTest, TheIdComesFromTheButtonsName)
{
    // The ID is "quorvel-" plus the lowercased name, with each character other than a letter,
    // digit or "_" turned into "-"; an empty name gives no ID.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"Telnet", "quorvel-telnet.desktop"},
        {"FTP client", "quorvel-ftp-client.desktop"},
        {"a/b.c_9", "quorvel-a-b-c_9.desktop"},
        {"", std::nullopt},
    };
    for (const auto& [button, id] : cases)
        EXPECT_EQ(TerminalEntryId(button), id) << button;
}

TEST(TerminalEntryWriterTest, TheEntryRunsTheProgramInATerminalAndStaysOutOfMenus)
{
    const std::string folder = EntryFiles::UserApplications();
    const Outcome<std::string> id = WriteTerminalEntry("Telnet", "Telnet", Strings{"/usr/bin/telnet"});
    ASSERT_TRUE(id) << id.Reason();
    EXPECT_EQ(*id, "quorvel-telnet.desktop");
    EXPECT_EQ(ReadBytes(folder + "/quorvel-telnet.desktop"),
              "[Desktop Entry]\nType=Application\nName=Telnet\nExec=/usr/bin/telnet\nTerminal=true\nNoDisplay=true\n");
    struct stat status {};
    ASSERT_EQ(stat(folder.c_str(), &status), 0);
    // The applications folder must end up readable only by its owner.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    // NoDisplay=true keeps the entry out of the catalog's listing.
    EXPECT_TRUE(ListApplications().empty());
}

TEST(TerminalEntryWriterTest, AnyProgramNameComesBackFromTheEntryAsWritten)
{
    const std::string bin = TestHome::Root() + "/bin";
    EntryFiles::InstallProgram(bin + "/xterm");
    const std::vector<std::string> environment = {"PATH=" + bin};
    const std::string odd = TestHome::Root() + "/odd";
    // Each path holds something Exec quoting or field codes could alter: blanks, quotes, "$",
    // backquotes, backslashes, "%", shell symbols, a newline and a tab, a Latin-1 byte, and a
    // leading blank.
    const std::string programs[] = {
        odd + "/with space",
        odd + "/quote\"s and 'single'",
        odd + "/dollar $HOME `tick` \\back\\slash",
        odd + "/percent %U %% 100%",
        odd + "/semi;colon|pipe&amp>out<in#hash~*?()",
        odd + "/new\nline\ttab",
        odd + "/\xe9t\xe9",
        odd + "/ leading blank",
    };
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        EntryFiles::InstallProgram(program);
        const Outcome<std::string> id =
            WriteTerminalEntry("Telnet", "Telnet on \\ odd ; names", Strings{program, "-x"});
        ASSERT_TRUE(id) << id.Reason();
        const Outcome<EntryLaunch> launch = PlanEntryLaunchOfId(*id, environment);
        ASSERT_TRUE(launch) << launch.Reason();
        // Since xterm is the only terminal on PATH, the plan must be xterm, its "-e", then the
        // program and its argument exactly as given.
        EXPECT_EQ(launch->arguments, (Strings{bin + "/xterm", "-e", program, "-x"}));
    }
}

TEST(TerminalEntryWriterTest, AFailureSaysWhy)
{
    // A program list that is empty, or whose first item is empty, is refused before anything is
    // written.
    EXPECT_EQ(WriteTerminalEntry("", "x", Strings{"/bin/true"}).Reason(), "the button has no name");
    EXPECT_EQ(WriteTerminalEntry("Telnet", "x", Strings{}).Reason(), "no program set");
    EXPECT_EQ(WriteTerminalEntry("Telnet", "x", Strings{""}).Reason(), "no program set");
    // A file where the data home should be stops the folder from being made; a folder at the
    // entry's own path stops the write.
    EntryFiles::Write(TestHome::DataHome(), "a file where the folder should be\n");
    EXPECT_EQ(WriteTerminalEntry("Telnet", "x", Strings{"/bin/true"}).Reason(),
              "cannot make the folder " + TestHome::DataHome() + "/applications");
    fs::remove(TestHome::DataHome());
    fs::create_directories(EntryFiles::UserApplications() + "/quorvel-telnet.desktop");
    EXPECT_EQ(WriteTerminalEntry("Telnet", "x", Strings{"/bin/true"}).Reason(),
              "cannot write " + EntryFiles::UserApplications()
                  + "/quorvel-telnet.desktop: it is not a regular file");
}

}  // namespace
